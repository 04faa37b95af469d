/*
 * Splits a seam of the given length into consecutive pieces, each flagged welded or unwelded, for
 * intermittent (stitch) welding. layStitchPieces screens degenerate input, then picks a layout by
 * mode: 0 centres whole stitches with equal margins at both ends, 1 starts welding at the seam
 * start. Every returned boundary is clamped into [0, length].
 */
#include "intermittent/stitch_layout.h"

#include <algorithm>
#include <cmath>

#include "rollback/path_limits.h"

namespace weldpath {

namespace {

constexpr double kZeroLength = 1e-6;

// Fits as many whole stitches as the length allows and splits the leftover equally between the
// ends. Example: length 100, gap 10, segment 20 gives pitch 30, cnt 3, gap_start 10, so the pieces
// are 0-10 off, 10-30 on, 30-40 off, 40-60 on, 60-70 off, 70-90 on, 90-100 off.
std::vector<StitchPiece> centredPieces(double length, double gap, double segment_length) {
    const double pitch = segment_length + gap;
    const int cnt = static_cast<int>(std::floor((length + gap) / pitch));
    const double gap_start = (length - ((cnt - 1) * gap + cnt * segment_length)) / 2.0;
    std::vector<StitchPiece> pieces;
    double last_end = 0.0;
    for (int i = 0; i < cnt; ++i) {
        const double c = i * pitch + gap_start;
        pieces.push_back({last_end, c, false});
        pieces.push_back({c, c + segment_length, true});
        last_end = c + segment_length;
    }
    if (length > last_end) pieces.push_back({last_end, length, false});
    return pieces;
}

// Alternates welded and gap pieces from 0 until the seam ends, so the last piece may be shorter.
// Example: length 100, gap 10, segment 20 ends with gap 80-90 and a welded 90-100.
std::vector<StitchPiece> piecesFromStart(double length, double gap, double segment_length) {
    std::vector<StitchPiece> pieces;
    double cur = 0.0;
    double next = segment_length;
    while (true) {
        pieces.push_back({cur, next, true});
        cur = next + gap;
        if (cur >= length) {
            pieces.push_back({next, length, false});
            break;
        }
        pieces.push_back({next, cur, false});
        next = cur + segment_length;
        if (next >= length) {
            pieces.push_back({cur, length, true});
            break;
        }
    }
    return pieces;
}

}  // namespace

std::vector<StitchPiece> layStitchPieces(double length, double gap, double segment_length, int mode) {
    // A zero-length seam has no fraction to place a piece at.
    if (!(length > 0.0) || !std::isfinite(length)) return {};
    // A vanishing stitch leaves the whole seam unwelded, and a vanishing gap welds all of it.
    if (segment_length <= kZeroLength) return {{0.0, length, false}};
    if (gap <= kZeroLength) return {{0.0, length, true}};
    if (mode != 0 && mode != 1) return {};
    // A single stitch that covers the seam welds it whole.
    if (segment_length >= length) return {{0.0, length, true}};
    // Two pieces per welded length and gap.
    if (!isBoundedRepeat(2.0 * length, segment_length + gap)) return {};
    std::vector<StitchPiece> pieces =
        mode == 0 ? centredPieces(length, gap, segment_length) : piecesFromStart(length, gap, segment_length);
    // Rounding may carry a boundary a hair past either end of the seam.
    for (StitchPiece& piece : pieces) {
        piece.from = std::clamp(piece.from, 0.0, length);
        piece.to = std::clamp(piece.to, 0.0, length);
    }
    return pieces;
}

}  // namespace weldpath
