// pendio-host carries none of the bundle's QObject classes: the bundle brings its
// own, and two copies of a class (two meta-objects) in one process are a fault.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The classes whose meta-object a binary defines.
std::set<std::string> metaObjectClasses(const char* path) {
  QProcess nm;
  nm.start("nm", {"-C", "--defined-only", path});
  EXPECT_TRUE(nm.waitForFinished(60000)) << path;
  EXPECT_EQ(nm.exitCode(), 0) << path << ": " << nm.readAllStandardError().toStdString();
  const QString suffix = "::staticMetaObject";
  std::set<std::string> classes;
  for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
    // "<address> <type> <name>"
    const QString name = line.section(' ', 2);
    if (name.endsWith(suffix)) classes.insert(name.chopped(suffix.size()).toStdString());
  }
  return classes;
}

TEST(HostLink, TheHostCarriesNoQObjectClassOfTheBundle) {
  const std::set<std::string> bundle = metaObjectClasses(WELDING_BUNDLE_PATH);
  const std::set<std::string> host = metaObjectClasses(PENDIO_HOST_PATH);
  ASSERT_TRUE(bundle.count("telm::pendio::QIconFont")) << "the bundle's own icon font class is found";
  ASSERT_FALSE(host.empty()) << "the host's own classes are found";
  std::vector<std::string> both;
  std::set_intersection(bundle.begin(), bundle.end(), host.begin(), host.end(), std::back_inserter(both));
  std::string listed;
  for (const std::string& name : both) listed += " " + name;
  EXPECT_TRUE(both.empty()) << "in both:" << listed;
}

}  // namespace
