#pragma once

#include <array>
#include <vector>

#include "robot_math/export.h"

// Mechanics at the robot flange: mass properties of an end effector and a
// load, force-torque readings in other frames, and joint stiffness ratios.
// Masses in kg, centres of mass in metres in the flange frame, inertia
// tensors in kg·m² about the body's own centre of mass (axes parallel to the
// flange frame) as nine values in column-major order. Wrenches are
// [fx, fy, fz, tx, ty, tz].
namespace telm::robot_math {

// Mass-weighted centre of mass of both bodies; [0, 0, 0] without positive total mass.
ROBOT_MATH_EXPORT std::array<double, 3> combineCenterOfMass(double m_ee, const std::array<double, 3>& F_x_Cee,
                                                            double m_load, const std::array<double, 3>& F_x_Cload);

// Inertia of both bodies about the combined centre of mass F_x_Ctotal of
// mass m_total (used as given); nine zeros when m_total is 0.
ROBOT_MATH_EXPORT std::array<double, 9> combineInertiaTensor(
    double m_ee, const std::array<double, 3>& F_x_Cee, const std::array<double, 9>& I_ee, double m_load,
    const std::array<double, 3>& F_x_Cload, const std::array<double, 9>& I_load, double m_total,
    const std::array<double, 3>& F_x_Ctotal);

// The wrench of frame a rotated into frame b (the torque's reference point
// stays). Six zeros unless both arguments hold six values.
ROBOT_MATH_EXPORT std::vector<double> changeFTBase(const std::vector<double>& pose_a_in_b,
                                                   const std::vector<double>& FT_in_a);
// The wrench of frame a expressed at the origin of frame b. Six zeros unless
// both arguments hold six values.
ROBOT_MATH_EXPORT std::vector<double> changeFTFrame(const std::vector<double>& pose_a_in_b,
                                                    const std::vector<double>& FT_in_a);

// Two equal rows of stiffness ratios, one per joint, interpolated from the
// compliance setting (0 softest, 1 hardest); 0 for a setting outside [0, 1].
std::vector<std::vector<double>> calJointStiffRatio(const std::vector<double>& soft_hard_degree);

}  // namespace telm::robot_math
