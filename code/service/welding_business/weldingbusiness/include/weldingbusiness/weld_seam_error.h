#pragma once
// Why a weld seam cannot become a program. The instruction generation never
// answers with a list it knows to be wrong; it throws this instead, and the
// remote method turns it into a JSON-RPC error reply carrying the text.

#include <stdexcept>
#include <string>

namespace weldingbusiness {

class WeldSeamError : public std::invalid_argument {
public:
    enum class Kind {
        BadSeam,       // the request itself is wrong (reply code -32602)
        NotAvailable,  // the service cannot serve it right now (reply code -32603)
    };

    explicit WeldSeamError(const std::string& what, Kind kind = Kind::BadSeam)
        : std::invalid_argument(what), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace weldingbusiness
