/*
 * Tests the SDK's error reporting. OrvoException keeps a numeric code and a message; given a
 * method name, it joins name and text with '-'. Its type() maps JSON-RPC codes to an error_type,
 * and other codes map to invalid. errorCode2Str returns the controller's text for a code, or "Max
 * error code" when the table has no row for it. The last test expands error_texts.def as an
 * X-macro to check the table's order, uniqueness and size.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "orvo/error_stack.h"
#include "orvo/orvo_exception.h"

namespace {

using telm::common_interface::OrvoException;
using telm::error_stack::errorCode2Str;

TEST(OrvoException, CarriesCodeAndMessage) {
  const OrvoException prefixed(-10, "Math.getPose", "method not found");
  const OrvoException plain(-6, "RPC request timeout. request: x");
  EXPECT_EQ(prefixed.code(), -10);
  EXPECT_STREQ(prefixed.what(), "Math.getPose-method not found");
  EXPECT_EQ(plain.code(), -6);
  EXPECT_STREQ(plain.what(), "RPC request timeout. request: x");

  try {
    throw OrvoException(-1, "RPC client has not connected");
  } catch (const std::exception& e) {
    // A reference dynamic_cast throws bad_cast unless the caught object really is an
    // OrvoException, so this also checks the type survives a catch by base class.
    const OrvoException copy = dynamic_cast<const OrvoException&>(e);
    EXPECT_EQ(copy.code(), -1);
    EXPECT_STREQ(copy.what(), "RPC client has not connected");
  }
}

TEST(OrvoException, TypeNamesTheJsonRpcFamily) {
  using namespace telm::common_interface;
  // EC_RECV_TIMEOUT is not a JSON-RPC code, so its type is invalid.
  const std::pair<int, error_type> cases[] = {
      {EC_INVALID_REQUEST, invalid_request}, {EC_METHOD_NOT_FOUND, method_not_found},
      {EC_INVALID_PARAMS, invalid_params},   {EC_INTERNAL_ERROR, internal_error},
      {EC_PARSE_ERROR, parse_error},         {EC_RECV_TIMEOUT, invalid},
  };
  for (const auto& [code, type] : cases) EXPECT_EQ(OrvoException(code, "m").type(), type) << code;
}

TEST(ErrorCode2Str, KeepsTheControllerTextsLetterForLetter) {
  // Texts are compared byte for byte, including a leading space, a doubled space, a trailing
  // space, non-ASCII characters and a backslash followed by 'n' (not a newline). -1, 7 and
  // 2147483647 have no row.
  const std::pair<int, const char*> cases[] = {
      {30044, "Robot emergency stop"},
      {-1, "Max error code"},
      {7, "Max error code"},  // no row
      {2147483647, "Max error code"},
      {0, "Debug message {}"},
      {40, " ICM server status changed to {}"},
      {60006, "Lost package from joint  {}"},
      {30092, "Cannot resume from joint position [{}].\\nToo far away from paused point [{}]."},
      {10041, "joint{} error: The joint is in bootloader mode. Retry firmware update. "},
      {30042, "Joint {} temperature too high(>{}\u2103)"},
      {30005, "Protective Stop: Danger of clamping between the Robot\u2019s lower arm and tool."},
      {30200, "Robot type changed to '{}', and robot subtype changed to '{}'"},
      {60078, "Poweron robot timeout"},
  };
  for (const auto& [code, text] : cases) EXPECT_STREQ(errorCode2Str(code), text) << code;
}

TEST(ErrorCode2Str, SharedTextsStayShared) {
  // STREQ compares contents, so pairs only need equal texts, not the same pointer. Since 2 equals
  // 3 and 3 equals 5, the check on the next line fixes all three to "{}".
  const std::pair<int, int> same[] = {{60072, 60078}, {30412, 30413}, {13, 14}, {20, 21}, {2, 3}, {3, 5}};
  for (const auto& [a, b] : same) EXPECT_STREQ(errorCode2Str(a), errorCode2Str(b)) << a << " " << b;
  EXPECT_STREQ(errorCode2Str(2), "{}");
}

TEST(ErrorCode2Str, TableHasEveryRowOnceInAscendingOrder) {
  // Each row expands to its code and a comma, collecting the codes in file order.
  std::vector<int> codes = {
#define TELM_ERROR_ROW(code, name, text) code,
#include "orvo/error_texts.def"
#undef TELM_ERROR_ROW
  };
  EXPECT_EQ(codes.size(), 279u);
  EXPECT_EQ(codes.back(), telm::error_stack::TELM_MAX_ERROR_CODE);
  // The last row is the sentinel, so it is dropped; the order, uniqueness and own-text checks then
  // cover only the real rows.
  codes.pop_back();
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size());
  // Each row's code must resolve to its own text, not the fallback.
  for (int code : codes) EXPECT_STRNE(errorCode2Str(code), "Max error code") << code;
}

}  // namespace
