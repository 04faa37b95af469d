#pragma once
// The pose text the running program reports with its points:
// "{x,y,z,rx,ry,rz}|{q1,q2,q3,q4,q5,q6}".
#include <QString>
#include <array>

struct PoseText {
    std::array<double, 6> tcp_pose{};
    std::array<double, 6> joints{};
};

// True only when the text holds the two brace lists with six finite numbers each.
bool parsePoseText(const QString& text, PoseText& out);
