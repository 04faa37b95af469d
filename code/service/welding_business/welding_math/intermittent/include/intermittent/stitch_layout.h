#pragma once
// Where the welded and unwelded pieces of a stitch weld fall on a seam of a
// given length, as distances from its start.

#include <vector>

namespace weldpath {

struct StitchPiece {
    double from = 0.0;
    double to = 0.0;
    bool on = false;
};

// mode 0: whole welded pieces centred, leftover split between both ends;
// mode 1: welded, gap, welded, ... from the start, the last piece cut at the end.
// A segment_length or gap of 1e-6 or less makes one unwelded or one welded
// piece whatever the mode. Pieces run from 0 to `length` in order, contiguous,
// never beyond `length`. Empty for any other mode, a length that is not
// positive and finite, or more pieces than a path may hold.
std::vector<StitchPiece> layStitchPieces(double length, double gap, double segment_length, int mode);

}  // namespace weldpath
