#pragma once
// Most readers of the weld data model contain their own errors: they stop at
// a damaged member, keep what they read and never fail outward. A caller that
// must refuse damaged input (a pose that was zeroed, a node read only in part)
// opens a ReadCheck around the reading; every reader that contains an error
// on this thread while the check is open records what it could not read.
//
// A reader of stored data (a text it will write back) opens its check with
// kStoredData: readers then also note the members they do not know, which a
// rewrite would drop. Requests keep their extra members unnoted.
//
// Not copyable; checks nest, and an inner check hands its problems on to the
// outer one when it closes; an inner check reads stored data when the outer
// one does. Each thread has its own checks.

#include <string>
#include <vector>

class ReadCheck {
public:
    enum Scope { kDamage, kStoredData };

    explicit ReadCheck(Scope scope = kDamage);
    ~ReadCheck();
    ReadCheck(const ReadCheck&) = delete;
    ReadCheck& operator=(const ReadCheck&) = delete;

    bool ok() const { return problems_.empty(); }
    const std::vector<std::string>& problems() const { return problems_; }
    // Drops what this check recorded (a reading given up, to be done again).
    void forget() { problems_.clear(); }

    // Records a problem in the innermost open check of this thread, if any.
    static void note(const std::string& problem);
    // True when a check is open on this thread (lets readers skip building texts).
    static bool active();
    // True when the innermost open check of this thread reads stored data.
    static bool notesUnknownMembers();

private:
    std::vector<std::string> problems_;
    ReadCheck* outer_;
    bool stored_data_;
};

// What readers write to the standard error stream about damaged input goes
// through writeReadError. While a HeldErrorLines is open on this thread the
// text is kept in it instead, to be written when (and only if) the record read
// is used. Not copyable; one per thread at a time.
class HeldErrorLines {
public:
    HeldErrorLines();
    ~HeldErrorLines();
    HeldErrorLines(const HeldErrorLines&) = delete;
    HeldErrorLines& operator=(const HeldErrorLines&) = delete;

    std::string take() { return std::move(text_); }

private:
    std::string text_;
    HeldErrorLines* outer_;
    friend void writeReadError(const std::string& text);
};

void writeReadError(const std::string& text);

// A record read from JSON text with what reading it found: the problems an
// open ReadCheck records, and the error text held back from the standard
// error stream (see HeldErrorLines).
template <class T>
struct TextRead {
    T value;
    std::vector<std::string> problems;
    std::string error_text;
};
