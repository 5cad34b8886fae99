// Saving and reading documents on real folders: a tmpfs of a few KB for a
// full disk, pipes, devices, links, files and folders we may not write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/app_data.hpp"
#include "core/text_files.hpp"
#include "crash_loop.hpp"
#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;

namespace {

// A tmpfs of `bytes` mounted for the test's lifetime; mounting needs the
// right to, which `why_not` explains when missing.
class SmallDisk {
  public:
    // Lays the tmpfs over the temporary folder, so paths built with / land on the small disk. A
    // failed mount does not throw: it leaves the object false and the reason in why_not, and the
    // test can skip.
    explicit SmallDisk(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", temp_.path().c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_not_ = std::string{"cannot mount a tmpfs: "} + std::strerror(errno);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        // Detaching works even while something still holds the disk open. It must come before
        // temp_ is destroyed, and does, since members go after the destructor's body; otherwise
        // the folder would still be a mount point when it is removed.
        if (mounted_) ::umount2(temp_.path().c_str(), MNT_DETACH);
    }
    explicit operator bool() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    std::string operator/(const std::string& name) const { return temp_ / name; }
    const fs::path& path() const { return temp_.path(); }

  private:
    TempDir temp_;
    bool mounted_ = false;
    std::string why_not_;
};

// Runs `body` as a user without privileges (in a child process when the
// tests run as root, who may write anything) and answers its text.
std::string unprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group is given up first, because after setuid the process would no longer have the
        // right to change it. The answer goes through the pipe, as the child's memory is not the
        // parent's.
        std::string answer = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? body() : "cannot drop privileges";
        (void)!::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    // Reads until end of file, which comes only once no process holds the write end; that is why
    // the parent closes its own copy before this loop. A text over 4096 bytes arrives in several
    // pieces.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return answer;
}

// Flattens a result to text, since text is what unprivileged can carry through its pipe.
std::string outcome(const Result<void>& result) { return result ? "ok" : result.error(); }

// Sorts because a folder's listing has no fixed order. Hidden names are listed too, so a temporary
// file left behind by a save would show.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator{folder}) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

TEST(SafeSave, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
    // 64 KB cannot fit on a 16 KB disk, so the second save must fail. The short save at the end
    // shows that the failed one gave its space back.
    SmallDisk disk{16 * 1024};
    if (!disk) GTEST_SKIP() << disk.why_not();
    const std::string file = disk / "a.md";
    ASSERT_TRUE(write_text_file(file, "old text\n"));
    EXPECT_EQ(write_text_file(file, std::string(64 * 1024, 'x')).error(), os_error_text(ENOSPC));
    EXPECT_EQ(read_file(file), "old text\n");
    EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"a.md"});
    ASSERT_TRUE(write_text_file(file, "new text\n"));
    EXPECT_EQ(read_file(file), "new text\n");
}

// A second hard link shares the inode, and replacing the file would leave the other name on the
// old text. So the inode must stay the same, and a save through b.md must be seen through a.md.
TEST(SafeSave, AFileWithOtherHardLinksIsWrittenInPlaceAndSurvivesAFullDisk) {
    SmallDisk disk{16 * 1024};
    if (!disk) GTEST_SKIP() << disk.why_not();
    const std::string file = disk / "a.md";
    const std::string other = disk / "b.md";
    write_file(file, "old text\n");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const ino_t inode = inode_of(file);

    EXPECT_EQ(write_text_file(file, std::string(64 * 1024, 'x')).error(), os_error_text(ENOSPC));
    EXPECT_EQ(read_file(file), "old text\n");

    ASSERT_TRUE(write_text_file(other, "new\n"));
    EXPECT_EQ(read_file(file), "new\n");
    EXPECT_EQ(inode_of(file), inode);
    EXPECT_EQ(inode_of(other), inode);
    EXPECT_EQ(names_in(disk.path()), (std::vector<std::string>{"a.md", "b.md"}));
}

TEST(SafeSave, KeepsThePermissionBitsAndReplacesTheFile) {
    TempDir dir;
    const std::string file = dir / "a.md";
    write_file(file, "old");
    // Read and write for the owner and read for the group, 0640, must be carried over to the new
    // file; the changed inode below proves that it is a new one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ino_t inode = inode_of(file);
    ASSERT_TRUE(write_text_file(file, "new"));
    EXPECT_EQ(read_file(file), "new");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(inode_of(file), inode);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.md"});
}

TEST(SafeSave, WritesThroughSymbolicLinksToTheirTarget) {
    TempDir dir;
    fs::create_directories(dir.path() / "real");
    write_file(dir.path() / "real" / "target.md", "old");
    fs::create_symlink("real/target.md", dir.path() / "link.md");
    fs::create_symlink(dir / "link.md", dir.path() / "chain.md");
    // Points to a file that does not exist yet: the save must create real/new.md and keep the
    // link. The relative target counts from the link's folder, not the working folder.
    fs::create_symlink("real/new.md", dir.path() / "dangling.md");

    ASSERT_TRUE(write_text_file(dir / "chain.md", "through two links"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.md"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.md"));
    EXPECT_EQ(read_file(dir.path() / "real" / "target.md"), "through two links");

    ASSERT_TRUE(write_text_file(dir / "dangling.md", "created at the target"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.md"));
    EXPECT_EQ(read_file(dir.path() / "real" / "new.md"), "created at the target");

    fs::create_symlink("loop-b.md", dir.path() / "loop-a.md");
    fs::create_symlink("loop-a.md", dir.path() / "loop-b.md");
    EXPECT_EQ(write_text_file(dir / "loop-a.md", "x").error(), os_error_text(ELOOP));
}

TEST(SafeSave, WhatWeMayNotWriteIsRefusedAndWhereWeMayNotCreateIsWrittenInPlace) {
    TempDir dir;
    // Everyone may create files here, so the refusal of read-only.md can only come from the file's
    // own bits, not from the folder.
    fs::permissions(dir.path(), fs::perms::all);
    const std::string read_only = dir / "read-only.md";
    write_file(read_only, "kept");
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(unprivileged([&] { return outcome(write_text_file(read_only, "lost")); }),
              os_error_text(EACCES));
    EXPECT_EQ(read_file(read_only), "kept");

    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked);
    write_file(locked / "a.md", "a rather long old text\n");
    fs::permissions(locked / "a.md", fs::perms::all);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // The new text is shorter than the old, so an in-place write must also cut the file, or the
    // old tail would remain.
    EXPECT_EQ(unprivileged([&] { return outcome(write_text_file(locked / "a.md", "short\n")); }), "ok");
    EXPECT_EQ(read_file(locked / "a.md"), "short\n");
    EXPECT_EQ(unprivileged([&] { return outcome(write_text_file(locked / "new.md", "x")); }),
              os_error_text(EACCES));
    EXPECT_EQ(names_in(locked), std::vector<std::string>{"a.md"});
}

TEST(SafeSave, OnlyRegularFilesAreWrittenAndNothingBlocks) {
    TempDir dir;
    const std::string fifo = dir / "pipe.md";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing normally waits for a reader, so a plain open would hang the test
    // here.
    EXPECT_EQ(write_text_file(fifo, "x").error(), not_a_regular_file_text);
    EXPECT_EQ(write_text_file(dir.path().string(), "x").error(), os_error_text(EISDIR));
    write_file(dir.path() / "file", "");
    EXPECT_EQ(write_text_file(dir / "file/a.md", "x").error(), os_error_text(ENOTDIR));
}

TEST(SafeRead, RefusesPipesDevicesAndFilesAboveTheLimit) {
    TempDir dir;
    const std::string fifo = dir / "pipe.md";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.md");
    const std::string huge = dir / "huge.md";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
        // Sets the size one byte above the limit without writing data. Cutting it to 3 bytes later
        // leaves three NUL bytes, which count as text.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(max_file_size) + 1), 0);
        ::close(fd);
    }
    EXPECT_EQ(read_text_file(fifo).error(), not_a_regular_file_text);
    EXPECT_EQ(read_text_file(dir / "zero.md").error(), not_a_regular_file_text);
    EXPECT_EQ(read_text_file(huge).error(), file_too_large_text);
    ASSERT_EQ(::truncate(huge.c_str(), 3), 0);
    EXPECT_EQ(read_text_file(huge).value(), std::string(3, '\0'));
}

TEST(SafeSave, ASessionSavedWhileTheWriterIsKilledIsAlwaysOneWholeText) {
    TempDir dir;
    const UserFolders folders{std::nullopt, std::nullopt, dir.path()};
    // The loop gets the file to look at, the function that saves a text, 50 rounds and a new
    // random seed. All 50 rounds must count as whole, with none torn, missing or gone back.
    const auto figures = crash_loop::run(
        dir.path() / "app.verdel.desktop" / "session.json",
        [&](std::string_view text) { return save_session(folders, text).has_value(); }, 50,
        std::random_device{}());
    EXPECT_EQ(figures.rounds, 50);
    EXPECT_EQ(figures.whole, 50);
    EXPECT_EQ(figures.torn, 0);
    EXPECT_EQ(figures.missing, 0);
    EXPECT_EQ(figures.went_back, 0);
}

}  // namespace
