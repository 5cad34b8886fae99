/*
 * Checks how settings, session and draft texts are stored in the app-data folder, on a real file
 * system under a temporary folder. Each test prepares files or obstacles, calls the load and save
 * functions through the fixture's `folders`, and compares both the result and what lies on disk.
 * Together they pin down a save that writes a ".tmp" file and renames it over the old one, and a
 * load that tells nothing stored from an error.
 */
#include "core/app_data.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;

namespace {

// `temp` must stay declared before `folders`, whose initializer uses its path. The "data" folder
// is not created here, so tests start without it.
class AppData : public ::testing::Test {
  protected:
    TempDir temp;
    UserFolders folders{std::nullopt, std::nullopt, temp.path() / "data"};
    fs::path folder() const { return temp.path() / "data" / "app.verdel.desktop"; }
};

TEST_F(AppData, FirstLoadCreatesTheFolderAndAnswersNothing) {
    ASSERT_FALSE(fs::exists(temp.path() / "data"));
    const auto loaded = load_session(folders);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_F(AppData, AppDataFileJoinsTheNameToTheCreatedFolder) {
    const auto path = app_data_file(folders, "settings.json");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, folder() / "settings.json");
    EXPECT_TRUE(fs::is_directory(folder()));
}

// The text has a byte order mark, mixed line ends and an escaped null, so stripping, newline
// conversion or re-encoding of the JSON would show up.
TEST_F(AppData, SavedTextComesBackByteForByte) {
    const std::string text = "\xEF\xBB\xBF{\"tabs\":[\"日本語\"],\r\n\"x\":\"\\u0000\"}\n\r";
    ASSERT_TRUE(save_session(folders, text));
    const auto loaded = load_session(folders);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, text);
    EXPECT_EQ(read_file(folder() / "session.json"), text);
    EXPECT_FALSE(fs::exists(folder() / "session.json.tmp"));
}

// The files are read directly as well as through the loaders, since a save and a load that shared
// the same wrong name would still agree.
TEST_F(AppData, EachCommandKeepsItsOwnFile) {
    ASSERT_TRUE(save_settings_file(folders, "settings"));
    ASSERT_TRUE(save_session(folders, "session"));
    ASSERT_TRUE(save_draft(folders, "draft"));
    EXPECT_EQ(read_file(folder() / "settings.json"), "settings");
    EXPECT_EQ(read_file(folder() / "session.json"), "session");
    EXPECT_EQ(read_file(folder() / "draft.json"), "draft");
    EXPECT_EQ(load_settings_file(folders).value(), "settings");
    EXPECT_EQ(load_session(folders).value(), "session");
    EXPECT_EQ(load_draft(folders).value(), "draft");
}

// An empty file must load as an empty string, not as nullopt, which stands for nothing stored.
TEST_F(AppData, EmptyTextIsStoredAsAnEmptyFile) {
    ASSERT_TRUE(save_settings_file(folders, "old"));
    ASSERT_TRUE(save_settings_file(folders, ""));
    EXPECT_EQ(fs::file_size(folder() / "settings.json"), 0u);
    EXPECT_EQ(load_settings_file(folders).value(), std::optional<std::string>{""});
}

// The stale text is longer than "new", so a save that did not truncate the temporary file would
// leave its tail behind.
TEST_F(AppData, AStaleTemporaryFileIsIgnoredAndThenReplaced) {
    fs::create_directories(folder());
    write_file(folder() / "session.json", "old");
    write_file(folder() / "session.json.tmp", "half of an interrupted save that was much longer");
    EXPECT_EQ(load_session(folders).value(), "old");

    ASSERT_TRUE(save_session(folders, "new"));
    EXPECT_EQ(read_file(folder() / "session.json"), "new");
    EXPECT_FALSE(fs::exists(folder() / "session.json.tmp"));
    EXPECT_EQ(load_session(folders).value(), "new");
}

// An unfinished first save must not be taken for stored text, even when its content is valid JSON.
TEST_F(AppData, OnlyATemporaryFileCountsAsNothingStored) {
    fs::create_directories(folder());
    write_file(folder() / "draft.json.tmp", "{}");
    EXPECT_EQ(load_draft(folders).value(), std::nullopt);
}

// The folder bears the session file's own name, so it can be neither read as a file nor replaced
// by one.
TEST_F(AppData, AFolderInTheWayFailsLoadAndSaveWithTheSystemText) {
    fs::create_directories(folder() / "session.json");
    const auto loaded = load_session(folders);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), os_error_text(EISDIR));

    const auto saved = save_session(folders, "new");
    ASSERT_FALSE(saved);
    // The temporary file was written; the rename over the folder failed.
    EXPECT_EQ(saved.error(), os_error_text(EISDIR));
    EXPECT_TRUE(fs::is_directory(folder() / "session.json"));
    EXPECT_EQ(read_file(folder() / "session.json.tmp"), "new");
}

// Only the rename touches the real file, so a save that stops earlier must leave the old text
// loadable.
TEST_F(AppData, AFailedWriteLeavesThePreviousFile) {
    ASSERT_TRUE(save_settings_file(folders, "kept"));
    // A folder where the temporary file goes stops the write before the rename.
    fs::create_directories(folder() / "settings.json.tmp");
    const auto saved = save_settings_file(folders, "lost");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), os_error_text(EISDIR));
    EXPECT_EQ(load_settings_file(folders).value(), "kept");
}

TEST_F(AppData, TextThatIsNotUtf8IsRefused) {
    fs::create_directories(folder());
    // The byte FF cannot occur anywhere in UTF-8.
    write_file(folder() / "settings.json", "{\"a\":\"\xFF\"}");
    const auto loaded = load_settings_file(folders);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), "stream did not contain valid UTF-8");
}

TEST_F(AppData, WithoutADataFolderEveryCommandFailsAndNothingIsWritten) {
    // The other two folders are set, so falling back on either would leave something in the
    // temporary folder and fail the last check.
    const UserFolders none{temp.path(), temp.path(), std::nullopt};
    EXPECT_EQ(load_session(none).error(), "unknown path");
    EXPECT_EQ(save_session(none, "x").error(), "unknown path");
    EXPECT_EQ(load_settings_file(none).error(), "unknown path");
    EXPECT_EQ(save_settings_file(none, "x").error(), "unknown path");
    EXPECT_EQ(load_draft(none).error(), "unknown path");
    EXPECT_EQ(save_draft(none, "x").error(), "unknown path");
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

// Loading fails like saving, because it too creates the folder first, and a path cannot run
// through a regular file.
TEST_F(AppData, AFolderThatCannotBeCreatedGivesTheSystemText) {
    write_file(temp.path() / "data", "a file where the data folder should be");
    EXPECT_EQ(load_session(folders).error(), os_error_text(ENOTDIR));
    EXPECT_EQ(save_session(folders, "x").error(), os_error_text(ENOTDIR));
}

}  // namespace
