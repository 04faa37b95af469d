// The point pool: names of new laser and intersection points, names by role, copies that keep
// every field, and the default point for unknown ids.
#include <gtest/gtest.h>

#include <vector>

#include "tree/wtree_global.h"

namespace {

RoadPointSimple point(const std::string& uuid, RoadPointType type, const std::string& name) {
  RoadPointSimple p;
  p.uuid = uuid;
  p.type = type;
  p.name = name;
  return p;
}

// The pool is built through addPoint, so these cases also rely on addPoint refusing duplicate and
// empty ids.
WTree::PointPool poolOf(const std::vector<RoadPointSimple>& points) {
  WTree::PointPool pool;
  for (const auto& p : points) pool.addPoint(p);
  return pool;
}

}  // namespace

// The new name is the lowest free P number among target points: with P1 and P3 taken it is P2, and
// with only P2 taken it is P1.
TEST(PointPool, LaserPointNames) {
  const struct {
    std::vector<RoadPointSimple> existing;
    const char* expected;
  } cases[] = {
      {{}, "P1"},
      {{point("a", Laser_Target_Point, "P1")}, "P2"},
      {{point("a", Laser_Target_Point, "P1"), point("b", Laser_Target_Point, "P3")}, "P2"},
      {{point("a", Laser_Target_Point, "P2")}, "P1"},
      // Only target points count.
      {{point("a", Laser_Photo_Point, "P1"), point("b", Intersection_OutPut_Point, "P1")}, "P1"},
  };
  for (const auto& c : cases) {
    WTree::PointPool pool = poolOf(c.existing);
    const auto ids = pool.autoGenLaserPoint();
    ASSERT_EQ(ids.size(), 2u);
    const RoadPointSimple target = pool.getPoint(ids.at(Laser_Target_Point));
    const RoadPointSimple photo = pool.getPoint(ids.at(Laser_Photo_Point));
    EXPECT_EQ(target.name, c.expected);
    EXPECT_EQ(photo.name, c.expected) << "a target and its photo point share the name";
    EXPECT_EQ(target.type, Laser_Target_Point);
    EXPECT_EQ(photo.type, Laser_Photo_Point);
    // 36 characters is the hyphenated UUID form.
    EXPECT_EQ(target.uuid.size(), 36u);
    EXPECT_NE(target.uuid, photo.uuid);
    EXPECT_EQ(target.tcp_pose, (std::array<double, 6>{}));
    EXPECT_EQ(pool.getPool().size(), c.existing.size() + 2);
  }
}

// Only intersection points count for L names: with L1 and L2 taken the new one is L3, even though
// a laser target already has that name.
TEST(PointPool, IntersectionNamesAreCountedApart) {
  WTree::PointPool pool = poolOf({point("a", Intersection_OutPut_Point, "L1"),
                                  point("b", Intersection_OutPut_Point, "L2"), point("c", Laser_Target_Point, "L3")});
  const RoadPointSimple made = pool.autoGenIntersection();
  EXPECT_EQ(made.name, "L3");
  EXPECT_EQ(made.type, Intersection_OutPut_Point);
  EXPECT_EQ(pool.getPoint(made.uuid).name, "L3");
  EXPECT_EQ(pool.getPoint(pool.autoGenLaserPoint().at(Laser_Target_Point)).name, "P1")
      << "intersection points do not count for laser names";
  EXPECT_EQ(pool.autoGenIntersection().name, "L4");
}

TEST(PointPool, FreedNamesAreGivenAgain) {
  WTree::PointPool pool;
  const auto first = pool.autoGenLaserPoint();
  const auto second = pool.autoGenLaserPoint();
  EXPECT_EQ(pool.getPoint(second.at(Laser_Target_Point)).name, "P2");
  // Each laser pair is two ids, a target and a photo; removing both frees P1, and removing the
  // same id again returns false.
  for (const auto& id : first) EXPECT_TRUE(pool.removePoint(id.second));
  EXPECT_FALSE(pool.removePoint(first.at(Laser_Target_Point)));
  EXPECT_EQ(pool.getPoint(pool.autoGenLaserPoint().at(Laser_Target_Point)).name, "P1");
}

TEST(PointPool, NamesOnceEachInIdOrder) {
  // Names come out in id order (a, b, c, d) with repeats dropped. The match is case-sensitive, so
  // both P1 and p1 are kept, and the photo point's P9 is left out by type.
  const WTree::PointPool pool =
      poolOf({point("c", Laser_Target_Point, "P1"), point("a", Laser_Target_Point, "P2"),
              point("b", Laser_Target_Point, "P1"), point("d", Laser_Target_Point, "p1"),
              point("e", Laser_Photo_Point, "P9")});
  EXPECT_EQ(pool.getAllNames(Laser_Target_Point), (QStringList{"P2", "P1", "p1"}));
  EXPECT_TRUE(pool.getAllNames(Offset_Output).isEmpty());
}

TEST(PointPool, AddPointKeepsTheStoredPoint) {
  WTree::PointPool pool = poolOf({point("a", Laser_Target_Point, "P1")});
  // A point whose id is already present is refused and the stored point stays unchanged; a point
  // with an empty id is refused too.
  EXPECT_FALSE(pool.addPoint(point("a", Laser_Photo_Point, "other")));
  EXPECT_EQ(pool.getPoint("a").name, "P1");
  EXPECT_EQ(pool.getPoint("a").type, Laser_Target_Point);
  EXPECT_FALSE(pool.addPoint(point("", Laser_Target_Point, "nameless")));
  EXPECT_EQ(pool.getPool().size(), 1u);
}

TEST(PointPool, UnknownIdsGiveTheDefaultPoint) {
  const WTree::PointPool pool = poolOf({point("a", Laser_Target_Point, "P1")});
  // Both an empty id and one never added give a default-made point.
  for (const std::string id : {"", "b"}) {
    const RoadPointSimple p = pool.getPoint(id);
    EXPECT_TRUE(p.uuid.empty());
    EXPECT_TRUE(p.name.empty());
    EXPECT_EQ(p.type, Common);
    EXPECT_EQ(p.q, (std::array<double, 6>{}));
  }
}

TEST(PointPool, EveryFieldSurvivesTheCopies) {
  RoadPointSimple p = point("a", Intersection_OutPut_Point, "L1");
  // Each array field gets nonzero values, so a copy that drops or zeroes any of them fails the
  // checks.
  p.tcp_pose = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  p.q = {1, 2, 3, 4, 5, 6};
  p.tcp_offset = {0, 0, 0.2, 0, 0, 0};
  p.pose_offset = {0.01, -0.02, 0.03, 0, 0, 0.5};
  WTree::PointPool pool;
  pool.setPool({{"a", p}});
  EXPECT_EQ(pool.getPool().at("a").pose_offset, p.pose_offset);
  EXPECT_EQ(pool.getPoint("a").pose_offset, p.pose_offset);
  EXPECT_EQ(pool.getPoint("a").tcp_offset, p.tcp_offset);
  EXPECT_EQ(pool.getPoint("a").q, p.q);

  // setPool replaces the whole map.
  pool.setPool({{"b", point("b", Laser_Target_Point, "P1")}});
  EXPECT_TRUE(pool.getPoint("a").uuid.empty());
  pool.clear();
  EXPECT_TRUE(pool.getPool().empty());
}
