#pragma once
// Register maps of the seam sensors: which holding register carries which
// quantity, which values switch the laser, and how a raw value scales.
// One map per sensor make; maps are stateless and replaced, never modified.

#include <memory>
#include <string>
#include <vector>

// The constants of one sensor make, as one table.
struct LineLaserMapTable {
    const char* vendor_name;
    int laser_operation_addr;
    int laser_open_value;
    int laser_close_value;
    int technics_index_addr;
    int target_pose_in_device_validity_addr;
    std::vector<int> target_pose_in_device_addr;  // X, Y, Z, RX, RY, RZ; -1 = not provided
    bool support_calibration_in_device;
    int handeye_result_addr;
    int handeye_error_addr;
    int set_calibration_point_index_addr;
    int set_calibration_point_robot_pose_addr;
    int set_robot_pose_addr;
    int target_pose_in_robot_base_validity_addr;
    std::vector<int> target_pose_in_robot_base_addr;  // X, Y, Z first; -1 = not provided
};

class AbstractLineLaser {
public:
    // Raw register contents are hundredths of a millimetre.
    virtual double addDecimalPoint(int value) const;
    // The same scaling as script text.
    virtual std::string addDecimalPoint(std::string text) const;

    virtual std::string vendorName() const = 0;
    virtual int laserOperationAddr() const = 0;
    virtual int laserOpenValue() const = 0;
    virtual int laserCloseValue() const = 0;
    virtual int technicsIndexAddr() const = 0;
    virtual int targetPoseInDeviceValidityAddr() const = 0;
    virtual std::vector<int> targetPoseInDeviceAddr() const = 0;
    virtual bool isSupportCalibrationInDevice() const = 0;
    virtual int handeyeResultAddr() const = 0;
    virtual int handeyeErrorAddr() const = 0;
    virtual int setCalibrationPointIndexAddr() const = 0;
    virtual int setCalibrationPointRobotPoseAddr() const = 0;
    virtual int setRobotPoseAddr() const = 0;
    virtual int targetPoseInRobotBaseValidityAddr() const = 0;
    virtual std::vector<int> targetPoseInRobotBaseAddr() const = 0;

protected:
    // Maps are owned through shared pointers made for their concrete class.
    ~AbstractLineLaser() = default;
};
using AbstractLineLaserPtr = std::shared_ptr<AbstractLineLaser>;

// A map that answers every operation from its make's constant table.
class TableLineLaser : public AbstractLineLaser {
public:
    explicit TableLineLaser(const LineLaserMapTable& table) : t_(table) {}
    std::string vendorName() const override { return t_.vendor_name; }
    int laserOperationAddr() const override { return t_.laser_operation_addr; }
    int laserOpenValue() const override { return t_.laser_open_value; }
    int laserCloseValue() const override { return t_.laser_close_value; }
    int technicsIndexAddr() const override { return t_.technics_index_addr; }
    int targetPoseInDeviceValidityAddr() const override { return t_.target_pose_in_device_validity_addr; }
    std::vector<int> targetPoseInDeviceAddr() const override { return t_.target_pose_in_device_addr; }
    bool isSupportCalibrationInDevice() const override { return t_.support_calibration_in_device; }
    int handeyeResultAddr() const override { return t_.handeye_result_addr; }
    int handeyeErrorAddr() const override { return t_.handeye_error_addr; }
    int setCalibrationPointIndexAddr() const override { return t_.set_calibration_point_index_addr; }
    int setCalibrationPointRobotPoseAddr() const override { return t_.set_calibration_point_robot_pose_addr; }
    int setRobotPoseAddr() const override { return t_.set_robot_pose_addr; }
    int targetPoseInRobotBaseValidityAddr() const override { return t_.target_pose_in_robot_base_validity_addr; }
    std::vector<int> targetPoseInRobotBaseAddr() const override { return t_.target_pose_in_robot_base_addr; }

protected:
    ~TableLineLaser() = default;

private:
    const LineLaserMapTable& t_;
};

const LineLaserMapTable& fullVMapTable();
const LineLaserMapTable& orvoMapTable();

// Full-V sensor.
class LineLaserFullVImpl final : public TableLineLaser {
public:
    LineLaserFullVImpl() : TableLineLaser(fullVMapTable()) {}
};

// The maker's own sensor.
class LineLaserOrvoVImpl final : public TableLineLaser {
public:
    LineLaserOrvoVImpl() : TableLineLaser(orvoMapTable()) {}
};
