#pragma once
// Most readers of the weld data model contain their own errors: they stop at
// a damaged member, keep what they read and never fail outward. A caller that
// must refuse damaged input (a pose that was zeroed, a node read only in part)
// opens a ReadCheck around the reading; every reader that contains an error
// on this thread while the check is open records what it could not read.
//
// Not copyable; checks nest, and an inner check hands its problems on to the
// outer one when it closes. Each thread has its own checks.

#include <string>
#include <vector>

class ReadCheck {
public:
    ReadCheck();
    ~ReadCheck();
    ReadCheck(const ReadCheck&) = delete;
    ReadCheck& operator=(const ReadCheck&) = delete;

    bool ok() const { return problems_.empty(); }
    const std::vector<std::string>& problems() const { return problems_; }

    // Records a problem in the innermost open check of this thread, if any.
    static void note(const std::string& problem);
    // True when a check is open on this thread (lets readers skip building texts).
    static bool active();

private:
    std::vector<std::string> problems_;
    ReadCheck* outer_;
};
