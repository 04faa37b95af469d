#include "common/metatype/read_check.h"

#include <iostream>

namespace {
thread_local ReadCheck* innermost = nullptr;
thread_local HeldErrorLines* holding = nullptr;
}

ReadCheck::ReadCheck(Scope scope)
    : outer_(innermost), stored_data_(scope == kStoredData || (innermost && innermost->stored_data_)) {
    innermost = this;
}

ReadCheck::~ReadCheck() {
    innermost = outer_;
    if (outer_) {
        outer_->problems_.insert(outer_->problems_.end(), problems_.begin(), problems_.end());
    }
}

void ReadCheck::note(const std::string& problem) {
    if (innermost) innermost->problems_.push_back(problem);
}

bool ReadCheck::active() { return innermost != nullptr; }

bool ReadCheck::notesUnknownMembers() { return innermost && innermost->stored_data_; }

HeldErrorLines::HeldErrorLines() : outer_(holding) { holding = this; }

HeldErrorLines::~HeldErrorLines() { holding = outer_; }

void writeReadError(const std::string& text) {
    if (holding)
        holding->text_ += text;
    else
        std::cerr << text << std::flush;
}
