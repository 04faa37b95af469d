#include "config/atomic_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("data.json");
    void TearDown() override { atomic_file::setFaultHookForTesting({}); }
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFiles) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "first, rather long text"));
    EXPECT_EQ(readText(path), "first, rather long text");
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "second"));
    EXPECT_EQ(readText(path), "second");
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, ""));
    EXPECT_EQ(readText(path), "");
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "a"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "b"));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, FailureLeavesThePreviousFileAndNoTemporary) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "kept"));
    std::string seen_temp;
    atomic_file::setFaultHookForTesting([&](const std::string& temp) {
        seen_temp = temp;
        return false;
    });
    EXPECT_FALSE(atomic_file::writeFileAtomically(path, "lost"));
    EXPECT_EQ(std::filesystem::path(seen_temp).parent_path(), dir.path());
    EXPECT_EQ(readText(path), "kept");
    EXPECT_EQ(fileCount(dir.path()), 1u);

    atomic_file::setFaultHookForTesting({});
    EXPECT_FALSE(atomic_file::writeFileAtomically(dir.file("no/such/folder/data.json"), "x"));
    // A folder where the file belongs cannot be replaced.
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_FALSE(atomic_file::writeFileAtomically(dir.file("folder"), "x"));
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

}  // namespace
