// The answer of a method whose backing object is missing (for example the
// welder methods before a welder manager exists).

#include <stdexcept>
#include <string>

#include "welding_service/method_groups.h"

namespace welding_service {

void throwMethodUnavailable(const char* method) {
    throw std::runtime_error(std::string(method) + " is not available");
}

}  // namespace welding_service
