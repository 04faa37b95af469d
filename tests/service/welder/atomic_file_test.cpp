/*
 * Tests writeFileAtomically and removeStaleTemporaries on a scratch folder that each test gets
 * from TempDir. A fault hook set through setFaultHookForTesting receives the temporary's path
 * before the write completes, and returning false makes the write fail. The fixture clears the
 * hook in TearDown so that a failing hook never reaches a later test.
 */
#include "config/atomic_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("data.json");
    // TearDown also runs after a failed assertion, so the hook is cleared even when a test stops
    // early.
    void TearDown() override { atomic_file::setFaultHookForTesting({}); }
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFiles) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "first, rather long text"));
    EXPECT_EQ(readText(path), "first, rather long text");
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "second"));
    EXPECT_EQ(readText(path), "second");
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, ""));
    EXPECT_EQ(readText(path), "");
    // A count of one shows that no temporary survives a successful write.
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "a"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A new file gets mode 0644. After a chmod to 0600, the replacement keeps 0600 instead of
    // resetting it.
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
    // The temporary is made in the target's own folder.
    EXPECT_EQ(std::filesystem::path(seen_temp).parent_path(), dir.path());
    EXPECT_EQ(readText(path), "kept");
    EXPECT_EQ(fileCount(dir.path()), 1u);

    atomic_file::setFaultHookForTesting({});
    EXPECT_FALSE(atomic_file::writeFileAtomically(dir.file("no/such/folder/data.json"), "x"));
    // A folder where the file belongs cannot be replaced.
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_FALSE(atomic_file::writeFileAtomically(dir.file("folder"), "x"));
    // None of the failed writes leaves a temporary behind.
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

TEST_F(AtomicFileTest, StaleTemporariesOfKilledWritesAreRemovedAndNothingElse) {
    ASSERT_TRUE(atomic_file::writeFileAtomically(path, "kept"));
    // What a write killed between creating and renaming its temporary leaves.
    atomic_file::setFaultHookForTesting([](const std::string& temp) {
        std::filesystem::copy_file(temp, temp + "-copy");
        // The copy's name is the temporary's name with its last six characters replaced by Zz9Aq1,
        // so it looks like a temporary whose write was killed before the rename.
        std::filesystem::rename(temp + "-copy", temp.substr(0, temp.size() - 6) + "Zz9Aq1");
        return false;
    });
    EXPECT_FALSE(atomic_file::writeFileAtomically(path, "lost"));
    atomic_file::setFaultHookForTesting({});
    for (const char* name : {"data.json.tmp-", "data.json.tmp-abc", "data.json.tmp-abc12!", "notes.txt",
                             "data.json.tmp-abcdefg"})
        writeText(dir.file(name), "other");
    std::filesystem::create_directory(dir.file("dir.tmp-ABCDEF"));
    std::filesystem::create_symlink(path, dir.file("link.tmp-ABCDEF"));

    // Exactly one name is removed. Names whose suffix is empty, three characters, seven characters
    // or contains "!" are kept, and so are an unrelated name, a folder and a symlink.
    EXPECT_EQ(atomic_file::removeStaleTemporaries(dir.path()), 1u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp-Zz9Aq1"));
    EXPECT_EQ(fileCount(dir.path()), 7u);  // the target, five other names and the link
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("dir.tmp-ABCDEF")));
    EXPECT_EQ(readText(path), "kept");
    // A folder that does not exist gives a count of zero instead of an error.
    EXPECT_EQ(atomic_file::removeStaleTemporaries(dir.file("missing")), 0u);
}

}  // namespace
