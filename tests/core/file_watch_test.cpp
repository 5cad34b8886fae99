/*
 * Checks how changes to files on disk are noticed, from the stamp of a single file up to the
 * commands that expose it. A stamp must differ after a rewrite and stay equal otherwise;
 * ChangeGatherer builds on that by collecting notes about paths and deciding only at flush what
 * has really changed since the state it knew. The tests set modification times by hand, because a
 * difference must not depend on how fast the writes follow each other.
 */
#include "core/file_watch.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/commands.hpp"
#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;
using nlohmann::json;

namespace {

// Sets a file's modification time, so that two versions written within one
// tick of the clock still differ as an editor elsewhere would make them.
void set_mtime(const std::string& path, std::int64_t seconds) {
    // Access time and modification time, both with zero nanoseconds, so equal seconds give exactly
    // equal times.
    const timespec times[2]{{seconds, 0}, {seconds, 0}};
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

FileStamp stamp_of(const std::string& path) {
    const auto stamp = file_stamp(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to give. The first test is for an error, the second for a path with no file.
    EXPECT_TRUE(stamp && *stamp) << path;
    return stamp && *stamp ? **stamp : FileStamp{};
}

}  // namespace

TEST(FileStamps, AnswerAStampForFilesAndNullWhereNoFileIs) {
    TempDir dir;
    const std::string file = dir / "a.md";
    write_file(file, "hello");
    set_mtime(file, 1'700'000'000);
    fs::create_directory(dir.path() / "folder.md");
    // A link to itself, which cannot be resolved and makes the system answer ELOOP.
    fs::create_symlink(dir / "loop", dir / "loop");

    // The records keep the order of the paths. Having no file at the path, even with a file where
    // a folder should be, gives null; another failure, such as the loop, gives a record with an
    // error.
    const json records =
        file_stamps({file, dir / "missing.md", dir / "folder.md", dir / "a.md/inside.md", dir / "loop"});
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]["stamp"], stamp_text(stamp_of(file)));
    // Milliseconds: 1,700,000,000 seconds times 1000.
    EXPECT_EQ(records[0]["mtime"], 1'700'000'000'000.0);
    EXPECT_TRUE(records[1].is_null());
    EXPECT_TRUE(records[2].is_null()) << "a folder is no file";
    EXPECT_TRUE(records[3].is_null());
    EXPECT_EQ(records[4]["error"], os_error_text(ELOOP));
}

TEST(FileStamps, TellEveryKindOfRewriteFromNoChange) {
    TempDir dir;
    const std::string file = dir / "a.md";
    write_file(file, "12345");
    set_mtime(file, 1'700'000'000);
    const FileStamp first = stamp_of(file);
    EXPECT_EQ(stamp_of(file), first) << "looking changes nothing";

    write_file(file, "abcde");
    set_mtime(file, 1'700'000'001);
    const FileStamp same_size = stamp_of(file);
    EXPECT_NE(same_size, first) << "same size, later time";

    write_file(file, "abcdef");
    set_mtime(file, 1'700'000'001);
    const FileStamp longer = stamp_of(file);
    EXPECT_NE(longer, same_size) << "same time, other size";

    // Replaced by a rename, as editors and sync tools save: another file
    // under the same name, even with the same size and time.
    write_file(dir / "a.md.tmp", "abcdef");
    set_mtime(dir / "a.md.tmp", 1'700'000'001);
    fs::rename(dir / "a.md.tmp", file);
    // Both versions have 6 bytes and the same modification time, so size and time alone could not
    // tell them apart.
    EXPECT_NE(stamp_of(file), longer);
}

TEST(ChangeGatherer, ReportsABurstOfWritesOnceAndEachKindOfChange) {
    TempDir dir;
    const std::string a = dir / "a.md";
    const std::string b = dir / "b.md";
    const std::string c = dir / "c.md";
    write_file(a, "a");
    write_file(b, "b");
    set_mtime(a, 1'700'000'000);
    ChangeGatherer gatherer;
    // c does not exist yet, which is what lets it be reported as created later. a is listed twice
    // but must be reported once.
    gatherer.watch({a, b, c, a});

    bool first = true;
    for (int i = 0; i < 100; ++i) {
        write_file(a, "version " + std::to_string(i));
        // True just for the first note, which makes the path pending; the 99 that follow add
        // nothing. A caller can use this to start one delay per burst.
        EXPECT_EQ(gatherer.note(a), first);
        first = false;
    }
    EXPECT_FALSE(gatherer.note(dir / "unwatched.md"));
    EXPECT_EQ(gatherer.flush(), (std::vector<FileChange>{{a, ChangeKind::changed}}));
    // flush has emptied the notes and taken the present state as the known one, so the next
    // comparison starts from here.
    EXPECT_FALSE(gatherer.pending());

    // An event that changed nothing (a look, an attribute) reports nothing.
    gatherer.note(a);
    gatherer.note(b);
    EXPECT_TRUE(gatherer.flush().empty());

    fs::remove(b);
    write_file(c, "new");
    gatherer.note(b);
    gatherer.note(c);
    EXPECT_EQ(gatherer.flush(),
              (std::vector<FileChange>{{b, ChangeKind::deleted}, {c, ChangeKind::created}}));

    // Watching again keeps what was known: the deletion is not news twice,
    // and a newly watched path starts from what is there now.
    write_file(dir / "d.md", "d");
    gatherer.watch({b, c, dir / "d.md"});
    EXPECT_FALSE(gatherer.watches(a));
    gatherer.note(b);
    gatherer.note(dir / "d.md");
    EXPECT_TRUE(gatherer.flush().empty());
}

TEST(ChangeGatherer, ForgetsNotesOfPathsNoLongerWatched) {
    TempDir dir;
    const std::string a = dir / "a.md";
    write_file(a, "a");
    ChangeGatherer gatherer;
    gatherer.watch({a});
    write_file(a, "changed and closed");
    gatherer.note(a);
    // A new list drops the note on a, although its change was never reported.
    gatherer.watch({});
    EXPECT_FALSE(gatherer.pending());
    EXPECT_TRUE(gatherer.flush().empty());
}

TEST(WatchCommands, HandTheListToThePlatformAndCheckItFirst) {
    TempDir dir;
    PendingOpen pending{std::nullopt};
    std::vector<std::vector<std::string>> watched;
    HostContext context{
        pending, {}, nullptr, [&](const std::vector<std::string>& paths) { watched.push_back(paths); }};

    // One bad entry refuses the whole list, here the number and further down a relative path
    // behind a good one.
    const auto refused = prepare_command("watch_files", {{"paths", json::array({"/a.md", 3})}}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "invalid args `paths` for command watch_files: expected an array of strings");
    EXPECT_FALSE(prepare_command("file_stamps", {{"paths", "/a.md"}}, context));
    const auto relative = prepare_command("watch_files", {{"paths", {dir / "a.md", "a.md"}}}, context);
    ASSERT_FALSE(relative);
    EXPECT_EQ(relative.error(), "パスは絶対パスで指定してください");
    // The count of 10 keeps the NUL and the four characters after it in the string.
    const auto cut = prepare_command("file_stamps", {{"paths", {std::string{"/a.md\0.txt", 10}}}}, context);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error(), "パスや名前に NUL 文字は使えません");
    EXPECT_TRUE(watched.empty());

    auto watch = prepare_command("watch_files", {{"paths", {dir / "a.md", dir / "b.md"}}}, context);
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->run().value(), "null");
    EXPECT_EQ(watched, (std::vector<std::vector<std::string>>{{dir / "a.md", dir / "b.md"}}));

    write_file(dir / "a.md", "x");
    auto stamps = prepare_command("file_stamps", {{"paths", {dir / "a.md", dir / "b.md"}}}, context);
    ASSERT_TRUE(stamps);
    const json answer = json::parse(stamps->run().value());
    EXPECT_EQ(answer[0]["stamp"], stamp_text(stamp_of(dir / "a.md")));
    EXPECT_TRUE(answer[1].is_null());

    HostContext without_watching{pending, {}, nullptr};
    // Without a callback the command can still be prepared, even with an empty list; the error
    // comes when it runs.
    auto unavailable = prepare_command("watch_files", {{"paths", json::array()}}, without_watching);
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->run().error(), "watching files is not available");
}
