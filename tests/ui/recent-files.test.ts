import { describe, expect, it } from "vitest";
import {
  loadRecentFiles,
  parseRecentFiles,
  storeRecentFiles,
  withoutRecent,
  withRecent,
} from "../../ui/workspace/recentFiles";
import { MemoryStorage } from "./memoryStorage";

const paths = (n: number) => Array.from({ length: n }, (_, i) => `/d/f${i}.md`);

describe("recent files", () => {
  it("puts an added path first without duplicating it", () => {
    expect(withRecent(["/a.md", "/b.md", "/c.md"], "/b.md")).toEqual(["/b.md", "/a.md", "/c.md"]);
    expect(withRecent([], "/a.md")).toEqual(["/a.md"]);
  });

  it("keeps at most ten, dropping the oldest", () => {
    const list = withRecent(paths(10), "/new.md");
    expect(list).toHaveLength(10);
    expect(list[0]).toBe("/new.md");
    expect(list).not.toContain("/d/f9.md");
  });

  it("compares paths as exact strings", () => {
    expect(withRecent(["/d/A.md", "/d/a.md/"], "/d/a.md")).toEqual(["/d/a.md", "/d/A.md", "/d/a.md/"]);
  });

  it("removes every occurrence", () => {
    expect(withoutRecent(["/a.md", "/b.md", "/a.md"], "/a.md")).toEqual(["/b.md"]);
  });

  it.each([
    [null, []],
    ["", []],
    ["not json", []],
    ['{"0":"/a.md"}', []],
    ['"/a.md"', []],
    ['["/a.md", 3, null, {"p":1}, "/b.md"]', ["/a.md", "/b.md"]],
    ['["/a.md", "/a.md", "/b.md"]', ["/a.md", "/b.md"]],
    ['["n.md", "/a.md", "./b.md", "", "C:\\\\d\\\\c.md", "docs/d.md"]', ["/a.md", "C:\\d\\c.md"]],
    [JSON.stringify(paths(12)), paths(10)],
  ])("loads %j as %j", (stored, expected) => {
    expect(parseRecentFiles(stored)).toEqual(expected);
  });

  it("rewrites the key after a change and removes it for an empty list", () => {
    const storage = new MemoryStorage();
    storeRecentFiles(storage, ["/a.md", "/b.md"]);
    expect(storage.items.get("recentFiles")).toBe('["/a.md","/b.md"]');
    expect(loadRecentFiles(storage)).toEqual(["/a.md", "/b.md"]);
    storeRecentFiles(storage, []);
    expect(storage.items.has("recentFiles")).toBe(false);
  });

  it("lives on when storage refuses", () => {
    const storage = new MemoryStorage();
    storage.failReads = true;
    storage.failWrites = true;
    expect(loadRecentFiles(storage)).toEqual([]);
    expect(() => storeRecentFiles(storage, ["/a.md"])).not.toThrow();
    expect(loadRecentFiles(null)).toEqual([]);
  });
});
