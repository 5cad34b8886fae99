/*
 * Checks reading and writing text files, the default save folder and the command dispatcher on top
 * of them. The file tests put raw bytes into a temporary folder and compare contents or exact
 * error texts. The dispatcher tests show the two steps of a command: prepare_command checks name
 * and arguments and changes nothing, then the prepared object's run does the work and answers JSON
 * text.
 */
#include "core/text_files.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/commands.hpp"
#include "temp_dir.hpp"

using namespace verdel::core;

namespace {

void write_bytes(const std::string& path, const std::string& bytes) {
    // Streaming a std::string writes its full length, NUL bytes included; the temporary stream
    // closes the file at the end of the statement.
    std::ofstream{path, std::ios::binary} << bytes;
}

}  // namespace

TEST(ReadTextFile, ReturnsTheBytesUnchanged) {
    TempDir dir;
    write_bytes(dir / "bom.md", "\xEF\xBB\xBF# Title\r\nline\r\n");
    EXPECT_EQ(read_text_file(dir / "bom.md"), "\xEF\xBB\xBF# Title\r\nline\r\n");
}

TEST(ReadTextFile, RefusesWhatIsNotUtf8) {
    TempDir dir;
    // Each row breaks UTF-8 in its own way: UTF-16 bytes, a lone E9, a three-byte character cut
    // after two, the surrogate U+D800, and C0 AF, an over-long form of "/". The UTF-16 row gives
    // its length because it holds NUL bytes.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"utf16.md", std::string{"\xFF\xFE#\0 \0", 6}},
        {"latin1.md", "caf\xE9"},
        {"truncated.md", "ab\xE3\x81"},
        {"surrogate.md", "\xED\xA0\x80"},
        {"overlong.md", "\xC0\xAF"},
    };
    for (const auto& [name, bytes] : cases) {
        write_bytes(dir / name, bytes);
        EXPECT_EQ(read_text_file(dir / name).error(), "stream did not contain valid UTF-8") << name;
    }
}

TEST(ReadTextFile, ReportsTheSystemErrors) {
    TempDir dir;
    EXPECT_EQ(read_text_file(dir / "missing.md").error(), "No such file or directory (os error 2)");
    EXPECT_EQ(read_text_file(dir.path().string()).error(), "Is a directory (os error 21)");
}

TEST(WriteTextFile, WritesExactlyAndTruncates) {
    TempDir dir;
    const std::string path = dir / "a.md";
    ASSERT_TRUE(write_text_file(path, "long text that will be replaced"));
    ASSERT_TRUE(write_text_file(path, "\xEF\xBB\xBFshort\r\n"));
    EXPECT_EQ(read_all_bytes(path), "\xEF\xBB\xBFshort\r\n");
    ASSERT_TRUE(write_text_file(path, ""));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(WriteTextFile, NeverCreatesFolders) {
    TempDir dir;
    const auto result = write_text_file(dir / "missing/a.md", "x");
    EXPECT_EQ(result.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(DefaultSaveDir, PrefersDocumentsThenHome) {
    // The members are given in the order documents, home and a third folder that is left unset
    // here. With none set the answer is an error, not an empty path.
    EXPECT_EQ(default_save_dir({"/home/u/Documents", "/home/u", std::nullopt}), "/home/u/Documents");
    EXPECT_EQ(default_save_dir({std::nullopt, "/home/u", std::nullopt}), "/home/u");
    EXPECT_EQ(default_save_dir({}).error(), "unknown path");
}

TEST(Dispatcher, RefusesBadRequestsBeforeRunningAnything) {
    TempDir dir;
    PendingOpen pending{"x.md"};
    bool trashed = false;
    // trashed is set only if the callback runs, so it proves below that the refused trash_path did
    // not reach it. The pending file must be untouched too.
    HostContext context{pending, {}, [&](const std::string&) -> Result<void> {
                            trashed = true;
                            return {};
                        }};
    using nlohmann::json;
    const std::vector<std::tuple<std::string, json, std::string>> cases{
        {"no_such_command", json::object(), "command no_such_command not found"},
        {"create_file", {{"dir", dir.path().string()}}, "command create_file missing required key name"},
        {"write_text_file",
         {{"path", dir / "a.md"}, {"contents", 5}},
         "invalid args `contents` for command write_text_file: expected a string"},
        {"read_dir_tree",
         {{"path", "/"}, {"showAll", "true"}},
         "invalid args `showAll` for command read_dir_tree: expected a boolean"},
        {"trash_path", {{"path", nullptr}}, "command trash_path missing required key path"},
        {"read_text_file", json::array(), "invalid args for command read_text_file: expected an object"},
    };
    for (const auto& [name, args, error] : cases) {
        const auto prepared = prepare_command(name, args, context);
        ASSERT_FALSE(prepared) << name;
        EXPECT_EQ(prepared.error(), error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.md"));
    EXPECT_FALSE(trashed);
    EXPECT_EQ(pending.take(), "x.md");
}

TEST(Dispatcher, RunsTheCommandsItPrepares) {
    TempDir dir;
    PendingOpen pending{"notes.md"};
    HostContext context{pending, {"/docs", "/home", std::nullopt}, nullptr};
    using nlohmann::json;
    auto take = prepare_command("take_opened_file", json::object(), context);
    ASSERT_TRUE(take);
    EXPECT_EQ(take->runs, Runs::inline_now);
    // The answer is JSON text, hence the quotes. Running the prepared command again finds the file
    // already taken and answers null.
    EXPECT_EQ(take->run().value(), "\"notes.md\"");
    EXPECT_EQ(take->run().value(), "null");

    auto write = prepare_command("write_text_file", {{"path", dir / "a.md"}, {"contents", "é"}}, context);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->run().value(), "null");
    auto read = prepare_command("read_text_file", {{"path", dir / "a.md"}}, context);
    EXPECT_EQ(read->run().value(), "\"é\"");

    auto walk = prepare_command("search_dir", {{"dir", dir.path().string()}, {"query", "x"}}, context);
    ASSERT_TRUE(walk);
    // A search may walk a whole tree, so it is marked for a worker, while taking the pending file
    // runs inline.
    EXPECT_EQ(walk->runs, Runs::on_worker);
}
