import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { imageLinkTarget, linkDestination, movedPath, recentAfterRename } from "../../ui/workspace/entryPaths";
import { drawings } from "../../ui/workspace/fileIcons/drawings";
import { extensionIcons, fullNameIcons, iconKeyFor } from "../../ui/workspace/fileIcons/iconKeys";
import { createFolderSearch, searchDelayMs, type SearchHit } from "../../ui/workspace/folderSearch";
import { fileKind } from "../../ui/workspace/sidebar/fileKind";
import { matchRuns } from "../../ui/workspace/sidebar/highlightMatches";
import { groupHits, hitCountText } from "../../ui/workspace/sidebar/hitGroups";
import { draggedWidth, widthOnRelease } from "../../ui/workspace/sidebar/sidebarWidth";

describe("file-type icons", () => {
  it.each([
    ["README.md", "readme"],
    ["Readme", "readme"],
    ["/home/u/notes/readme.MD", "readme"],
    [".gitignore", "git"],
    [".env", "env"],
    ["Cargo.toml", "toml"],
    ["vite.config.ts", "build"],
    ["other.config.ts", "typescript"],
    ["notes.md", "markdown"],
    ["Notes.MARKDOWN", "markdown"],
    ["photo.ico", "image"],
    ["drawing.svg", "svg"],
    ["notes.text", "file"],
    ["archive.tar.gz", "archive"],
    ["Makefile", "file"],
    ["trailing.", "file"],
    ["C:\\work\\main.rs", "rust"],
    ["/a.b/noext", "file"],
  ])("%s takes the %s drawing", (name, key) => {
    expect(iconKeyFor(name)).toBe(key);
  });

  it("has a drawing for every key the tables name, and 67 in all", () => {
    expect(extensionIcons.size).toBe(95);
    expect(fullNameIcons.size).toBe(12);
    const named = new Set([...extensionIcons.values(), ...fullNameIcons.values(), "file", "folder", "folder-open"]);
    for (const key of named) expect(drawings[key], key).toBeDefined();
    expect(Object.keys(drawings).sort()).toEqual([...named].sort());
    expect(named.size).toBe(67);
  });
});

describe("file kinds", () => {
  it.each([
    ["a.md", "md"],
    ["A.Markdown", "md"],
    ["b.JPEG", "image"],
    ["c.svg", "image"],
    ["photo.ico", "other"],
    ["md", "other"],
    ["x.mdx", "other"],
  ])("%s is %s", (name, kind) => {
    expect(fileKind(name)).toBe(kind);
  });
});

describe("highlighted matches", () => {
  const marked = (text: string, query: string) =>
    matchRuns(text, query)
      .map((run) => (run.marked ? `[${run.text}]` : run.text))
      .join("");

  it.each([
    ["Hello hello HELLO", "hello", "[Hello] [hello] [HELLO]"],
    ["aaaa", "aa", "[aa][aa]"],
    ["aaa", "aa", "[aa]a"],
    ["no match here", "xyz", "no match here"],
    ["keep Case", "  case ", "keep [Case]"],
    ["anything", "   ", "anything"],
    ["", "a", ""],
    ["İstanbul istanbul", "stan", "İ[stan]bul i[stan]bul"],
    ["DİŞ diş", "diş", "DİŞ [diş]"],
    ["😀 Smile", "smile", "😀 [Smile]"],
  ])("%j with %j reads %j", (text, query, expected) => {
    expect(marked(text, query)).toBe(expected);
  });
});

describe("search results", () => {
  const hit = (path: string, line: number): SearchHit => ({
    path,
    name: path.slice(path.lastIndexOf("/") + 1),
    line,
    text: "",
  });

  it("groups consecutive hits of one file, in the order received", () => {
    const groups = groupHits([hit("/a.md", 1), hit("/a.md", 4), hit("/b.md", 2), hit("/a.md", 9)]);
    expect(groups.map((group) => [group.name, group.hits.map((h) => h.line)])).toEqual([
      ["a.md", [1, 4]],
      ["b.md", [2]],
      ["a.md", [9]],
    ]);
  });

  it("marks a count that reached the host's limit", () => {
    expect([999, 1000, 1200].map(hitCountText)).toEqual(["999", "1000+", "1200+"]);
  });
});

describe("sidebar width", () => {
  it("holds a drag between 60 and 600 px", () => {
    expect([draggedWidth(240, -500), draggedWidth(240, 60), draggedWidth(240, 900)]).toEqual([60, 300, 600]);
  });

  it.each([
    [100, { sidebarVisible: false, sidebarWidth: 240 }],
    [119, { sidebarVisible: false, sidebarWidth: 240 }],
    [120, { sidebarVisible: true, sidebarWidth: 150 }],
    [149, { sidebarVisible: true, sidebarWidth: 150 }],
    [320, { sidebarVisible: true, sidebarWidth: 320 }],
  ])("a release at %i px stores %j", (width, settings) => {
    expect(widthOnRelease(width)).toEqual(settings);
  });
});

describe("paths after a rename", () => {
  it.each([
    ["/w/a.md", "/w/b.md", "/w/a.md", false, "/w/b.md"],
    ["/w/a.md", "/w/b.md", "/w/a.md.bak", false, null],
    ["/w/docs", "/w/notes", "/w/docs/x/y.md", true, "/w/notes/x/y.md"],
    ["/w/docs", "/w/notes", "/w/docs", true, "/w/notes"],
    ["/w/docs", "/w/notes", "/w/docs2/y.md", true, null],
    ["/w/docs", "/w/notes", "/w/Docs/y.md", true, null],
  ])("renaming %s to %s moves %s (folder %s) to %s", (from, to, path, isFolder, moved) => {
    expect(movedPath(from, to, path, isFolder)).toBe(moved);
  });

  it("rewrites the recent files and drops the duplicates it makes, keeping the first", () => {
    const list = ["/w/docs/a.md", "/w/notes/a.md", "/w/docs/b.md", "/x.md"];
    expect(recentAfterRename(list, "/w/docs", "/w/notes", true)).toEqual(["/w/notes/a.md", "/w/notes/b.md", "/x.md"]);
  });
});

describe("image link targets", () => {
  it.each([
    ["/w", "/w/img/icon.png", "img/icon.png"],
    ["/w/posts", "/w/img/icon.png", "../img/icon.png"],
    ["/w/a/b", "/w/img/x y.png", "../../img/x y.png"],
    ["/w/img", "/w/img/icon.png", "icon.png"],
    ["/w/Posts", "/w/posts/p.png", "../posts/p.png"],
    ["/home/u/notes", "/mnt/usb/p.png", "/mnt/usb/p.png"],
    [null, "/w/img/icon.png", "icon.png"],
    ["", "/w/img/icon.png", "icon.png"],
  ])("from %j, %s is linked as %s", (base, image, target) => {
    expect(imageLinkTarget(base, image)).toBe(target);
  });
});

describe("link destinations", () => {
  it.each([
    ["img/icon.png", "img/icon.png"],
    ["../img/x y.png", "<../img/x y.png>"],
    ["shot (2).png", "<shot (2).png>"],
    ["a<b>.png", "<a\\<b\\>.png>"],
    ["写真.png", "写真.png"],
  ])("%s is written %s", (target, written) => {
    expect(linkDestination(target)).toBe(written);
  });

  it("is read back as the same target by the Markdown renderer", async () => {
    const { default: MarkdownIt } = await import("markdown-it");
    const md = new MarkdownIt();
    for (const target of ["img/x y.png", "shot (2).png", "a(b.png"]) {
      const html = md.renderInline(`![](${linkDestination(target)})`);
      expect(html).toBe(`<img src="${encodeURI(target)}" alt="">`);
    }
  });
});

describe("folder search", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  function harness() {
    const calls: { dir: string; query: string; answer: (hits: SearchHit[]) => void; fail: (e: unknown) => void }[] = [];
    let view = { results: [] as readonly SearchHit[], searching: false, failed: false };
    const search = createFolderSearch(
      (dir, query) => new Promise((answer, fail) => calls.push({ dir, query, answer, fail })),
      (change) => (view = { ...view, ...change }),
    );
    return { calls, search, view: () => view };
  }
  const hits = (query: string): SearchHit[] => [{ path: `/w/${query}.md`, name: `${query}.md`, line: 1, text: query }];

  it("sends one search for what was typed within the delay", async () => {
    const { calls, search, view } = harness();
    search.changed("/w", "a");
    expect(view().searching).toBe(true);
    await vi.advanceTimersByTimeAsync(searchDelayMs - 10);
    search.changed("/w", "ab");
    await vi.advanceTimersByTimeAsync(searchDelayMs - 1);
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls.map((call) => [call.dir, call.query])).toEqual([["/w", "ab"]]);
    calls[0].answer(hits("ab"));
    await vi.advanceTimersByTimeAsync(0);
    expect(view()).toEqual({ results: hits("ab"), searching: false, failed: false });
  });

  it("sends nothing without a folder or for a blank query, and clears the results", async () => {
    const { calls, search, view } = harness();
    search.changed("/w", "a");
    await vi.advanceTimersByTimeAsync(searchDelayMs);
    calls[0].answer(hits("a"));
    await vi.advanceTimersByTimeAsync(0);
    search.changed("/w", "   ");
    search.changed(null, "a");
    await vi.advanceTimersByTimeAsync(searchDelayMs * 4);
    expect(calls).toHaveLength(1);
    expect(view()).toEqual({ results: [], searching: false, failed: false });
  });

  it("shows only the answer to the query in the box, whatever order the answers come in", async () => {
    const { calls, search, view } = harness();
    search.changed("/w", "a");
    await vi.advanceTimersByTimeAsync(searchDelayMs);
    search.changed("/w", "b");
    await vi.advanceTimersByTimeAsync(searchDelayMs);
    calls[1].answer(hits("b"));
    await vi.advanceTimersByTimeAsync(0);
    calls[0].answer(hits("a"));
    await vi.advanceTimersByTimeAsync(0);
    expect(view()).toEqual({ results: hits("b"), searching: false, failed: false });
  });

  it("keeps the earlier hits on show while a later search runs, and empties them on failure", async () => {
    const { calls, search, view } = harness();
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    search.changed("/w", "a");
    await vi.advanceTimersByTimeAsync(searchDelayMs);
    calls[0].answer(hits("a"));
    await vi.advanceTimersByTimeAsync(0);
    search.changed("/w", "ab");
    expect(view()).toEqual({ results: hits("a"), searching: true, failed: false });
    await vi.advanceTimersByTimeAsync(searchDelayMs);
    calls[1].fail("Permission denied (os error 13)");
    await vi.advanceTimersByTimeAsync(0);
    expect(view()).toEqual({ results: [], searching: false, failed: true });
  });
});
