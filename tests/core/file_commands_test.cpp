/*
 * Runs the file commands by name with JSON arguments, the way a caller outside the core reaches
 * them, and checks their answers and error texts. The refusal tests stop at prepare_command, which
 * must reject bad arguments before there is anything to run; the others go on to run the command
 * and compare its JSON. The fixture gives the commands a data folder inside its temporary folder
 * and a trash that deletes and keeps a list, so one look at that folder and that list shows
 * whether a refused command left a trace.
 */
#include <gtest/gtest.h>

#include "core/commands.hpp"
#include "run_command.hpp"
#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;
using nlohmann::json;

namespace {

// The order of the members matters: they are initialized from top to bottom, and the initializer
// of context reads dir and pending, so both must be declared above it.
class FileCommands : public ::testing::Test {
  protected:
    Result<json> run(std::string_view name, const json& args) { return run_command(name, args, context); }

    TempDir dir;
    PendingOpen pending{std::nullopt};
    std::vector<std::string> trashed;
    HostContext context{pending,
                        {std::nullopt, std::nullopt, dir.path() / "data"},
                        [this](const std::string& path) -> Result<void> {
                            // Noted before the removal is tried, so the list shows that the trash
                            // was asked even when the removal fails.
                            trashed.push_back(path);
                            std::error_code ec;
                            // remove_all takes a folder with its contents, and reports no error
                            // for a path that is already gone.
                            fs::remove_all(path, ec);
                            if (ec) return Error{ec.message()};
                            return {};
                        }};
};

TEST_F(FileCommands, ArgumentsAreRefusedBeforeAnythingIsTouched) {
    const std::string work = dir / "work";
    // Keys must match to the letter: "content" and "database64" count as absent, not as a near
    // match. A key whose value is null is reported as missing too, as the last case shows, while a
    // value of another type gets the "invalid args" text.
    const std::vector<std::tuple<std::string, json, std::string>> cases{
        {"create_file", {{"dir", work}}, "command create_file missing required key name"},
        {"create_folder",
         {{"dir", work}, {"name", 3}},
         "invalid args `name` for command create_folder: expected a string"},
        {"save_image_file",
         {{"dir", work}, {"stem", "img"}, {"ext", "png"}, {"dataBase64", 1}},
         "invalid args `dataBase64` for command save_image_file: expected a string"},
        {"save_image_file",
         {{"dir", work}, {"stem", "img"}, {"ext", "png"}, {"database64", "AAAA"}},
         "command save_image_file missing required key dataBase64"},
        {"save_session", {{"content", "x"}}, "command save_session missing required key contents"},
        {"rename_path", {{"path", work}, {"name", "x"}}, "command rename_path missing required key from"},
        {"trash_path", {{"path", false}}, "invalid args `path` for command trash_path: expected a string"},
        {"read_dir_tree", {{"path", work}}, "command read_dir_tree missing required key showAll"},
        {"search_dir", {{"dir", work}, {"query", nullptr}}, "command search_dir missing required key query"},
    };
    for (const auto& [name, args, error] : cases) {
        const auto prepared = prepare_command(name, args, context);
        ASSERT_FALSE(prepared) << name;
        EXPECT_EQ(prepared.error(), error);
    }
    // The folder "work" was not created beforehand and the data folder also lies below dir, so an
    // empty dir rules out traces of the create and the save commands alike.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(trashed.empty());
}

TEST_F(FileCommands, RelativePathsAndNulCharactersAreRefusedBeforeAnythingIsTouched) {
    const std::string work = dir / "work";
    // Must exist here, because is_empty below fails on a missing folder.
    fs::create_directories(work);
    // The count is needed: built from the bare literal, the string would be empty and the cases
    // below would hold no NUL.
    const std::string nul{"\0", 1};
    const std::string relative = "パスは絶対パスで指定してください";
    const std::string empty = "パスが空です";
    const std::string with_nul = "パスや名前に NUL 文字は使えません";
    // An empty path has a text of its own, apart from the one for relative paths. "~/work" counts
    // as relative, so the tilde is not expanded. NUL is refused in names, stems and extensions as
    // well as in paths, since a system call would stop reading there and act on a shorter name.
    const std::vector<std::tuple<std::string, json, std::string>> cases{
        {"trash_path", {{"path", "."}}, relative},
        {"trash_path", {{"path", ""}}, empty},
        {"trash_path", {{"path", "work"}}, relative},
        {"read_text_file", {{"path", "work/a.md"}}, relative},
        {"write_text_file", {{"path", "n.md"}, {"contents", "x"}}, relative},
        {"write_text_file", {{"path", work + "/nul.md" + nul + ".txt"}, {"contents", "x"}}, with_nul},
        {"create_file", {{"dir", work}, {"name", "plan" + nul + "x"}}, with_nul},
        {"create_file", {{"dir", "~/work"}, {"name", "plan"}}, relative},
        {"create_folder", {{"dir", work + nul}, {"name", "f"}}, with_nul},
        {"rename_path", {{"from", "a.md"}, {"name", "b"}}, relative},
        {"rename_path", {{"from", work}, {"name", "b" + nul}}, with_nul},
        {"save_image_file",
         {{"dir", work}, {"stem", "img" + nul}, {"ext", "png"}, {"dataBase64", "AAAA"}},
         with_nul},
        {"save_image_file",
         {{"dir", work}, {"stem", "img"}, {"ext", nul + "png"}, {"dataBase64", "AAAA"}},
         with_nul},
        {"save_image_file",
         {{"dir", "pictures"}, {"stem", "img"}, {"ext", "png"}, {"dataBase64", "AAAA"}},
         relative},
        {"read_dir_tree", {{"path", ""}, {"showAll", false}}, empty},
        {"search_dir", {{"dir", "."}, {"query", "x"}}, relative},
    };
    for (const auto& [name, args, error] : cases) {
        const auto prepared = prepare_command(name, args, context);
        // Built only when the assertion fails. The replace handler keeps dump from throwing on
        // text that is not valid UTF-8, which would hide the real failure.
        ASSERT_FALSE(prepared) << name << " " << args.dump(-1, ' ', false, json::error_handler_t::replace);
        EXPECT_EQ(prepared.error(), error) << name;
    }
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_FALSE(fs::exists("plan.md"));
    EXPECT_TRUE(trashed.empty());

    // The text of a document may hold any character, NUL included.
    const std::string text = "a" + nul + "b";
    ASSERT_TRUE(run("write_text_file", {{"path", work + "/t.md"}, {"contents", text}}));
    EXPECT_EQ(read_file(work + "/t.md"), text);
}

TEST_F(FileCommands, TheAppDataCommandsAnswerNullOrTheText) {
    EXPECT_EQ(run("load_session", json::object()).value(), json(nullptr));
    // The load alone has made the folder; nothing has been saved yet.
    EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "app.verdel.desktop"));
    EXPECT_EQ(run("save_session", {{"contents", "{\"version\":1}"}}).value(), json(nullptr));
    // The answer is the saved text as one JSON string, not the parsed object.
    EXPECT_EQ(run("load_session", json::object()).value(), json("{\"version\":1}"));
    EXPECT_EQ(run("save_settings_file", {{"contents", "{}"}}).value(), json(nullptr));
    EXPECT_EQ(run("load_settings_file", json::object()).value(), json("{}"));
    EXPECT_EQ(run("load_draft", json::object()).value(), json(nullptr));
    EXPECT_EQ(run("save_draft", {{"contents", ""}}).value(), json(nullptr));
    // An empty draft comes back as "", while a draft that was never saved gave null two steps
    // before. The two must stay apart.
    EXPECT_EQ(run("load_draft", json::object()).value(), json(""));
}

TEST_F(FileCommands, TheAppDataCommandsFailWithoutADataFolder) {
    // Taken away after the fixture has built the context, so the commands have to look at the
    // folder when they are used.
    context.folders.data_home.reset();
    EXPECT_EQ(run("load_settings_file", json::object()).error(), "unknown path");
    EXPECT_EQ(run("save_draft", {{"contents", "x"}}).error(), "unknown path");
}

// The steps build on each other: the second create needs plan.md still in place, the rename then
// takes it away, and the folder trashed at the end holds the image saved before. Most answers that
// name a result are full paths, but save_image_file gives the bare file name.
TEST_F(FileCommands, TheFileCommandsAnswerPathsAndNames) {
    const std::string work = dir / "work";
    fs::create_directory(work);
    EXPECT_EQ(run("create_file", {{"dir", work}, {"name", " plan "}}).value(), json(work + "/plan.md"));
    EXPECT_EQ(run("create_file", {{"dir", work}, {"name", "plan"}}).error(),
              "同名のファイルが既に存在します");
    EXPECT_EQ(run("create_folder", {{"dir", work}, {"name", "docs"}}).value(), json(work + "/docs"));
    EXPECT_EQ(run("rename_path", {{"from", work + "/plan.md"}, {"name", "idea"}}).value(),
              json(work + "/idea.md"));
    EXPECT_EQ(run("save_image_file",
                  {{"dir", work + "/docs"}, {"stem", "img"}, {"ext", "png"}, {"dataBase64", "AAAA"}})
                  .value(),
              json("img-1.png"));
    // Three symbols without "=" are refused by the decoder, and its text reaches the caller
    // unchanged.
    EXPECT_EQ(run("save_image_file",
                  {{"dir", work + "/docs"}, {"stem", "img"}, {"ext", "png"}, {"dataBase64", "AAA"}})
                  .error(),
              "Invalid padding");
    EXPECT_EQ(run("trash_path", {{"path", work + "/docs"}}).value(), json(nullptr));
    EXPECT_EQ(trashed, std::vector<std::string>{work + "/docs"});
    EXPECT_FALSE(fs::exists(work + "/docs"));
}

TEST_F(FileCommands, TheWalksRunOnAWorkerAndAnswerTheirRecords) {
    const std::string work = dir / "work";
    write_file(work + "/a.md", "x\n  Find me  \n");
    write_file(work + "/b.txt", "find me");
    fs::create_directory(work + "/sub");

    auto tree = prepare_command("read_dir_tree", {{"path", work}, {"showAll", true}}, context);
    ASSERT_TRUE(tree) << tree.error();
    EXPECT_EQ(tree->runs, Runs::on_worker);
    const json nodes = json::parse(tree->run().value());
    // "sub" comes first although it sorts after "a.md", so folders go before files. b.txt is
    // listed because showAll is true.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]["name"], "sub");
    EXPECT_EQ(nodes[0]["path"], work + "/sub");
    EXPECT_EQ(nodes[0]["is_dir"], true);
    EXPECT_EQ(nodes[0]["children"], json::array());
    EXPECT_EQ(nodes[1]["name"], "a.md");
    EXPECT_EQ(nodes[1]["is_dir"], false);
    // A file carries the key with null, an empty folder carries an empty array. The presence is
    // checked apart because reading an absent key of a const json is undefined.
    EXPECT_TRUE(nodes[1].contains("children"));
    EXPECT_EQ(nodes[1]["children"], json(nullptr));
    EXPECT_EQ(nodes[2]["name"], "b.txt");

    auto search = prepare_command("search_dir", {{"dir", work}, {"query", "FIND"}}, context);
    ASSERT_TRUE(search) << search.error();
    EXPECT_EQ(search->runs, Runs::on_worker);
    const json hits = json::parse(search->run().value());
    // "FIND" matches without regard to case. b.txt holds the same words but gives no hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["path"], work + "/a.md");
    EXPECT_EQ(hits[0]["name"], "a.md");
    // Checked by itself, since the comparison with 2 would also accept a signed or floating-point
    // number.
    EXPECT_TRUE(hits[0]["line"].is_number_unsigned());
    EXPECT_EQ(hits[0]["line"], 2);
    EXPECT_EQ(hits[0]["text"], "Find me");
    EXPECT_EQ(hits[0].size(), 4u);

    EXPECT_EQ(run("read_dir_tree", {{"path", work + "/missing"}, {"showAll", false}}).error(),
              os_error_text(ENOENT));
}

}  // namespace
