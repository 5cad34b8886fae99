/*
 * Checks the file operations directly against real folders, including the error texts a user would
 * read. Many tests give an input that breaks two rules at once, because the order of the checks is
 * part of the behaviour: it decides which text appears and what is already on disk when an
 * operation fails. Three rules return throughout: an existing name is not overwritten, system
 * failures come back as the system's own text, and names are trimmed where they are typed but kept
 * as given for images.
 */
#include "core/fs_ops.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "temp_dir.hpp"
#include "test_files.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;

namespace {

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    // The iterator gives entries in no set order, hence the sort. It compares bytes, so capitals
    // come before small letters.
    for (const auto& entry : fs::directory_iterator{dir}) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// ---- join_path -------------------------------------------------------------------

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(join_path("/w", "a.md"), "/w/a.md");
    EXPECT_EQ(join_path("/w/", "a.md"), "/w/a.md");
    EXPECT_EQ(join_path("/", "a.md"), "/a.md");
    // No separator is added to an empty folder, since "/a.md" would point to the root instead.
    EXPECT_EQ(join_path("", "a.md"), "a.md");
    EXPECT_EQ(join_path("/w", "sub/a.md"), "/w/sub/a.md");
}

// ---- create_file -------------------------------------------------------------------

TEST(CreateFile, TrimsTheNameAddsMdAndCreatesAnEmptyFile) {
    TempDir dir;
    const auto path = create_file(dir.path(), "  Ideas  ");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir / "Ideas.md");
    EXPECT_TRUE(fs::is_regular_file(*path));
    EXPECT_EQ(fs::file_size(*path), 0u);
}

TEST(CreateFile, TrimsEveryKindOfWhiteSpace) {
    TempDir dir;
    // Tab, line feed, no-break space, ideographic space, line separator.
    EXPECT_EQ(create_file(dir.path(), "\t\n\u00A0\u3000Memo\u2028 \u3000").value(), dir / "Memo.md");
}

TEST(CreateFile, KeepsMarkdownExtensionsInAnyLetterCase) {
    TempDir dir;
    EXPECT_EQ(create_file(dir.path(), "Plan.Markdown").value(), dir / "Plan.Markdown");
    EXPECT_EQ(create_file(dir.path(), "Notes.MD").value(), dir / "Notes.MD");
    // Another extension is kept and .md is added behind it; only .md and .markdown count as
    // already present.
    EXPECT_EQ(create_file(dir.path(), "todo.txt").value(), dir / "todo.txt.md");
    // Trimming comes before the look at the extension, otherwise the name would become "x.md .md".
    EXPECT_EQ(create_file(dir.path(), "x.md ").value(), dir / "x.md");
    EXPECT_EQ(create_file(dir.path(), "mdfile").value(), dir / "mdfile.md");
    EXPECT_EQ(names_in(dir.path()), (Names{"Notes.MD", "Plan.Markdown", "mdfile.md", "todo.txt.md", "x.md"}));
}

TEST(CreateFile, RefusesAnEmptyName) {
    TempDir dir;
    for (const char* name : {"", "   ", "\u3000\u3000", "\t\r\n"}) {
        const auto path = create_file(dir.path(), name);
        ASSERT_FALSE(path);
        EXPECT_EQ(path.error(), "ファイル名が空です");
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(CreateFile, RefusesAnExistingNameAndLeavesTheFile) {
    TempDir dir;
    write_file(dir.path() / "ideas.md", "kept");
    // The clash is found on the finished name, with .md added, not on the name as typed.
    const auto path = create_file(dir.path(), "ideas");
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), "同名のファイルが既に存在します");
    EXPECT_EQ(read_file(dir.path() / "ideas.md"), "kept");
}

TEST(CreateFile, AnExistingFolderOrDanglingLinkAlsoCountsAsExisting) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder.md");
    // A check that follows links would find nothing at link.md, and a plain create would then
    // write through the link and make "nowhere".
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "link.md");
    EXPECT_EQ(create_file(dir.path(), "folder").error(), "同名のファイルが既に存在します");
    EXPECT_EQ(create_file(dir.path(), "link").error(), "同名のファイルが既に存在します");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(CreateFile, NamesDifferingInCaseAreDifferentFilesOnLinux) {
    TempDir dir;
    write_file(dir.path() / "ideas.md", "");
    EXPECT_EQ(create_file(dir.path(), "IDEAS").value(), dir / "IDEAS.md");
}

TEST(CreateFile, AMissingFolderGivesTheSystemTextAfterTheNameChecks) {
    TempDir dir;
    const std::string missing = dir / "missing";
    // The folder is missing as well, but the empty name is reported first.
    EXPECT_EQ(create_file(missing, " ").error(), "ファイル名が空です");
    // The missing folder is not created, unlike in save_image_file.
    EXPECT_EQ(create_file(missing, "a").error(), os_error_text(ENOENT));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(CreateFile, ASeparatorInTheNameCreatesInsideAnExistingSubFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    // Unlike create_folder, this accepts a separator in the name, and the folder it names has to
    // exist.
    EXPECT_EQ(create_file(dir.path(), "sub/plan").value(), dir / "sub/plan.md");
    EXPECT_TRUE(fs::exists(dir.path() / "sub" / "plan.md"));
}

TEST(CreateFile, AFolderEndingInASeparatorGetsNoSecondOne) {
    TempDir dir;
    EXPECT_EQ(create_file(dir.path().string() + "/", "a").value(), dir / "a.md");
}

// ---- create_folder -----------------------------------------------------------------

TEST(CreateFolder, CreatesTheTrimmedName) {
    TempDir dir;
    const auto path = create_folder(dir.path(), "\u3000 Drafts \t");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir / "Drafts");
    EXPECT_TRUE(fs::is_directory(*path));
}

TEST(CreateFolder, ChecksInOrderEmptySeparatorExisting) {
    TempDir dir;
    fs::create_directory(dir.path() / "a");
    write_file(dir.path() / "notes", "");
    EXPECT_EQ(create_folder(dir.path(), " \u3000 ").error(), "フォルダ名が空です");
    EXPECT_EQ(create_folder(dir.path(), "a/b").error(), "フォルダ名に \\ や / は使えません");
    // Linux would allow a backslash in a name, yet it is refused like the slash.
    EXPECT_EQ(create_folder(dir.path(), "a\\b").error(), "フォルダ名に \\ や / は使えません");
    // The separator check comes before the existence check.
    EXPECT_EQ(create_folder(dir.path(), "a/").error(), "フォルダ名に \\ や / は使えません");
    EXPECT_EQ(create_folder(dir.path(), "a").error(), "同名のファイルまたはフォルダが既に存在します");
    // A file stands in the way of a folder too, and the name is trimmed before the comparison.
    EXPECT_EQ(create_folder(dir.path(), " notes ").error(), "同名のファイルまたはフォルダが既に存在します");
    EXPECT_EQ(names_in(dir.path()), (Names{"a", "notes"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "a"));
}

TEST(CreateFolder, AMissingParentIsNotCreated) {
    TempDir dir;
    const auto path = create_folder(dir / "missing", "new");
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), os_error_text(ENOENT));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// ---- rename_path -------------------------------------------------------------------

TEST(RenamePath, AFileKeepsItsExtensionWhenTheNameHasNoDot) {
    TempDir dir;
    write_file(dir.path() / "old.md", "text");
    // The name is trimmed to "new", has no dot, and so takes over ".md" from the old name.
    const auto path = rename_path(dir / "old.md", " new ");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir / "new.md");
    EXPECT_EQ(read_file(*path), "text");
    EXPECT_EQ(names_in(dir.path()), (Names{"new.md"}));
}

TEST(RenamePath, ANameWithADotIsTakenAsTyped) {
    TempDir dir;
    write_file(dir.path() / "old.md", "");
    write_file(dir.path() / "b.md", "");
    EXPECT_EQ(rename_path(dir / "old.md", "new.txt").value(), dir / "new.txt");
    // A dot at the very end is enough to count as typed in full, so "v1." does not become
    // "v1..md".
    EXPECT_EQ(rename_path(dir / "b.md", "v1.").value(), dir / "v1.");
}

TEST(RenamePath, TheExtensionIsTheTextAfterTheLastDot) {
    TempDir dir;
    write_file(dir.path() / "archive.tar.GZ", "");
    write_file(dir.path() / ".hidden", "");
    write_file(dir.path() / "README", "");
    // Only ".GZ" is carried over, in its own letter case; ".tar" is lost.
    EXPECT_EQ(rename_path(dir / "archive.tar.GZ", "backup").value(), dir / "backup.GZ");
    // The dot at the start of a hidden file's name does not begin an extension, so "shown" gets
    // none.
    EXPECT_EQ(rename_path(dir / ".hidden", "shown").value(), dir / "shown");
    EXPECT_EQ(rename_path(dir / "README", "LICENSE").value(), dir / "LICENSE");
}

TEST(RenamePath, AFolderGetsNoExtension) {
    TempDir dir;
    write_file(dir.path() / "docs.v2" / "a.md", "x");
    // ".v2" looks like an extension but belongs to a folder, so the new name is plain "notes".
    EXPECT_EQ(rename_path(dir / "docs.v2", "notes").value(), dir / "notes");
    EXPECT_EQ(read_file(dir.path() / "notes" / "a.md"), "x");
    // A separator at the end of the folder's path is not a component.
    EXPECT_EQ(rename_path(dir.path().string() + "/notes/", "papers").value(), dir / "papers");
    EXPECT_TRUE(fs::is_directory(dir.path() / "papers"));
}

TEST(RenamePath, RenamingToTheSameNameFails) {
    TempDir dir;
    write_file(dir.path() / "a.md", "kept");
    // "a" becomes "a.md", which is the source itself, and that counts as a name already taken.
    EXPECT_EQ(rename_path(dir / "a.md", "a").error(), "同名が既に存在します");
    EXPECT_EQ(rename_path(dir / "a.md", "a.md").error(), "同名が既に存在します");
    EXPECT_EQ(read_file(dir.path() / "a.md"), "kept");
}

TEST(RenamePath, AnExistingTargetIsNeverReplaced) {
    TempDir dir;
    write_file(dir.path() / "a.md", "a");
    write_file(dir.path() / "b.md", "b");
    // The system's rename would silently replace b.md, so the target has to be checked for; both
    // files must keep their contents.
    EXPECT_EQ(rename_path(dir / "a.md", "b").error(), "同名が既に存在します");
    EXPECT_EQ(read_file(dir.path() / "a.md"), "a");
    EXPECT_EQ(read_file(dir.path() / "b.md"), "b");
}

TEST(RenamePath, ADifferentLetterCaseIsAnotherNameOnLinux) {
    TempDir dir;
    write_file(dir.path() / "a.md", "");
    EXPECT_EQ(rename_path(dir / "a.md", "A").value(), dir / "A.md");
}

TEST(RenamePath, ChecksInOrderEmptyNameParentExisting) {
    TempDir dir;
    // Both the name and the path are bad here, and the name is reported.
    EXPECT_EQ(rename_path("/", "  ").error(), "名前が空です");
    EXPECT_EQ(rename_path("/", "x").error(), "親フォルダを取得できません");
    EXPECT_EQ(rename_path("", "x").error(), "親フォルダを取得できません");
    // Repeated slashes still mean the root, which has no parent to rename within.
    EXPECT_EQ(rename_path("//", "x").error(), "親フォルダを取得できません");
}

TEST(RenamePath, AMissingSourceGivesTheSystemText) {
    TempDir dir;
    EXPECT_EQ(rename_path(dir / "missing.md", "new").error(), os_error_text(ENOENT));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(RenamePath, ASeparatorInTheNameMovesIntoAnExistingSubFolder) {
    TempDir dir;
    write_file(dir.path() / "a.md", "");
    fs::create_directory(dir.path() / "sub");
    // "sub/b" has no dot, so the extension is kept.
    EXPECT_EQ(rename_path(dir / "a.md", "sub/b").value(), dir / "sub/b.md");
    EXPECT_TRUE(fs::exists(dir.path() / "sub" / "b.md"));
}

// ---- trash_path --------------------------------------------------------------------

TEST(TrashPath, HandsThePathToTheTrashAndPassesItsAnswerOn) {
    TempDir dir;
    fs::create_directory(dir.path() / "trash");
    write_file(dir.path() / "a.md", "x");
    std::vector<std::string> seen;
    // Stands in for the host's trash by moving the file aside, and notes each path it is given so
    // that the calls can be counted.
    const auto trash = [&](const std::string& path) -> Result<void> {
        seen.push_back(path);
        std::error_code ec;
        fs::rename(path, dir.path() / "trash" / fs::path{path}.filename(), ec);
        if (ec) return Error{"trash refused: " + ec.message()};
        return {};
    };
    EXPECT_TRUE(trash_path(trash, dir / "a.md"));
    EXPECT_TRUE(fs::exists(dir.path() / "trash" / "a.md"));
    // a.md is already gone, so the move fails. The trash is asked all the same and its text comes
    // back word for word: trash_path neither looks for the file first nor rewrites the error.
    const auto again = trash_path(trash, dir / "a.md");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "trash refused: No such file or directory");
    EXPECT_EQ(seen, (std::vector<std::string>{dir / "a.md", dir / "a.md"}));
}

TEST(TrashPath, WithoutATrashItFails) { EXPECT_FALSE(trash_path({}, "/tmp/x")); }

// ---- save_image_file ---------------------------------------------------------------

TEST(SaveImageFile, TakesTheFirstFreeNumber) {
    TempDir dir;
    write_file(dir.path() / "img-1.png", "1");
    write_file(dir.path() / "img-2.png", "2");
    const auto name = save_image_file(dir.path(), "img", "png", "iVBORw0KGgo=");
    ASSERT_TRUE(name) << name.error();
    EXPECT_EQ(*name, "img-3.png");
    // The 11 symbols and one "=" decode to these 8 bytes, which are compared in binary form, line
    // endings included.
    EXPECT_EQ(read_file(dir.path() / "img-3.png"), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(read_file(dir.path() / "img-1.png"), "1");
}

TEST(SaveImageFile, NumbersFromOneAndNeverUsesTheBareStem) {
    TempDir dir;
    write_file(dir.path() / "img-2.png", "2");
    write_file(dir.path() / "img.png", "bare");
    EXPECT_EQ(save_image_file(dir.path(), "img", "png", "AAEC").value(), "img-1.png");
    // Number 1 was taken by the call before and 2 was there from the start, so the search goes on
    // to 3. The bare img.png plays no part in it.
    EXPECT_EQ(save_image_file(dir.path(), "img", "png", "AAEC").value(), "img-3.png");
    // AAEC decodes to the bytes 0, 1, 2. The explicit length is needed because the first of them
    // is NUL.
    EXPECT_EQ(read_file(dir.path() / "img-1.png"), std::string("\0\1\2", 3));
}

TEST(SaveImageFile, AnythingInTheWayCountsAsTaken) {
    TempDir dir;
    fs::create_directory(dir.path() / "a-1.gif");
    // As with create_file, a dangling link takes up its number, and nothing may be written through
    // it to "nowhere".
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "a-2.gif");
    EXPECT_EQ(save_image_file(dir.path(), "a", "gif", "R0lG").value(), "a-3.gif");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(SaveImageFile, UsesStemAndExtensionUnchanged) {
    TempDir dir;
    // Neither the space in the stem nor the capitals of the extension are touched, and empty data
    // is accepted and gives an empty file.
    EXPECT_EQ(save_image_file(dir.path(), "My Note", "JPEG", "").value(), "My Note-1.JPEG");
    EXPECT_EQ(fs::file_size(dir.path() / "My Note-1.JPEG"), 0u);
}

TEST(SaveImageFile, CreatesAMissingFolderWithItsParents) {
    TempDir dir;
    // Neither "assets" nor "images" exists yet; both levels are created on the way.
    const std::string target = dir / "assets/images";
    EXPECT_EQ(save_image_file(target, "img", "png", "AAEC").value(), "img-1.png");
    EXPECT_TRUE(fs::exists(dir.path() / "assets" / "images" / "img-1.png"));
}

TEST(SaveImageFile, RefusesBase64WithoutPaddingAfterCreatingTheFolder) {
    TempDir dir;
    const std::string target = dir / "assets";
    // The folder is made before the data is decoded, so bad data leaves an empty folder behind but
    // no file.
    const auto name = save_image_file(target, "img", "png", "AAE");
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error(), "Invalid padding");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
}

TEST(SaveImageFile, AFolderThatCannotBeMadeFailsBeforeTheData) {
    TempDir dir;
    write_file(dir.path() / "file", "");
    // The data is bad as well, but "sub" cannot be made below a regular file, and that failure
    // comes first.
    const auto name = save_image_file(dir / "file/sub", "img", "png", "not base64");
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error(), os_error_text(ENOTDIR));
}

}  // namespace

// The search for a number has an upper limit, so a folder where each try is taken ends in an error
// instead of an endless loop.
TEST(SaveImageFile, StopsWhenNoNumberIsFree) {
    TempDir dir;
    // A NUL ends the name at the system call, so every number names the same
    // file "shot": the first call creates it, the second finds all taken.
    const std::string stem{"shot\0x", 6};
    EXPECT_TRUE(save_image_file(dir.path(), stem, "png", "AAEC"));
    EXPECT_EQ(save_image_file(dir.path(), stem, "png", "AAEC").error(),
              "空いているファイル名が見つかりません");
}
