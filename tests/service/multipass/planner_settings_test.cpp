/*
 * Tests how both multipass planners are created, what state they start in, how their setters store
 * values, and how the reference frame is derived from a seam. The factory test maps MPType values
 * to PA and PB planners and checks their reset logs, while typed tests run the same checks on
 * PAProbe and PBProbe. trySetRefFrame fills ref_frame_data_ from seam segments.
 * initializeRefVector turns that data plus a first segment into ref_frame_, its inverse and
 * ref_vector_. dimReduce and dimExpand then depend on that frame. Log lines are matched exactly
 * through logcapture.
 */
#include <gtest/gtest.h>

#include "log_capture.h"
#include "planner_probe.h"

using namespace mptest;

namespace {

// This is cos of 45 degrees; it puts an arc's via point halfway round a quarter circle of radius
// 0.1.
const double kRootHalf = std::sqrt(0.5);

// Two lines (0,0,0) -> (0.1,0,0) -> (0.1,0.1,0) with one torch orientation.
std::vector<LineArcSegment> lTurn(double rx) {
    // Both lines lie in z = 0 and turn a right angle, so the seam spans a plane and trySetRefFrame
    // can succeed.
    return {line(at(0, 0, 0, rx), at(0.1, 0, 0, rx)), line(at(0.1, 0, 0, rx), at(0.1, 0.1, 0, rx))};
}

template <class P>
void expectRefData(const P& planner, bool h_plane, const Pose& o, const Pose& p) {
    // Only the positions of o and p are compared; tests that need their rotation check it
    // separately.
    EXPECT_EQ(planner.ref_frame_data_.h_plane, h_plane);
    EXPECT_TRUE(samePosition(planner.ref_frame_data_.o, o));
    EXPECT_TRUE(samePosition(planner.ref_frame_data_.p, p));
}

}  // namespace

TEST(PlannerFactory, CreatesPlannerByKind) {
    logcapture::reset();
    // PA_BUTT yields a PAMultiPassPlanner and PB_FILLET a PBMultiPassPlanner. Each construction
    // logs its reset line once, and the PA line carries the "PA " tag.
    const MultiPassPlannerPtr pa = creatMultipassPlanner(PA_BUTT);
    EXPECT_NE(dynamic_cast<PAMultiPassPlanner*>(pa.get()), nullptr);
    EXPECT_EQ(logcapture::count("[Multipass]PA reset", spdlog::level::info), 1);
    const MultiPassPlannerPtr pb = creatMultipassPlanner(PB_FILLET);
    EXPECT_NE(dynamic_cast<PBMultiPassPlanner*>(pb.get()), nullptr);
    EXPECT_EQ(logcapture::count("[Multipass]reset", spdlog::level::info), 1);
    // Asking for the same kind twice gives a second, distinct planner rather than a shared one.
    EXPECT_NE(creatMultipassPlanner(PA_BUTT), pa);

    logcapture::reset();
    // MPType values the factory does not match give nullptr and log nothing at all.
    EXPECT_EQ(creatMultipassPlanner(static_cast<MPType>(2)), nullptr);
    EXPECT_EQ(creatMultipassPlanner(static_cast<MPType>(-1)), nullptr);
    EXPECT_TRUE(logcapture::lines().empty());
}

template <class P>
class PlannerState : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
TYPED_TEST_SUITE(PlannerState, Planners);

// In a new planner the frames, ref_vector_, offset and blender are zeroed, h_plane is true and
// optimisation is off. With that zero frame, getSeamFrameRpy gives zero angles for (1,0,0).
TYPED_TEST(PlannerState, NewPlannerStartsClear) {
    TypeParam p;
    EXPECT_TRUE(p.ref_frame_data_.h_plane);
    EXPECT_EQ(p.ref_frame_data_.o, Pose{});
    EXPECT_EQ(p.ref_frame_data_.p, Pose{});
    EXPECT_EQ(p.ref_frame_, Pose{});
    EXPECT_EQ(p.ref_frame_inv_, Pose{});
    EXPECT_EQ(p.ref_vector_, Vec3D{});
    EXPECT_EQ(p.current_offset_.y, 0.0);
    EXPECT_EQ(p.blender_.type, BlendType::None);
    EXPECT_EQ(p.blender_.blend_radius, 0.0);
    EXPECT_FALSE(p.auto_optimize_path_);
    EXPECT_EQ(p.getSeamFrameRpy({1, 0, 0}), (Vec3D{0, 0, 0}));
}

TYPED_TEST(PlannerState, SettersStoreAndLog) {
    TypeParam p;
    // PA log lines carry "PA " after [Multipass]; PB lines have no tag.
    const std::string tag = std::is_same<TypeParam, PAProbe>::value ? "PA " : "";
    logcapture::reset();
    p.setBlender({BlendType::Movep, 0.02});
    EXPECT_EQ(p.blender_.type, BlendType::Movep);
    EXPECT_EQ(p.blender_.blend_radius, 0.02);
    EXPECT_EQ(logcapture::count("[Multipass]" + tag + "setBlender. type: Movep, blend_radius: 0.020000",
                                spdlog::level::info),
              1);
    // A type value outside the enum is stored unchanged but logged under the name None.
    p.setBlender({static_cast<BlendType>(7), 1.5});
    EXPECT_EQ(static_cast<int>(p.blender_.type), 7);
    EXPECT_EQ(logcapture::count("[Multipass]" + tag + "setBlender. type: None, blend_radius: 1.500000"), 1);

    p.setAutoPathOptimization(true);
    EXPECT_EQ(logcapture::count("[Multipass]" + tag + "setAutoPathOptimization: true"), 1);
    RefFrameData data{false, at(0.1, 0, 0, 0, 0, 0), at(0.2, 0, 0, 0, 0, 0)};
    EXPECT_EQ(p.setRefFrame(data), 0);
    EXPECT_EQ(logcapture::count("[Multipass]" + tag +
                                "setRefFrame. h_plane:false, o:" + p.pose2str(data.o) +
                                ", p:" + p.pose2str(data.p)),
              1);
    // reset returns 0 and puts h_plane back to true and the blender to None, but leaves
    // auto_optimize_path_ as it was set.
    EXPECT_EQ(p.reset(), 0);
    EXPECT_TRUE(p.auto_optimize_path_) << "reset keeps the optimisation switch";
    EXPECT_TRUE(p.ref_frame_data_.h_plane);
    EXPECT_EQ(p.blender_.type, BlendType::None);
}

TYPED_TEST(PlannerState, TrySetRefFrameRejectsSeamsWithoutPlane) {
    TypeParam p;
    const std::string tag = std::is_same<TypeParam, PAProbe>::value ? "PA " : "";
    const RefFrameData before{false, at(1, 2, 3), at(4, 5, 6)};
    p.setRefFrame(before);
    struct Case {
        std::vector<LineArcSegment> src;
        std::string log;
    };
    // The first two inputs are rejected by trySetRefFrame itself, with untagged logs. Two
    // collinear lines, a zero-length first line and a straight three-point arc reach
    // generateRefFrame and fail there, with the planner's tag. Every failure returns -1, logs one
    // error and leaves the earlier ref_frame_data_ untouched.
    const Case cases[] = {
        {{}, "[Multipass]trySetRefFrame failed, src empty"},
        {{line(at(0, 0, 0), at(0.1, 0, 0))}, "[Multipass]trySetRefFrame failed, one line segment"},
        {{line(at(0, 0, 0), at(0.1, 0, 0)), line(at(0.1, 0, 0), at(0.3, 0, 0))},
         "[Multipass]" + tag + "generateRefFrame failed"},
        {{line(at(0, 0, 0), at(0, 0, 0)), line(at(0, 0, 0), at(0.1, 0.1, 0))},
         "[Multipass]" + tag + "generateRefFrame failed"},
        {{arc(at(0, 0, 0), at(0.05, 0, 0), at(0.1, 0, 0))},
         "[Multipass]" + tag + "generateRefFrame failed"},
    };
    for (const Case& c : cases) {
        logcapture::reset();
        EXPECT_EQ(p.trySetRefFrame(c.src, true), -1) << c.log;
        EXPECT_EQ(logcapture::count(c.log, spdlog::level::err), 1) << c.log;
        expectRefData(p, false, before.o, before.p);
    }
}

TEST(RefFrameFromSeam, ButtPlannerPutsPAwayFromTheTool) {
    struct Case {
        double rx;
        bool h_plane;
        Pose p;
    };
    // p sits 0.1 from o. With h_plane true it is on the side opposite the tool z axis: z = +0.1
    // for rx = pi and -0.1 for rx = 0. With h_plane false it is at +0.1 in y.
    const Case cases[] = {
        {M_PI, true, at(0, 0, 0.1)},
        {M_PI, false, at(0, 0.1, 0)},
        {0.0, true, at(0, 0, -0.1, 0)},
    };
    for (const Case& c : cases) {
        PAProbe p;
        // Preset to a nonzero value so the test can see that trySetRefFrame clears ref_vector_ and
        // leaves ref_frame_ zero.
        p.ref_vector_ = {1, 1, 1};
        logcapture::reset(spdlog::level::debug);
        ASSERT_EQ(p.trySetRefFrame(lTurn(c.rx), c.h_plane), 0);
        expectRefData(p, c.h_plane, at(0, 0, 0, c.rx), c.p);
        EXPECT_TRUE(sameRotation(p.ref_frame_data_.p, at(0, 0, 0, c.rx)));
        EXPECT_EQ(p.ref_vector_, Vec3D{});
        EXPECT_EQ(p.ref_frame_, Pose{});
        EXPECT_EQ(logcapture::count("[Multipass]PA generateRefFrame succ", spdlog::level::debug), 1);
    }
}

// The PB planner takes p as the end of the last segment, (0.1,0.1,0), for either plane; o is the
// seam start in both planners.
TEST(RefFrameFromSeam, FilletPlannerTakesTheSeamPoint) {
    for (bool h_plane : {true, false}) {
        PBProbe p;
        logcapture::reset(spdlog::level::debug);
        ASSERT_EQ(p.trySetRefFrame(lTurn(M_PI), h_plane), 0);
        expectRefData(p, h_plane, at(0, 0, 0), at(0.1, 0.1, 0));
        EXPECT_EQ(logcapture::count("[Multipass]generateRefFrame succ"), 1);
    }
}

TEST(RefFrameFromSeam, SingleArcIsEnough) {
    // A quarter arc from (0.1,0,0) to (0,0.1,0) spans z = 0 on its own, so one arc is enough where
    // one line fails. PA puts p 0.1 above o; PB puts it at the arc end.
    const std::vector<LineArcSegment> seam{
        arc(at(0.1, 0, 0), at(0.1 * kRootHalf, 0.1 * kRootHalf, 0), at(0, 0.1, 0))};
    PAProbe pa;
    PBProbe pb;
    ASSERT_EQ(pa.trySetRefFrame(seam, true), 0);
    ASSERT_EQ(pb.trySetRefFrame(seam, true), 0);
    expectRefData(pa, true, at(0.1, 0, 0), at(0.1, 0, 0.1));
    expectRefData(pb, true, at(0.1, 0, 0), at(0, 0.1, 0));
}

TEST(RefFrameInit, AxesOfBothPlanners) {
    const LineArcSegment first = line(at(0.1, 0.2, 0.3), at(0.5, 0.2, 0.3));
    struct Case {
        bool fillet, h_plane;
        Vec3D ref_vector;
        double rx;
    };
    // The first line runs along +x, and o to p is (0.05,0.05,0.2). The 0.25 here is the 0.05 to
    // 0.2 ratio of its y and z parts. Expected ref_vector values are written as multiples of those
    // parts. Expected frames sit at o with only an rx roll, and the fillet planner with h_plane
    // true turns a further quarter turn.
    const double base = -std::atan(0.25);
    const Case cases[] = {
        {false, true, {0, 0.16 * 0.05, 0.16 * 0.2}, base},
        {false, false, {0, 0.4 * 0.2, -0.4 * 0.05}, base},
        {true, true, {0, -0.4 * 0.2, 0.4 * 0.05}, M_PI / 2 + base},
        {true, false, {0, 0.4 * 0.2, -0.4 * 0.05}, base},
    };
    for (const Case& c : cases) {
        const RefFrameData data{c.h_plane, at(0.1, 0.2, 0.3, 1, 2, 3), at(0.15, 0.25, 0.5, -1, 0, 2)};
        PAProbe pa;
        PBProbe pb;
        // setRefFrame is public on the SeamOffsetPlanner base, but initializeRefVector is reached
        // only through each probe's using-declaration, so it is called on the concrete type.
        SeamOffsetPlanner& planner = c.fillet ? static_cast<SeamOffsetPlanner&>(pb) : pa;
        planner.setRefFrame(data);
        const bool ok = c.fillet ? pb.initializeRefVector(first) : pa.initializeRefVector(first);
        ASSERT_TRUE(ok);
        const Vec3D& rv = c.fillet ? pb.ref_vector_ : pa.ref_vector_;
        const Pose& frame = c.fillet ? pb.ref_frame_ : pa.ref_frame_;
        const Pose& inv = c.fillet ? pb.ref_frame_inv_ : pa.ref_frame_inv_;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rv[i], c.ref_vector[i], 1e-12) << c.fillet << c.h_plane;
        EXPECT_TRUE(samePose(frame, at(0.1, 0.2, 0.3, c.rx, 0, 0))) << c.fillet << c.h_plane;
        // Composing the frame with its inverse gives the zero pose, so ref_frame_inv_ really
        // inverts ref_frame_.
        EXPECT_TRUE(samePose(pa.poseTrans(frame, inv), Pose{}, 1e-12));
    }
}

TEST(RefFrameInit, MissingOrDegenerateReferenceGivesNoFrame) {
    const LineArcSegment first = line(at(0, 0, 0), at(0.1, 0, 0));
    // A zero pose for o or p counts as unset. A p on the first line's axis, or equal to o, leaves
    // no direction across the seam. In each case initializeRefVector fails and keeps ref_vector_
    // and ref_frame_ zero.
    const RefFrameData cases[] = {
        {true, at(0.1, 0.2, 0.3), Pose{}},                   // p missing
        {true, Pose{}, at(0.1, 0.2, 0.3)},                   // o missing
        {true, at(0.1, 0, 0), at(0.3, 0, 0)},                // p on the seam's start line
        {false, at(0.1, 0, 0), at(0.1, 0, 0)},               // p on o
    };
    for (const RefFrameData& data : cases) {
        PAProbe p;
        p.setRefFrame(data);
        EXPECT_FALSE(p.initializeRefVector(first));
        EXPECT_EQ(p.ref_vector_, Vec3D{});
        EXPECT_EQ(p.ref_frame_, Pose{});
    }
    // A first line without length has no direction to build on.
    PBProbe p;
    p.setRefFrame({true, at(0.1, 0, 0), at(0.1, 0.1, 0)});
    EXPECT_FALSE(p.initializeRefVector(line(at(0.1, 0, 0), at(0.1, 0, 0))));
}

TEST(RefFrameInit, PlaneReductionUsesTheEndHeight) {
    for (bool h_plane : {true, false}) {
        PAProbe p;
        p.setRefFrame({h_plane, at(0.1, 0.2, 0.3), at(0.1, 0.3, 0.4)});
        ASSERT_TRUE(p.initializeRefVector(line(at(0.1, 0.2, 0.3), at(0.4, 0.2, 0.3))));
        const LineArcSegment slanted = line(at(0.2, 0.25, 0.31), at(0.3, 0.27, 0.36));
        // dimReduce keeps a single height, the end's, so expanding the flat end restores the
        // slanted end exactly. The flat start comes back at the end's height and misses the real
        // start. A zero-length segment at the start shows that a point on its own does round-trip.
        // Expanded poses take ref_frame_'s rotation.
        const LineArc2D flat = p.dimReduce(slanted);
        const Pose end_back = p.dimExpand(flat.end, flat.height);
        EXPECT_TRUE(samePosition(end_back, slanted.end, 1e-12)) << h_plane;
        const Pose start_back = p.dimExpand(flat.start, flat.height);
        EXPECT_FALSE(samePosition(start_back, slanted.start, 1e-6)) << h_plane;
        const LineArc2D start_flat = p.dimReduce(line(slanted.start, slanted.start));
        EXPECT_TRUE(samePosition(p.dimExpand(start_flat.start, start_flat.height), slanted.start, 1e-12));
        EXPECT_TRUE(sameRotation(end_back, p.ref_frame_));
    }
}

TYPED_TEST(PlannerState, CheckCoplanarForwards) {
    TypeParam p;
    const std::vector<std::vector<LineArcSegment>> seams{
        lTurn(M_PI), {line(at(0, 0, 0), at(1, 0, 0))},
        {line(at(0, 0, 0), at(1, 0, 0)), line(at(1, 0, 0), at(1, 1, 0.5))}};
    // Both planners only forward to MPUtils::checkCoplanar. Results must match for a flat L, a
    // single line and a line rising 0.5 in z, at a tight and a loose threshold.
    for (const auto& s : seams)
        for (double threshold : {0.001, 1.0})
            EXPECT_EQ(p.checkCoplanar(s, threshold), MPUtils().checkCoplanar(s, threshold));
}
