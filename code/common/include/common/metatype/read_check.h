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
// A caller that refuses damaged input whole opens its check with kRefusing:
// a reader of a long list may then stop once the check holds kNamed
// problems, and note what it left unread (noteStop).
//
// A check keeps the texts of its first kNamed problems and counts the others,
// so that damaged input of any length costs a bounded amount of memory.
//
// Not copyable; checks nest, and an inner check hands its problems on to the
// outer one when it closes; an inner check reads stored data, or refuses,
// when the outer one does. Each thread has its own checks.

#include <cstddef>
#include <string>
#include <vector>

// What a check recorded.
struct ReadProblems {
    std::vector<std::string> named;  // the first ReadCheck::kNamed
    std::size_t count = 0;           // all that were recorded
    std::string stopped;             // what was left unread, when reading stopped early

    // The named ones joined by "; ", then "... and <n> more" and what was left unread.
    std::string text() const;
};

class ReadCheck {
public:
    enum Scope { kDamage, kStoredData, kRefusing };
    static constexpr std::size_t kNamed = 10;

    explicit ReadCheck(Scope scope = kDamage);
    ~ReadCheck();
    ReadCheck(const ReadCheck&) = delete;
    ReadCheck& operator=(const ReadCheck&) = delete;

    bool ok() const { return found_.count == 0; }
    // The first problems (at most kNamed); count() gives how many there were.
    const std::vector<std::string>& problems() const { return found_.named; }
    std::size_t count() const { return found_.count; }
    const ReadProblems& found() const { return found_; }
    // Drops what this check recorded (a reading given up, to be done again).
    void forget() { found_ = ReadProblems(); }

    // Records a problem in the innermost open check of this thread, if any.
    static void note(const std::string& problem);
    // Records in the innermost open check what a reader left unread.
    static void noteStop(const std::string& unread);
    // True when a check is open on this thread (lets readers skip building texts).
    static bool active();
    // True when the innermost open check of this thread reads stored data.
    static bool notesUnknownMembers();
    // True when the innermost open check refuses the input whole and holds
    // kNamed problems: reading further would not change the answer.
    static bool hasEnough();

private:
    void add(const std::string& problem);

    ReadProblems found_;
    ReadCheck* outer_;
    bool stored_data_;
    bool refusing_;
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

// While a ReadErrorLimit is open on this thread (and no HeldErrorLines),
// writeReadError writes only its first `texts` texts and counts the others;
// closing the limit writes one line with that count. For reading a list of
// any length from a peer. Not copyable; one per thread at a time.
class ReadErrorLimit {
public:
    explicit ReadErrorLimit(std::size_t texts);
    ~ReadErrorLimit();
    ReadErrorLimit(const ReadErrorLimit&) = delete;
    ReadErrorLimit& operator=(const ReadErrorLimit&) = delete;

private:
    std::size_t left_;
    std::size_t dropped_ = 0;
    ReadErrorLimit* outer_;
    friend void writeReadError(const std::string& text);
};

void writeReadError(const std::string& text);

// A record read from JSON text with what reading it found: the problems an
// open ReadCheck records, and the error text held back from the standard
// error stream (see HeldErrorLines).
template <class T>
struct TextRead {
    T value;
    ReadProblems problems;
    std::string error_text;
};
