#pragma once
// Restart point of an interrupted run, sent with a seam-instruction request.

#include <vector>

struct StopParameters {
    int line_number = -1;           // script line the run stopped at; -1: no restart
    double rebound_distance = 0.0;  // back-off distance, m
    std::vector<double> tcp_pose = std::vector<double>(6, 0.0);
    std::vector<double> q = std::vector<double>(6, 0.0);
};
