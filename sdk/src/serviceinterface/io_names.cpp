/*
 * Names the interface board's IO items of each type and turns a name back into its address.
 * boardIoGroups hands out static group tables, built on first call and shared by every caller. A
 * lister takes each group's item count and gives item k the address address_base + k and the text
 * name(k, status_list). boardIoAddress reads a name's shape and digits back to that same address,
 * so a change to a naming rule here needs the matching change in the parser.
 */
#include "serviceinterface/io_names.h"

#include <cctype>

namespace telm {
namespace legacy {

using namespace orvo_robot_namespace;
using common_interface::IoControl;

namespace {

using Count = std::function<int(IoControl&)>;
using Name = std::function<std::string(int, bool)>;

// Item k gets its number from boardItemNumber, so with prefix SI, k = 3 gives SI03 and k = 9 gives
// SI11; the bool argument is ignored.
Name numbered(const std::string& prefix) {
  return [prefix](int k, bool) { return prefix + boardItemNumber(k); };
}
Name plain(const std::string& prefix) {
  // Item k gets its plain decimal index with no padding: VI0, VI1, up to VI10 and beyond.
  return [prefix](int k, bool) { return prefix + std::to_string(k); };
}

// Static-link IO: CI00..CI03, CI10..CI13, then LI00.. (and F1.. for inputs).
Name staticLink(char io) {
  return [io](int k, bool) {
    const std::string kind(1, io);
    if (k < 8) return "C" + kind + twoDigits(k < 4 ? k : k + 6);
    if (k < 14) return "L" + kind + "0" + std::to_string(k - 8);
    return "F" + std::to_string(k - 13);
  };
}

// Groups built here ask the controller for their count; fixed_count stays 0 and is used only when
// count is empty.
BoardIoGroup group(Count count, int base, Name name) { return BoardIoGroup{std::move(count), 0, base, std::move(name)}; }

// The number in name[from, from + 2): false unless both are decimal digits.
bool twoDigitNumber(const std::string& name, std::size_t from, int& n) {
  // Size is checked first so name[from + 1] is in range; n is written only on success.
  if (name.size() < from + 2) return false;
  const unsigned char a = name[from], b = name[from + 1];
  if (!std::isdigit(a) || !std::isdigit(b)) return false;
  n = (a - '0') * 10 + (b - '0');
  return true;
}
bool digitAt(const std::string& name, std::size_t at, int& n) {
  if (name.size() <= at || !std::isdigit(static_cast<unsigned char>(name[at]))) return false;
  n = name[at] - '0';
  return true;
}
// Inverse of boardItemNumber for the numbers it produces: 07 gives 7, 10 gives 8, 17 gives 15.
int itemOfNumber(int n) { return n > 9 ? n - 2 : n; }

}  // namespace

// Pads 0 to 9 with a leading zero: 5 gives 05, 12 stays 12.
std::string twoDigits(int m) { return (m <= 9 ? "0" : "") + std::to_string(m); }

// Skips 08 and 09, so items 0..7 are 00..07, item 8 is 10 and item 15 is 17.
std::string boardItemNumber(int k) { return twoDigits(k <= 7 ? k : k + 2); }

const std::vector<BoardIoGroup>& boardIoGroups(RobotIoType type) {
  // Function-local statics are built once, on first call, and the references returned stay valid
  // for the program's life; none is returned for any type without board names.
  static const std::vector<BoardIoGroup> none;
  static const std::vector<BoardIoGroup> controller_di = {
      group([](IoControl& io) { return io.getConfigurableDigitalInputNum(); }, 0, numbered("SI")),
      group([](IoControl& io) { return io.getStaticLinkInputNum(); }, 16, staticLink('I'))};
  // Static-link outputs have no count query: a fixed 12 items from address 16, named CO00..CO03,
  // CO10..CO13, LO00..LO03.
  static const std::vector<BoardIoGroup> controller_do = {
      group([](IoControl& io) { return io.getConfigurableDigitalOutputNum(); }, 0, numbered("SO")),
      BoardIoGroup{nullptr, 12, 16, staticLink('O')}};
  static const std::vector<BoardIoGroup> user_di = {
      group([](IoControl& io) { return io.getStandardDigitalInputNum(); }, 0, numbered("U_DI_"))};
  static const std::vector<BoardIoGroup> user_do = {
      group([](IoControl& io) { return io.getStandardDigitalOutputNum(); }, 0, numbered("U_DO_"))};
  static const std::vector<BoardIoGroup> user_ai = {
      group([](IoControl& io) { return io.getStandardAnalogInputNum(); }, 0, plain("VI"))};
  // In a status list items from k = 2 are named VO0, VO1 and onward; in a config list every item
  // is COk. The parser maps both back to address k.
  static const std::vector<BoardIoGroup> user_ao = {
      group([](IoControl& io) { return io.getStandardAnalogOutputNum(); }, 0, [](int k, bool status_list) {
        return (status_list && k >= 2) ? "VO" + std::to_string(k - 2) : "CO" + std::to_string(k);
      })};
  switch (type) {
    case RobotBoardControllerDI: return controller_di;
    case RobotBoardControllerDO: return controller_do;
    case RobotBoardUserDI: return user_di;
    case RobotBoardUserDO: return user_do;
    case RobotBoardUserAI: return user_ai;
    case RobotBoardUserAO: return user_ao;
    default: return none;
  }
}

bool boardIoAddress(RobotIoType type, const std::string& name, int& address) {
  int n = 0;
  switch (type) {
    case RobotBoardControllerDI:
    case RobotBoardControllerDO:
      // Only the first letter and the two digits are read, so SI05 and SO05 parse alike.
      if (name.size() == 4 && twoDigitNumber(name, 2, n)) {
        switch (name[0]) {
          case 'S': address = itemOfNumber(n); return true;
          // Static-link numbers 00..03 give 16..19 and 10..13 give 20..23, matching staticLink's k
          // + 16: CI12 is k = 6, address 22.
          case 'C': address = n <= 9 ? n + 16 : n + 10; return true;
          // LI00 is k = 8, so its address is 24.
          case 'L': address = n + 24; return true;
          default: return false;
        }
      }
      if (name.size() == 2 && name[0] == 'F' && digitAt(name, 1, n)) {
        // F1 is k = 14, so its address is 30.
        address = n + 29;
        return true;
      }
      return false;
    case RobotBoardUserDI:
    case RobotBoardUserDO:
      // Fixed width: U_DO_12 reads the digits 12 and gives address 10; the five-character prefix
      // is not compared.
      if (name.size() != 7 || !twoDigitNumber(name, 5, n)) return false;
      address = itemOfNumber(n);
      return true;
    case RobotBoardUserAI:
    case RobotBoardUserAO:
      if (name.size() != 3 || !digitAt(name, 2, n)) return false;
      // In an AO name a leading V marks a status-list name: VO1 gives 3, CO1 gives 1; AI names
      // such as VI1 give their digit.
      address = n + ((name[0] == 'V' && type == RobotBoardUserAO) ? 2 : 0);
      return true;
    default:
      return false;
  }
}

}  // namespace legacy
}  // namespace telm
