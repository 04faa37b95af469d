/*
 * Text forms of poses, vectors, offsets and segments for log messages, each printed with six
 * decimals into a fixed-size buffer. segs2str joins one seg2str line per segment with newlines and
 * adds none after the last.
 */
#include <cstdio>

#include "multipass/mputils.h"

namespace multipass {

namespace {

// printf into a buffer of N bytes: longer texts are cut at N - 1 characters.
template <std::size_t N, typename... Args>
std::string bounded(const char* format, Args... args) {
    char buf[N];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    // A negative return is an encoding error and gives an empty string.
    if (n < 0) return {};
    // snprintf returns the length it wanted, so n ≥ N means the text was cut and buf holds N − 1
    // characters. For example, N = 32 and a 40-character text keep 31.
    return std::string(buf, static_cast<std::size_t>(n) < N ? static_cast<std::size_t>(n) : N - 1);
}

}  // namespace

std::string MPUtils::pose2str(const Pose& p) const {
    return bounded<128>("{%.6f,%.6f,%.6f,%.6f,%.6f,%.6f}", p[0], p[1], p[2], p[3], p[4], p[5]);
}

std::string MPUtils::vec3d2str(const Vec3D& v) const {
    return bounded<64>("{%.6f,%.6f,%.6f}", v[0], v[1], v[2]);
}

std::string MPUtils::vec2d2str(const Vec2D& v) const { return bounded<32>("{%.6f,%.6f}", v[0], v[1]); }

std::string MPUtils::point2d2str(const Point2D& point) const { return vec2d2str(point); }

std::string MPUtils::offset2str(const Offset& o) const {
    return bounded<128>("{x:%.6f, y:%.6f, z:%.6f, a:%.6f, b:%.6f}", o.x, o.y, o.z, o.a, o.b);
}

std::string MPUtils::seg2str(const LineArcSegment& seg) const {
    if (seg.line)
        return bounded<256>("  Line -> start:%s end:%s", pose2str(seg.start).c_str(),
                            pose2str(seg.end).c_str());
    return bounded<256>("  Arc  -> start:%s via:%s end:%s", pose2str(seg.start).c_str(),
                        pose2str(seg.via).c_str(), pose2str(seg.end).c_str());
}

std::string MPUtils::segs2str(const std::vector<LineArcSegment>& segs) const {
    std::string text;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (i) text += '\n';
        text += seg2str(segs[i]);
    }
    return text;
}

}  // namespace multipass
