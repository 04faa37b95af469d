/*
 * Keeps per-thread stacks of read checks, held error text and limits on printed errors. Each
 * object pushes itself onto its thread-local stack when built and pops itself when destroyed, so
 * objects must end in reverse order of creation on the same thread. Static calls such as note,
 * noteStop and writeReadError act on the innermost object; with none present they do nothing or
 * print straight to standard error. A ReadCheck inherits its scope flags from the enclosing one
 * and, when destroyed, merges its problems into it.
 */
#include "common/metatype/read_check.h"

#include <iostream>

namespace {
thread_local ReadCheck* innermost = nullptr;
thread_local HeldErrorLines* holding = nullptr;
thread_local ReadErrorLimit* limiting = nullptr;
}

std::string ReadProblems::text() const {
    std::string out;
    for (const auto& problem : named) out += (out.empty() ? "" : "; ") + problem;
    // count can exceed the named texts because add keeps at most kNamed of them. For example, 5
    // named problems with a count of 8 end the text with "; ... and 3 more".
    if (count > named.size()) out += "; ... and " + std::to_string(count - named.size()) + " more";
    if (!stopped.empty()) out += "; " + stopped;
    return out;
}

ReadCheck::ReadCheck(Scope scope)
    : outer_(innermost),
      stored_data_(scope == kStoredData || (innermost && innermost->stored_data_)),
      refusing_(scope == kRefusing || (innermost && innermost->refusing_)) {
    innermost = this;
}

ReadCheck::~ReadCheck() {
    innermost = outer_;
    if (!outer_) return;
    ReadProblems& outer = outer_->found_;
    // Merging through add keeps the outer cap on named texts. The inner check's unnamed remainder
    // is then added to the outer count directly, so no problem is lost from the total.
    for (const auto& problem : found_.named) outer_->add(problem);
    outer.count += found_.count - found_.named.size();
    // The outer check keeps its own stop message if it already has one.
    if (outer.stopped.empty()) outer.stopped = std::move(found_.stopped);
}

void ReadCheck::add(const std::string& problem) {
    if (found_.named.size() < kNamed) found_.named.push_back(problem);
    ++found_.count;
}

void ReadCheck::note(const std::string& problem) {
    if (innermost) innermost->add(problem);
}

void ReadCheck::noteStop(const std::string& unread) {
    if (innermost) innermost->found_.stopped = unread;
}

bool ReadCheck::active() { return innermost != nullptr; }

bool ReadCheck::notesUnknownMembers() { return innermost && innermost->stored_data_; }

// True only for a refusing check that has counted at least kNamed problems. The flow readers test
// this before each node so they can stop early.
bool ReadCheck::hasEnough() { return innermost && innermost->refusing_ && innermost->found_.count >= kNamed; }

HeldErrorLines::HeldErrorLines() : outer_(holding) { holding = this; }

HeldErrorLines::~HeldErrorLines() { holding = outer_; }

ReadErrorLimit::ReadErrorLimit(std::size_t texts) : left_(texts), outer_(limiting) { limiting = this; }

ReadErrorLimit::~ReadErrorLimit() {
    limiting = outer_;
    if (dropped_) std::cerr << "... and " << dropped_ << " more read errors not shown" << std::endl;
}

void writeReadError(const std::string& text) {
    // While a HeldErrorLines object is present, text is collected rather than printed and does not
    // count against any limit.
    if (holding) {
        holding->text_ += text;
        return;
    }
    if (limiting) {
        // Once the budget given to the innermost limit is spent, each further text is only
        // counted. The count is reported when the limit is destroyed.
        if (limiting->left_ == 0) {
            ++limiting->dropped_;
            return;
        }
        --limiting->left_;
    }
    std::cerr << text << std::flush;
}
