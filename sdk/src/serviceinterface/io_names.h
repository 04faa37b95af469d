#pragma once
// Names and addresses of the interface board's IO as the older interface
// knows them (SI00, CI10, LI02, F1, U_DO_12, VO1, ...): the groups of each IO
// type and the parser from a name back to its address.

#include <functional>
#include <string>
#include <vector>

#include "OrvoRobotMetaType.h"
#include "orvo/orvo_export.h"
#include "orvo/robot/io_control.h"

namespace telm {
namespace legacy {

/// One group of board IO: its item count (asked of the controller, or fixed),
/// the address of its first item, and the name of item k.
struct BoardIoGroup {
  std::function<int(common_interface::IoControl&)> count;  // empty: `fixed_count`
  int fixed_count = 0;
  int address_base = 0;
  std::function<std::string(int k, bool status_list)> name;
};

/// The groups of a type, in list order; empty for a type without board names.
ORVO_API const std::vector<BoardIoGroup>& boardIoGroups(orvo_robot_namespace::RobotIoType type);

/// two(m): m with at least two digits.
ORVO_API std::string twoDigits(int m);
/// 2d(k): item k numbered 00 to 07, then 10 to 17, ...
ORVO_API std::string boardItemNumber(int k);

/// The address of a board IO name of `type`; false when the name fits none
/// of the type's shapes or its number is not made of decimal digits.
ORVO_API bool boardIoAddress(orvo_robot_namespace::RobotIoType type, const std::string& name, int& address);

}  // namespace legacy
}  // namespace telm
