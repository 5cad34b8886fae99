/*
 * Checks the folder walks: the tree of a folder, its JSON reply, the list of Markdown files and
 * the text search. The tests build small real folders, run a walk and mostly compare whole
 * records, so path, order and kind are checked together. The search follows the order of
 * collect_markdown_files, which some tests use to predict where hits come from. Expected values
 * are written out by hand, produced by a JSON library, or worked out by a plain second
 * implementation, as in the random test at the end.
 */
#include "core/walks.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "core/unicode.hpp"
#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;

namespace {

using Nodes = std::vector<TreeNode>;

// A file's children are nullopt, which differs from the empty list of an empty folder.
TreeNode file(const std::string& parent, const std::string& name) {
    return {name, parent + "/" + name, false, std::nullopt};
}

TreeNode folder(const std::string& parent, const std::string& name, Nodes children) {
    return {name, parent + "/" + name, true, std::move(children)};
}

std::vector<std::string> names(const Nodes& nodes) {
    std::vector<std::string> out;
    for (const auto& node : nodes) out.push_back(node.name);
    return out;
}

using Names = std::vector<std::string>;

// Cuts UTF-8 text after count characters, not bytes. Bytes of the form 10xxxxxx continue a
// character, so only the others are counted. For "日本" and 1, the first lead byte lowers count to
// 0, its two continuation bytes are copied, and the next lead byte stops the loop.
std::string first_characters(std::string_view text, std::size_t count) {
    std::string out;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && count-- == 0) break;
        out += c;
    }
    return out;
}

// The folder of the tree example: two Markdown files, a text file, an image,
// skipped folders, a folder with a Markdown file and an empty folder.
class TreeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(root.path() / "a.md", "");
        write_file(root.path() / "B.md", "");
        write_file(root.path() / "c.txt", "");
        write_file(root.path() / "img.PNG", "");
        write_file(root.path() / ".git" / "x.md", "");
        write_file(root.path() / "dist" / "x.md", "");
        write_file(root.path() / "Notes" / "x.md", "");
        fs::create_directory(root.path() / "Empty");
    }
    TempDir root;
    std::string dir = root.path().string();
};

TEST_F(TreeFixture, KeepsMarkdownImagesAndEmptyFoldersSorted) {
    const auto tree = read_tree(dir, false);
    ASSERT_TRUE(tree) << tree.error();
    // c.txt is of no kept kind, and .git and dist are skipped with their Markdown files. Folders
    // come first, then names without regard to case, so a.md stands before B.md.
    const Nodes expected{
        folder(dir, "Empty", {}), folder(dir, "Notes", {file(dir + "/Notes", "x.md")}),
        file(dir, "a.md"),        file(dir, "B.md"),
        file(dir, "img.PNG"),
    };
    EXPECT_EQ(*tree, expected);
}

TEST_F(TreeFixture, ShowAllAddsOtherFilesButNotSkippedFolders) {
    fs::create_directories(root.path() / "target");
    fs::create_directories(root.path() / "node_modules" / "m");
    fs::create_directories(root.path() / ".cache");
    const auto tree = read_tree(dir, true);
    ASSERT_TRUE(tree) << tree.error();
    const Nodes expected{
        folder(dir, "Empty", {}), folder(dir, "Notes", {file(dir + "/Notes", "x.md")}),
        file(dir, "a.md"),        file(dir, "B.md"),
        file(dir, "c.txt"),       file(dir, "img.PNG"),
    };
    EXPECT_EQ(*tree, expected);
}

TEST_F(TreeFixture, AnswersJsonWithMembersInOrderAndNullChildrenForFiles) {
    const auto json = nlohmann::ordered_json::parse(read_tree_json(dir, false).value());
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 5u);
    // ordered_json keeps members in the order they are added and compares them in that order, so
    // they must be added as the reply writes them: name, path, is_dir, children.
    nlohmann::ordered_json x = nlohmann::ordered_json::object();
    x["name"] = "x.md";
    x["path"] = dir + "/Notes/x.md";
    x["is_dir"] = false;
    x["children"] = nullptr;
    nlohmann::ordered_json notes = nlohmann::ordered_json::object();
    notes["name"] = "Notes";
    notes["path"] = dir + "/Notes";
    notes["is_dir"] = true;
    notes["children"] = nlohmann::ordered_json::array();
    notes["children"].push_back(x);
    EXPECT_EQ(json[1], notes);
    EXPECT_EQ(json[0]["children"], nlohmann::ordered_json::array());
}

// Builds a node's JSON from its record, calling itself for the children. A file keeps null, while
// a folder gets an array even when it is empty.
nlohmann::ordered_json as_json(const TreeNode& node) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["name"] = node.name;
    out["path"] = node.path;
    out["is_dir"] = node.is_dir;
    out["children"] = nullptr;
    if (node.children) {
        out["children"] = nlohmann::ordered_json::array();
        for (const TreeNode& child : *node.children) out["children"].push_back(as_json(child));
    }
    return out;
}

// The tree's reply is written during the walk, the hits' from their records;
// the page must get the very text a JSON library writes for the records.
TEST(ReplyText, IsTheTextAJsonLibraryWritesForTheRecords) {
    TempDir root;
    // The names after the first try the escaping rules: quotes and backslashes, control characters
    // with and without a short escape, DEL and U+2028, which are left as they are, and bytes that
    // are not UTF-8.
    const std::vector<std::string> names{
        "plain.md",           "quote\"back\\slash.md",      "tab\tnew\nline\rcr\bbs\fff.md",
        "ctl\x01\x1F\x7F.md", "été 漢字 🙂\u2028.md", "bad\xFF\xC3.md"};
    for (const std::string& name : names) {
        write_file(root.path() / name, "");
        write_file(root.path() / "Kept" / "Deeper" / name, "");
    }
    write_file(root.path() / "Docs" / "readme.txt", "");  // left out, after its walk
    write_file(root.path() / "Kept" / "Docs" / "readme.txt", "");
    fs::create_directories(root.path() / "Kept" / "Empty");
    for (const bool show_all : {false, true}) {
        nlohmann::ordered_json expected = nlohmann::ordered_json::array();
        const auto records = read_tree(root.path(), show_all).value();
        for (const TreeNode& node : records) expected.push_back(as_json(node));
        // Guards the comparison against an empty tree: the six names plus Kept make 7, and
        // show_all adds Docs for 8.
        ASSERT_EQ(expected.size(), names.size() + (show_all ? 2 : 1));
        EXPECT_EQ(read_tree_json(root.path(), show_all).value(), expected.dump());
    }
    EXPECT_EQ(read_tree_json(root.path() / "Kept" / "Empty", false).value(), "[]");
    EXPECT_EQ(read_tree_json(root.path() / "missing", false).error(), os_error_text(ENOENT));

    std::vector<SearchHit> hits;
    nlohmann::ordered_json expected_hits = nlohmann::ordered_json::array();
    // Stops before the last name, whose bytes are not UTF-8, because dump would throw on them; the
    // tree's records already hold replacement characters.
    for (std::uint32_t i = 0; i + 1 < names.size(); ++i) {
        // The line is above 2^31, so a signed 32-bit number would come out negative. The text
        // takes the same five names in reverse: i = 0 gives names[4].
        hits.push_back({"/r/" + names[i], names[i], 4'000'000'000u + i, names[names.size() - 2 - i]});
        nlohmann::ordered_json hit = nlohmann::ordered_json::object();
        hit["path"] = hits.back().path;
        hit["name"] = hits.back().name;
        hit["line"] = hits.back().line;
        hit["text"] = hits.back().text;
        expected_hits.push_back(hit);
    }
    EXPECT_EQ(hits_json(hits), expected_hits.dump());
    EXPECT_EQ(hits_json({}), "[]");
}

TEST(ReadTree, AFolderWithoutKeptFilesIsLeftOutUnlessShowAll) {
    TempDir root;
    write_file(root.path() / "Docs" / "readme.txt", "");
    fs::create_directories(root.path() / "Cached" / ".cache");
    write_file(root.path() / "Deep" / "a" / "b" / "c.txt", "");
    write_file(root.path() / "Found" / "a" / "b" / "c.md", "");
    const std::string dir = root.path();
    // A folder that holds something but nothing kept is left out, even when that something is only
    // a skipped folder, as in Cached. A folder that is truly empty stays, as the tree example
    // shows. The rule works upwards, so Deep goes with its inner folders.
    EXPECT_EQ(names(read_tree(dir, false).value()), (Names{"Found"}));
    EXPECT_EQ(names(read_tree(dir, true).value()), (Names{"Cached", "Deep", "Docs", "Found"}));
    EXPECT_EQ(read_tree(dir, true).value()[0].children, Nodes{});
    EXPECT_EQ(read_tree(dir, false).value(),
              (Nodes{folder(dir, "Found",
                            {folder(dir + "/Found", "a",
                                    {folder(dir + "/Found/a", "b", {file(dir + "/Found/a/b", "c.md")})})})}));
}

TEST(ReadTree, KeepsTheImageKindsInAnyLetterCase) {
    TempDir root;
    const Names kept{"a.MARKDOWN", "b.jpg", "c.JPEG", "d.gif",    "e.webp",
                     "f.svg",      "g.bmp", "h.png",  ".notes.md"};
    for (const auto& name : kept) write_file(root.path() / name, "");
    // Near misses that the plain tree must drop: Markdown-like endings, a name without a dot and
    // other formats. Showing all files adds exactly these five.
    for (const auto& name : {"i.tiff", "j.mdx", "k.md.bak", "md", "l.pdf"}) {
        write_file(root.path() / name, "");
    }
    Names expected = kept;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return to_lower(a) < to_lower(b); });
    EXPECT_EQ(names(read_tree(root.path(), false).value()), expected);
    EXPECT_EQ(read_tree(root.path(), true).value().size(), kept.size() + 5);
}

TEST(ReadTree, SortsFoldersFirstThenByLowerCaseName) {
    TempDir root;
    // Letters outside ASCII start with bytes from 0x80 up, so "éclair.md" and then "Ω.md" follow
    // the ASCII names. zz comes before a.md because it is a folder.
    for (const auto& name : {"Zeta.md", "alpha.md", "Beta.md", "ab.md", "a.md", "éclair.md", "Ω.md"}) {
        write_file(root.path() / name, "");
    }
    write_file(root.path() / "zz" / "x.md", "");
    write_file(root.path() / "Notes" / "x.md", "");
    write_file(root.path() / "Note" / "x.md", "");
    // Byte order of the lower-case forms: "." before letters, so "a.md"
    // comes before "ab.md", and a prefix before the longer name.
    EXPECT_EQ(names(read_tree(root.path(), false).value()),
              (Names{"Note", "Notes", "zz", "a.md", "ab.md", "alpha.md", "Beta.md", "Zeta.md", "éclair.md",
                     "Ω.md"}));
}

TEST(ReadTree, NamesEqualWithoutCaseKeepTheListingOrder) {
    TempDir root;
    for (const auto& name : {"note.md", "NOTE.md", "Note.md", "nOTE.md"}) write_file(root.path() / name, "");
    Names listed;
    // The four names are the same in lower case, so the sort must be stable: the expected order is
    // whatever the system lists, read here rather than assumed.
    for (const auto& entry : fs::directory_iterator{root.path()}) listed.push_back(entry.path().filename());
    EXPECT_EQ(names(read_tree(root.path(), false).value()), listed);
}

TEST(ReadTree, ALinkToAFolderIsNotEntered) {
    TempDir root;
    write_file(root.path() / "real" / "inside.md", "");
    fs::create_directory_symlink(root.path() / "real", root.path() / "Link.md");
    fs::create_directory_symlink(root.path() / "real", root.path() / "linked");
    // A link back to the top: a walk that followed it would go round in circles.
    fs::create_directory_symlink(root.path(), root.path() / "real" / "loop");
    const std::string dir = root.path();
    // A link to a folder is treated as a file, so its own name decides: Link.md is listed as
    // Markdown, while linked and loop appear only when all files are shown.
    EXPECT_EQ(read_tree(dir, false).value(),
              (Nodes{folder(dir, "real", {file(dir + "/real", "inside.md")}), file(dir, "Link.md")}));
    EXPECT_EQ(read_tree(dir, true).value(),
              (Nodes{folder(dir, "real", {file(dir + "/real", "inside.md"), file(dir + "/real", "loop")}),
                     file(dir, "Link.md"), file(dir, "linked")}));
}

TEST(ReadTree, TheRequestedFolderMayEndWithASeparator) {
    TempDir root;
    write_file(root.path() / "a.md", "");
    EXPECT_EQ(read_tree(root.path().string() + "/", false).value(), (Nodes{file(root.path(), "a.md")}));
}

TEST(ReadTree, AMissingFolderFailsWithTheSystemText) {
    TempDir root;
    EXPECT_EQ(read_tree(root / "missing", false).error(), os_error_text(ENOENT));
    write_file(root.path() / "file.md", "");
    EXPECT_EQ(read_tree(root / "file.md", true).error(), os_error_text(ENOTDIR));
}

TEST(ReadTree, NamesThatAreNotUtf8BecomeReplacementCharacters) {
    TempDir root;
    write_file(root.path() / "bad\xFF.md", "");
    const auto tree = read_tree(root.path(), false).value();
    ASSERT_EQ(tree.size(), 1u);
    // Name and path both carry U+FFFD in place of the byte, which keeps the reply valid JSON; the
    // parse below would reject a stray FF.
    EXPECT_EQ(tree[0].name, "bad\uFFFD.md");
    EXPECT_EQ(tree[0].path, root / "bad\uFFFD.md");
    EXPECT_EQ(nlohmann::json::parse(read_tree_json(root.path(), false).value())[0]["name"], "bad\uFFFD.md");
}

// ---- collect_markdown_files ---------------------------------------------------------

TEST(CollectMarkdownFiles, WalksDepthFirstInListingOrder) {
    TempDir root;
    write_file(root.path() / "a.md", "");
    write_file(root.path() / "b.MarkDown", "");
    write_file(root.path() / "c.txt", "");
    write_file(root.path() / ".notes.md", "");
    write_file(root.path() / "sub" / "x.md", "");
    write_file(root.path() / "sub" / "deeper" / "y.md", "");
    write_file(root.path() / "node_modules" / "z.md", "");
    write_file(root.path() / ".hidden" / "z.md", "");
    fs::create_directory_symlink(root.path() / "sub", root.path() / "link.md");

    // The expected order, worked out from the system's own listing.
    std::vector<std::string> expected;
    // A plain walk to compare with: it enters a folder as soon as it is listed, and treats links
    // to folders as files, so link.md is collected but not entered.
    std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
        for (const auto& entry : fs::directory_iterator{dir}) {
            const std::string name = entry.path().filename();
            if (entry.is_directory() && !entry.is_symlink()) {
                if (name != "node_modules" && name != ".hidden") walk(entry.path());
            } else if (name.ends_with(".md") || name.ends_with(".MarkDown")) {
                expected.push_back(entry.path());
            }
        }
    };
    walk(root.path());
    ASSERT_EQ(expected.size(), 6u);

    // The function appends, so what the list already held must stay in front.
    std::vector<std::string> files{"already there"};
    ASSERT_TRUE(collect_markdown_files(root.path(), files));
    expected.insert(expected.begin(), "already there");
    EXPECT_EQ(files, expected);
}

TEST(CollectMarkdownFiles, AMissingFolderFails) {
    TempDir root;
    std::vector<std::string> files;
    EXPECT_EQ(collect_markdown_files(root / "missing", files).error(), os_error_text(ENOENT));
}

// ---- a folder that cannot be read ----------------------------------------------------

// Runs `check` as a user without root's right to read every folder: in this
// process when it is not root, otherwise in a child process that gives up
// root first. `check` answers 0 when all is well.
void run_without_root(const std::function<int()>& check) {
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither goes on with the test nor removes the parent's
    // temporary folder.
    if (child == 0) {
        const uid_t nobody = 65534;
        // Group before user, as the right to change the group is lost with root. 77 lies outside
        // the values 0 to 3 that check answers, so it can mean that giving up root failed.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(77);
        ::_exit(check());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "running as root and unable to give root up";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: tree, 2: search, 3: both";
}

TEST(Walks, AFolderWithoutReadPermissionFailsBothWalks) {
    TempDir root;
    write_file(root.path() / "a.md", "plan");
    write_file(root.path() / "locked" / "b.md", "plan");
    // The folder belongs to the user who runs the tests, so others need the right to enter and
    // list it; only locked may be the cause of the failure.
    fs::permissions(root.path(), fs::perms::all);
    fs::permissions(root.path() / "locked", fs::perms::none);
    const std::string dir = root.path();
    run_without_root([&] {
        const auto tree = read_tree(dir, true);
        const auto hits = search_dir(dir, "plan");
        const std::string denied = os_error_text(EACCES);
        // Each walk has its own bit, so the exit status tells which one went wrong: 1 | 2 = 3
        // means both. A walk that succeeds is wrong too.
        const int tree_wrong = tree || tree.error() != denied ? 1 : 0;
        const int search_wrong = hits || hits.error() != denied ? 2 : 0;
        return tree_wrong | search_wrong;
    });
    // TempDir restores the rights of the top folder alone, so locked must be opened here before it
    // can be deleted.
    fs::permissions(root.path() / "locked", fs::perms::owner_all);
}

// ---- search_dir ----------------------------------------------------------------------

class Search : public ::testing::Test {
  protected:
    void put(const std::string& name, std::string_view text) { write_file(root.path() / name, text); }
    std::vector<SearchHit> search(const std::string& query) {
        auto hits = search_dir(dir, query);
        EXPECT_TRUE(hits) << hits.error();
        return hits ? *hits : std::vector<SearchHit>{};
    }
    SearchHit hit(const std::string& name, std::uint32_t line, const std::string& text) {
        const fs::path path = root.path() / name;
        return {path, path.filename(), line, text};
    }
    TempDir root;
    std::string dir = root.path().string();
};

TEST_F(Search, FindsTheTrimmedQueryInAnyLetterCase) {
    put("notes.md", "# Plan\nnothing here\n  the PLAN for today  \nplanet\n");
    put("other.markdown", "airplane");
    put("skip.txt", "plan");
    put("node_modules/x.md", "plan");
    // The query is trimmed of Unicode white space too, here the ideographic space U+3000. Without
    // that it would not match "# Plan".
    const auto hits = search("  Plan\u3000");
    const std::vector<SearchHit> expected{
        hit("notes.md", 1, "# Plan"),
        hit("notes.md", 3, "the PLAN for today"),
        hit("notes.md", 4, "planet"),
        hit("other.markdown", 1, "airplane"),
    };
    auto sorted = hits;
    // The order of files depends on the listing. Sorting by path alone and stably keeps each
    // file's hits in the order found, so the line order is still tested.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.path < b.path; });
    EXPECT_EQ(sorted, expected);
}

TEST_F(Search, AWhiteSpaceQueryAnswersNothingWithoutListing) {
    // A missing folder would give an error if it were listed, so success proves that the query is
    // looked at first.
    const auto hits = search_dir(root / "missing", " \t\u3000 ");
    ASSERT_TRUE(hits) << hits.error();
    EXPECT_TRUE(hits->empty());
}

TEST_F(Search, AListingFailureFailsTheSearch) {
    EXPECT_EQ(search_dir(root / "missing", "x").error(), os_error_text(ENOENT));
}

TEST_F(Search, CutsTheTextAfter200Characters) {
    // The match starts after 250 characters, so the cut text does not even contain it: the text is
    // the start of the line, not a window around the hit.
    put("long.md", std::string(250, 'x') + "needle" + std::string(244, 'y'));
    put(
        "wide.md", "\u3000" + std::string("needle") + [] {
            std::string s;
            for (int i = 0; i < 300; ++i) s += "日";
            return s;
        }());
    const auto hits = search("needle");
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& h : hits) {
        if (h.name == "long.md") {
            EXPECT_EQ(h.text, std::string(200, 'x'));
        } else {
            // Trimming comes before the cut, and the cut counts characters: 6 for needle and 194
            // of three bytes each make 200 characters in 588 bytes.
            std::string expected = "needle";
            for (int i = 0; i < 194; ++i) expected += "日";
            EXPECT_EQ(h.text, expected);
        }
    }
}

TEST_F(Search, DropsTheCarriageReturnOfALineEnd) {
    // Lines end at a line feed, so the carriage return inside the third line stays and does not
    // start a new one. The last abc has no line feed, and its carriage return goes when the text
    // is trimmed.
    put("crlf.md", "one\r\nabc\r\nx\rabc\r\n\r\nabc\r");
    EXPECT_EQ(search("abc"), (std::vector<SearchHit>{hit("crlf.md", 2, "abc"), hit("crlf.md", 3, "x\rabc"),
                                                     hit("crlf.md", 5, "abc")}));
}

TEST_F(Search, KeepsTheByteOrderMarkOnTheFirstLine) {
    put("bom.md", "\xEF\xBB\xBFplan\n");
    EXPECT_EQ(search("plan"), (std::vector<SearchHit>{hit("bom.md", 1, "\uFEFFplan")}));
}

TEST_F(Search, CountsLinesWithoutAnExtraLastOne) {
    put("a.md", "\n\nx plan\n\nplan");
    put("b.md", "plan\n");
    put("c.md", "");
    put("d.md", "\n\n\n");
    auto hits = search("plan");
    std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        return std::tie(a.path, a.line) < std::tie(b.path, b.line);
    });
    EXPECT_EQ(hits, (std::vector<SearchHit>{hit("a.md", 3, "x plan"), hit("a.md", 5, "plan"),
                                            hit("b.md", 1, "plan")}));
}

TEST_F(Search, GivesOneHitPerLine) {
    put("a.md", "plan plan PLAN\nplanplan");
    EXPECT_EQ(search("plan"),
              (std::vector<SearchHit>{hit("a.md", 1, "plan plan PLAN"), hit("a.md", 2, "planplan")}));
}

TEST_F(Search, SkipsFilesThatAreNotUtf8) {
    // "plan" in UTF-16 with its byte-order mark.
    put("utf16.md", std::string("\xFF\xFEp\0l\0a\0n\0\n\0", 12));
    put("latin1.md", "plan \xE9t\xE9\n");
    put("good.md", "plan\n");
    put("fine.md", "nothing\n\xFF\n");  // no hit, so never checked
    EXPECT_EQ(search("plan"), (std::vector<SearchHit>{hit("good.md", 1, "plan")}));
    // The UTF-16 file does contain these three bytes, so the answer is empty because the file is
    // refused, not because nothing matches.
    EXPECT_TRUE(search(std::string("l\0a", 3)).empty());
}

TEST_F(Search, LooksIntoDotFilesButNotDotFoldersOrLinkedFolders) {
    put(".notes.md", "plan");
    put(".hidden/a.md", "plan");
    put("real/b.md", "plan");
    // This link has a Markdown name, so the file walk lists it, but it leads to a folder and must
    // give no hit.
    fs::create_directory_symlink(root.path() / "real", root.path() / "linked.md");
    fs::create_directory_symlink(root.path() / "real", root.path() / "linked");
    auto hits = search("plan");
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(hits, (std::vector<SearchHit>{hit(".notes.md", 1, "plan"), hit("real/b.md", 1, "plan")}));
}

TEST_F(Search, StopsAtTheFirst1000Hits) {
    std::string text;
    for (int i = 1; i <= 700; ++i) text += "line " + std::to_string(i) + " MATCH\n";
    put("a.md", text);
    put("b.md", text);
    put("sub/c.md", text);
    std::vector<std::string> order;
    ASSERT_TRUE(collect_markdown_files(dir, order));
    const auto hits = search("match");
    ASSERT_EQ(hits.size(), 1000u);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const std::size_t file = i / 700;
        const auto line = static_cast<std::uint32_t>(i % 700 + 1);
        ASSERT_EQ(hits[i].path, order[file]) << i;
        ASSERT_EQ(hits[i].line, line) << i;
        ASSERT_EQ(hits[i].text, "line " + std::to_string(line) + " MATCH") << i;
    }
}

TEST_F(Search, UsesFullUnicodeLowerCasing) {
    put("greek.md", "ΣΟΦΙΑ\nΟΔΟΣ\n");
    // The Kelvin sign lower-cases to k, from three bytes to one, yet the hit must show the
    // original line.
    put("kelvin.md", "273 \u212AELVIN\n");  // Kelvin sign
    put("dotted.md", "\u0130STANBUL\nİ\n");
    put("accents.md", "CAFÉ\nStraße\n");
    EXPECT_EQ(search("σοφια"), (std::vector<SearchHit>{hit("greek.md", 1, "ΣΟΦΙΑ")}));
    EXPECT_EQ(search("ΟΔΟΣ"), (std::vector<SearchHit>{hit("greek.md", 2, "ΟΔΟΣ")}));  // final sigma
    EXPECT_EQ(search("Kelvin"), (std::vector<SearchHit>{hit("kelvin.md", 1, "273 \u212AELVIN")}));
    EXPECT_EQ(search("café"), (std::vector<SearchHit>{hit("accents.md", 1, "CAFÉ")}));
    // U+0130 lower-cases to "i" and a combining dot, so "istanbul" is not in
    // its lower-case form but "i" at the end of a query is.
    EXPECT_TRUE(search("istanbul").empty());
    EXPECT_EQ(search("\u0130stanbul"), (std::vector<SearchHit>{hit("dotted.md", 1, "\u0130STANBUL")}));
    auto dotted = search("i");
    std::erase_if(dotted, [](const SearchHit& h) { return h.name != "dotted.md"; });
    EXPECT_EQ(dotted,
              (std::vector<SearchHit>{hit("dotted.md", 1, "\u0130STANBUL"), hit("dotted.md", 2, "İ")}));
    // Lower-casing is not case folding.
    EXPECT_TRUE(search("STRASSE").empty());
}

TEST_F(Search, FindsTheQueryAtEveryPositionOfALine) {
    // One file per offset, 41 in all, with the line length fixed at 46, so the match sits at every
    // place from the start to the very end of the line.
    for (int offset = 0; offset <= 40; ++offset) {
        put("f" + std::to_string(offset) + ".md",
            "x\n" + std::string(static_cast<std::size_t>(offset), 'x') + "NeEdLe" +
                std::string(static_cast<std::size_t>(40 - offset), 'y') + "\nx");
    }
    for (const char* query : {"needle", "N", "ne", "eedl", "dle"}) {
        const auto hits = search(query);
        ASSERT_EQ(hits.size(), 41u) << query;
        for (const auto& h : hits) EXPECT_EQ(h.line, 2u) << query << " " << h.name;
    }
    EXPECT_TRUE(search("needlex").empty());
    // The file with offset 0 has no x before the needle on its line; the x of the line above is
    // cut off by the line feed and must not count.
    EXPECT_TRUE(search("xneedle").size() == 40u);
}

TEST_F(Search, AQueryWithALineFeedFindsNothing) {
    put("a.md", "a\nb\n");
    // Each line is matched by itself and holds no line feed, so the query cannot match although
    // the file contains it.
    EXPECT_TRUE(search("a\nb").empty());
}

// Compares the search with the plain reading of its rule on random texts
// made of characters whose lower-case forms are special.
TEST_F(Search, AgreesWithLowerCasingEveryLine) {
    const std::vector<std::string> pieces{"a",  "B",  "k",  "K", "i", "I",  "\u212A", "\u0130", "\u0307",
                                          "Σ",  "σ",  "ς",  "é", "É", "日", "ー",     " ",      "\u3000",
                                          "\r", "\n", "\n", "x", "Y", "-",  "ab",     "AB"};
    // A fixed seed gives the same texts and queries on every run, so a failure can be repeated.
    std::mt19937 random{12345};
    auto piece = [&] { return pieces[random() % pieces.size()]; };
    std::vector<std::pair<std::string, std::string>> files;
    for (int f = 0; f < 40; ++f) {
        std::string text;
        const int length = static_cast<int>(random() % 400);
        for (int i = 0; i < length; ++i) text += piece();
        files.emplace_back("f" + std::to_string(f) + ".md", text);
        put(files.back().first, text);
    }
    std::vector<std::string> order;
    ASSERT_TRUE(collect_markdown_files(dir, order));

    for (int q = 0; q < 300; ++q) {
        std::string query;
        const int length = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < length; ++i) query += piece();
        // Trimmed before lower-casing, and empty when the query was white space only, in which
        // case no file is read and no hit expected.
        const std::string wanted = to_lower(trim_white_space(query));
        std::vector<SearchHit> expected;
        if (!wanted.empty()) {
            for (const auto& path : order) {
                const std::string text = read_file(path);
                std::uint32_t number = 0;
                std::size_t start = 0;
                // The first condition leaves out an empty last line: for an "a" and a line feed,
                // start becomes 2, the size, after one line. The limit of 1000 runs across all
                // files.
                while (start < text.size() && expected.size() < 1000) {
                    std::size_t end = text.find('\n', start);
                    const bool last = end == std::string::npos;
                    if (last) end = text.size();
                    std::string_view line{text.data() + start, end - start};
                    // A carriage return belongs to the line end only when a line feed follows, so
                    // the last line keeps its own during the match.
                    if (!last && line.ends_with('\r')) line.remove_suffix(1);
                    ++number;
                    if (to_lower(line).find(wanted) != std::string::npos) {
                        // The match is made on the whole line; trimming and the cut to 200 apply
                        // just to the text that is shown.
                        expected.push_back({path, fs::path{path}.filename(), number,
                                            first_characters(trim_white_space(line), 200)});
                    }
                    start = end + 1;
                }
            }
        }
        ASSERT_EQ(search(query), expected) << "query: " << query;
    }
}

}  // namespace
