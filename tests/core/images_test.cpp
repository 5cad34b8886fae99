/*
 * Checks how a file name maps to an image type and how the read_image_file command answers with
 * that type and the file's bytes in base64. The name table is tried directly. The command goes
 * through run_command, so its arguments are checked, it runs and its JSON reply is parsed, against
 * real files, links and a pipe in a temporary folder. Each fixture test gets a new folder and
 * context.
 */
#include "core/images.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/commands.hpp"
#include "run_command.hpp"
#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;
using nlohmann::json;

namespace {

TEST(ImageMimeForName, KnowsTheImageExtensionsInAnyLetterCase) {
    // The last suffix of the last path part decides: /a.png/readme has none, and archive.png.gz
    // ends in gz.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"/a/shot.png", "image/png"}, {"/a/photo.JPG", "image/jpeg"},  {"/a/photo.jpeg", "image/jpeg"},
        {"anim.gif", "image/gif"},    {"x.webp", "image/webp"},        {"logo.Svg", "image/svg+xml"},
        {"old.bmp", "image/bmp"},     {"fav.ico", "image/x-icon"},     {"/a/notes.md", std::nullopt},
        {"/a/png", std::nullopt},     {"/a.png/readme", std::nullopt}, {"/a/archive.png.gz", std::nullopt},
    };
    for (const auto& [name, mime] : cases) EXPECT_EQ(image_mime_for_name(name), mime) << name;
}

class ReadImageFile : public ::testing::Test {
  protected:
    Result<json> run(const std::string& path) {
        return run_command("read_image_file", {{"path", path}}, context);
    }

    TempDir dir;
    PendingOpen pending{std::nullopt};
    HostContext context{pending, {}, {}};
};

TEST_F(ReadImageFile, AnswersTheTypeAndTheBytesOfARegularFileOrALinkToOne) {
    // The length 10 is given because the bytes hold a NUL, where a plain C string would end. Ten
    // bytes make 16 base64 characters, the last two of them padding.
    const std::string bytes{"\x89PNG\r\n\x1a\n\0\xff", 10};
    write_file(dir / "shot.PNG", bytes);
    fs::create_symlink(dir / "shot.PNG", dir / "link.png");
    for (const std::string name : {"shot.PNG", "link.png"}) {
        const auto answer = run(dir / name);
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(*answer, json({{"mime", "image/png"}, {"base64", "iVBORw0KGgoA/w=="}}));
    }
}

TEST_F(ReadImageFile, RefusesWhatIsNotARegularImageFile) {
    write_file(dir / "notes.md", "# x");
    fs::create_directory(dir / "folder.png");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    EXPECT_EQ(run(dir / "notes.md").error(), "画像ファイルではありません");
    EXPECT_EQ(run(dir / "folder.png").error(), "通常のファイルではありません");
    // A pipe would block the reader until someone wrote to it.
    EXPECT_EQ(run(dir / "pipe.png").error(), "通常のファイルではありません");
    EXPECT_EQ(run(dir / "missing.png").error(), "No such file or directory (os error 2)");
    EXPECT_EQ(prepare_command("read_image_file", json::object(), context).error(),
              "command read_image_file missing required key path");
}

}  // namespace
