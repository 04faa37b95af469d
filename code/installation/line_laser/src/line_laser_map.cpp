/*
 * Scales integer values by one hundred, and supplies two fixed map tables, each built on first
 * call and then shared by reference.
 */
#include "line_laser_map.h"

// Dividing by 100.0 rather than 100 keeps the fraction, so 1234 gives 12.34 and not 12.
double AbstractLineLaser::addDecimalPoint(int value) const { return value / 100.0; }

std::string AbstractLineLaser::addDecimalPoint(std::string text) const { return text + "/ 100.0"; }

const LineLaserMapTable& fullVMapTable() {
    static const LineLaserMapTable table{
        "Full-V", 256, 1, 0, 258, 2, {-1, 3, 4, -1, -1, -1}, false, 88, 331, 321, 324, 354, 13, {14, 15, 16}};
    return table;
}

const LineLaserMapTable& orvoMapTable() {
    static const LineLaserMapTable table{"ORVO", 200, 1, 0, 202, 201, {300, 301, 302, -1, -1, -1}, false,
                                         206, 207, 204, 330, 330, 13, {311, 313, 315, 317, 319, 321}};
    return table;
}
