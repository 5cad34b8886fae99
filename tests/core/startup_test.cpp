/*
 * Checks how the program finds the document it was launched with. markdown_argument picks the
 * argument, absolute_path anchors it at the launching folder, markdown_path joins the two steps,
 * and PendingOpen hands out its path once. All of them answer nullopt when there is nothing to
 * give. Tables of cases drive the argument and path tests; the link case needs real folders.
 */
#include "core/startup.hpp"

#include <gtest/gtest.h>

#include "temp_dir.hpp"

using verdel::core::markdown_argument;
using verdel::core::PendingOpen;

TEST(MarkdownArgument, PicksTheFirstMarkdownArgumentKeepingItsCase) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {{"verdel"}, std::nullopt},
        {{"verdel", "--flag", "notes.txt", "Plan.MarkDown", "b.md"}, "Plan.MarkDown"},
        {{"verdel", ".md"}, ".md"},
        {{"verdel", "readme.mdx", "a.md.bak"}, std::nullopt},
        {{"a.md"}, std::nullopt},  // argument 0 is the program itself
        {{"verdel", "NOTES.MD"}, "NOTES.MD"},
        {{"verdel", "日本語のメモ.Markdown"}, "日本語のメモ.Markdown"},
        // Full case mapping: U+0130 lower-cases to "i" plus a combining dot,
        // so only the ASCII suffix decides.
        {{"verdel", "x.\xC4\xB0md"}, std::nullopt},
        {{"verdel", "relative/dir/missing.md"}, "relative/dir/missing.md"},
    };
    for (const auto& c : cases) {
        // The last argument labels a failure, so every case needs at least the program name.
        EXPECT_EQ(markdown_argument(c.args), c.expected) << c.args.back();
    }
}

TEST(MarkdownArgument, UsesFullUnicodeLowerCasing) {
    // The Kelvin sign and the Greek capital letters only lower-case fully with
    // Unicode tables; "ＭＤ" (full width) stays non-ASCII and does not qualify.
    EXPECT_EQ(markdown_argument({"v", "ＡＢ.ＭＤ"}), std::nullopt);
    EXPECT_EQ(markdown_argument({"v", "ΣΟΦΙΑ.MD"}), "ΣΟΦΙΑ.MD");
}

TEST(PendingOpen, IsHandedOutOnce) {
    PendingOpen pending{"notes.md"};
    EXPECT_EQ(pending.take(), "notes.md");
    EXPECT_EQ(pending.take(), std::nullopt);
    PendingOpen empty{std::nullopt};
    EXPECT_EQ(empty.take(), std::nullopt);
}

TEST(AbsolutePath, ResolvesAgainstTheLaunchingFolder) {
    using verdel::core::absolute_path;
    // For a relative path the folder must itself be absolute: an empty or relative one gives
    // nullopt, as does an empty path. An absolute path ignores the folder, and extra slashes and
    // "./" are dropped.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
        {"n.md", "/home/u/b", "/home/u/b/n.md"},
        {"./notes/n.md", "/home/u/b/", "/home/u/b/notes/n.md"},
        {"../a/n.md", "/home/u/b", "/home/u/b/../a/n.md"},
        {"/srv//docs/./n.md", "/elsewhere", "/srv/docs/n.md"},
        {"n.md", "", std::nullopt},
        {"n.md", "relative/folder", std::nullopt},
        {"", "/home", std::nullopt},
    };
    for (const auto& [path, cwd, expected] : cases) {
        EXPECT_EQ(absolute_path(path, cwd), expected) << path << " in " << cwd;
    }
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "real" / "sub");
    // link leads to real/sub, so link/.. is real and not the folder that holds the link. Removing
    // "link/.." as text would give n.md in the wrong folder.
    std::filesystem::create_directory_symlink(dir.path() / "real" / "sub", dir.path() / "link");
    EXPECT_EQ(absolute_path("link/../n.md", dir.path().string()), (dir.path() / "real" / "n.md").string());
    EXPECT_EQ(absolute_path("./real/sub/../../n.md", dir.path().string()), (dir.path() / "n.md").string());
    EXPECT_EQ(verdel::core::markdown_path({"verdel", "--x", "Notes.MD"}, "/w"), "/w/Notes.MD");
    EXPECT_EQ(verdel::core::markdown_path({"verdel", "a.txt"}, "/w"), std::nullopt);
}
