import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Text } from "@codemirror/state";
import type { TabMeta } from "../../ui/workspace/tabRecords";
import {
  buildSessionSnapshot,
  parseSession,
  restoreTabs,
  serializeSession,
  type DecodedFileReader,
} from "../../ui/workspace/session";
import { createSessionWriter } from "../../ui/workspace/sessionWriter";

const docOf = (text: string) => Text.of(text.split("\n"));
const tab = (fields: Partial<TabMeta> & Pick<TabMeta, "id">): TabMeta => ({
  path: null,
  title: "無題-1",
  dirty: false,
  eol: "lf",
  bom: false,
  ...fields,
});

describe("session snapshot", () => {
  const tabs = [
    tab({ id: "t1", path: "/d/clean.md", eol: "crlf", bom: true }),
    tab({ id: "t2", path: "/d/edited.md", dirty: true }),
    tab({ id: "t3", title: "無題-2" }),
    tab({ id: "t4", dirty: true, eol: "crlf" }),
  ];
  const texts: Record<string, string> = { t1: "clean\n", t2: "edited\n", t3: "", t4: "draft\n" };

  it("writes clean file tabs by path only and every other tab with its text, members in order", () => {
    const json = serializeSession(buildSessionSnapshot(tabs, (t) => texts[t.id], "t2", "/d", 1700000000000));
    expect(json).toBe(
      '{"v":1,"tabs":[' +
        '{"path":"/d/clean.md","dirty":false,"eol":"crlf","bom":true},' +
        '{"path":"/d/edited.md","dirty":true,"text":"edited\\n","eol":"lf","bom":false},' +
        '{"path":null,"dirty":false,"text":"","eol":"lf","bom":false},' +
        '{"path":null,"dirty":true,"text":"draft\\n","eol":"crlf","bom":false}' +
        '],"activeIndex":1,"folder":"/d","ts":1700000000000}',
    );
  });

  it("asks only for the texts it writes", () => {
    const asked: string[] = [];
    buildSessionSnapshot(tabs, (t) => (asked.push(t.id), texts[t.id]), "t1", null, 0);
    expect(asked).toEqual(["t2", "t3", "t4"]);
  });

  it("counts an unknown active tab as the first", () => {
    const session = buildSessionSnapshot(tabs, (t) => texts[t.id], "t9", null, 0);
    expect(session.activeIndex).toBe(0);
    expect(session.folder).toBeNull();
  });

  it("round-trips through restore", async () => {
    const json = serializeSession(buildSessionSnapshot(tabs, (t) => texts[t.id], "t4", null, 0));
    const files: DecodedFileReader = async (path) => ({ doc: docOf(`disk ${path}`), eol: "lf", bom: false });
    const restored = await restoreTabs(parseSession(json)!, files);
    expect(restored).toEqual({
      tabs: [
        { path: "/d/clean.md", dirty: false, text: docOf("disk /d/clean.md"), eol: "lf", bom: false },
        { path: "/d/edited.md", dirty: true, text: "edited\n", eol: "lf", bom: false },
        { path: null, dirty: false, text: "", eol: "lf", bom: false },
        { path: null, dirty: true, text: "draft\n", eol: "crlf", bom: false },
      ],
      activeIndex: 3,
      folder: null,
    });
  });
});

describe("what file tabs knew of their files", () => {
  const record = { stamp: "2049:77:12:1700000000000000000", mtime: 1700000000000, hash: 123456789 };
  const tabs = [
    tab({ id: "t1", path: "/d/clean.md" }),
    tab({ id: "t2", path: "/d/edited.md", dirty: true }),
    tab({ id: "t3", dirty: true }),
    tab({ id: "t4", path: "/d/gone.md", dirty: true }),
  ];
  const records: Record<string, object> = {
    t1: record,
    t2: record,
    t3: record,
    t4: { stamp: null, mtime: null, hash: 5 },
  };

  it("is written after the other members of file tabs only, and read back for tabs that carry their text", async () => {
    const session = buildSessionSnapshot(
      tabs,
      () => "text",
      "t1",
      null,
      0,
      (t) => records[t.id] as never,
    );
    expect(session.tabs.map((entry) => Object.keys(entry).at(-1))).toEqual(["disk", "disk", "bom", "disk"]);
    const files: DecodedFileReader = async () => ({
      doc: docOf("disk"),
      eol: "lf",
      bom: false,
      ...record,
      stamp: "new",
    });
    const restored = await restoreTabs(parseSession(serializeSession(session))!, files);
    expect(restored!.tabs.map((t) => t.disk)).toEqual([
      { ...record, stamp: "new" },
      record,
      undefined,
      { stamp: null, mtime: null, hash: 5 },
    ]);
  });

  it("is absent from older sessions, which restore as before", async () => {
    const older =
      '{"v":1,"tabs":[{"path":"/d/e.md","dirty":true,"text":"x","eol":"lf","bom":false}],"activeIndex":0,"folder":null,"ts":9}';
    const parsed = parseSession(older)!;
    expect(parsed.ts).toBe(9);
    const restored = await restoreTabs(parsed, async () => ({ doc: Text.empty, eol: "lf", bom: false }));
    expect(restored!.tabs).toEqual([{ path: "/d/e.md", dirty: true, text: "x", eol: "lf", bom: false }]);
  });
});

describe("stored sessions that are ignored", () => {
  it.each([
    ["nothing", null],
    ["undefined", undefined],
    ["empty text", ""],
    ["bad JSON", '{"v":1,"tabs":['],
    ["an array", "[1]"],
    ["a number", "1"],
    ["null", "null"],
    ["version 2", '{"v":2,"tabs":[{"path":null,"dirty":true,"text":"x"}]}'],
    ["version as text", '{"v":"1","tabs":[{"path":null,"dirty":true,"text":"x"}]}'],
    ["no version", '{"tabs":[{"path":null,"dirty":true,"text":"x"}]}'],
    ["tabs not an array", '{"v":1,"tabs":{"0":{"text":"x"}}}'],
    ["no tabs", '{"v":1}'],
    ["empty tabs", '{"v":1,"tabs":[]}'],
  ])("%s", (_, stored) => {
    expect(parseSession(stored)).toBeNull();
  });

  it("accepts a session whose only entries are unusable, which then restores nothing", async () => {
    const session = parseSession('{"v":1,"tabs":[1,"x",null,[]]}');
    expect(session).not.toBeNull();
    expect(await restoreTabs(session!, async () => ({ doc: Text.empty, eol: "lf", bom: false }))).toBeNull();
  });
});

describe("restoring", () => {
  const disk: Record<string, string> = { "/d/a.md": "A", "/d/c.md": "C", "/d/crlf.md": "CR" };
  const readFile: DecodedFileReader = async (path) => {
    if (!(path in disk)) throw "No such file or directory (os error 2)";
    return { doc: docOf(disk[path]), eol: path.includes("crlf") ? "crlf" : "lf", bom: path.includes("crlf") };
  };
  const restore = async (session: object) => restoreTabs(parseSession(JSON.stringify(session))!, readFile);
  const clean = (path: string) => ({ path, dirty: false, eol: "lf", bom: false });

  it("skips clean files that are gone, and counts the active index over restored tabs", async () => {
    const restored = await restore({
      v: 1,
      tabs: [clean("/d/gone.md"), clean("/d/a.md"), clean("/d/c.md")],
      activeIndex: 1,
    });
    expect(restored!.tabs.map((t) => t.path)).toEqual(["/d/a.md", "/d/c.md"]);
    expect(restored!.tabs[restored!.activeIndex].path).toBe("/d/c.md");
  });

  it("never binds a tab or the folder to a relative path", async () => {
    const restored = await restore({ v: 1, tabs: [clean("a.md"), clean("./d/a.md"), clean("/d/a.md")], folder: "d" });
    expect(restored!.tabs.map((t) => t.path)).toEqual(["/d/a.md"]);
    expect(restored!.folder).toBeNull();
  });

  it("returns nothing when every entry is skipped", async () => {
    expect(await restore({ v: 1, tabs: [clean("/d/gone.md"), clean("/d/also-gone.md")] })).toBeNull();
  });

  it("takes text, line ends and mark of a clean file from the disk, not from the entry", async () => {
    const restored = await restore({
      v: 1,
      tabs: [{ path: "/d/crlf.md", dirty: false, text: "stale", eol: "lf", bom: false }],
    });
    expect(restored!.tabs).toEqual([{ path: "/d/crlf.md", dirty: false, text: docOf("CR"), eol: "crlf", bom: true }]);
  });

  it("brings a dirty tab back with its own text and binding even when its file is gone", async () => {
    const restored = await restore({
      v: 1,
      tabs: [{ path: "/d/gone.md", dirty: true, text: "unsaved", eol: "crlf", bom: true }],
    });
    expect(restored!.tabs).toEqual([{ path: "/d/gone.md", dirty: true, text: "unsaved", eol: "crlf", bom: true }]);
  });

  it.each([
    [
      { path: null, dirty: true },
      { path: null, dirty: true, text: "", eol: "lf", bom: false },
    ],
    [
      { path: "", dirty: false, text: "x" },
      { path: null, dirty: false, text: "x", eol: "lf", bom: false },
    ],
    [
      { path: 7, dirty: "yes", text: 5, eol: "CRLF", bom: 1 },
      { path: null, dirty: false, text: "", eol: "lf", bom: false },
    ],
    [{ text: "only text" }, { path: null, dirty: false, text: "only text", eol: "lf", bom: false }],
    [
      { path: "notes/n.md", dirty: true, text: "kept" },
      { path: null, dirty: true, text: "kept", eol: "lf", bom: false },
    ],
  ])("reads the entry %j as %j", async (entry, expected) => {
    const restored = await restore({ v: 1, tabs: [entry] });
    expect(restored!.tabs).toEqual([expected]);
  });

  it.each([
    [undefined, 0],
    ["1", 0],
    [null, 0],
    [Number.NaN, 0],
    [-3, 0],
    [1, 1],
    [1.7, 1],
    [2, 2],
    [99, 2],
  ])("clamps activeIndex %j to %d", async (activeIndex, expected) => {
    const untitled = { path: null, dirty: true, text: "x" };
    const restored = await restore({ v: 1, tabs: [untitled, untitled, untitled], activeIndex });
    expect(restored!.activeIndex).toBe(expected);
  });

  it.each([
    ["/d", "/d"],
    ["", null],
    [null, null],
    [3, null],
  ])("takes folder %j as %j", async (folder, expected) => {
    const restored = await restore({ v: 1, tabs: [{ path: null, dirty: true, text: "x" }], folder });
    expect(restored!.folder).toBe(expected);
  });
});

describe("session writer", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function writer() {
    let snapshot = "start";
    const writes: string[] = [];
    const sessionWriter = createSessionWriter(
      () => snapshot,
      async (contents) => {
        writes.push(contents);
      },
    );
    return { sessionWriter, writes, setSnapshot: (text: string) => (snapshot = text) };
  }

  it("writes 800 ms after the last change, reading the state when it fires", async () => {
    const { sessionWriter, writes, setSnapshot } = writer();
    sessionWriter.release();
    sessionWriter.changed();
    vi.advanceTimersByTime(700);
    sessionWriter.changed();
    vi.advanceTimersByTime(799);
    expect(writes).toEqual([]);
    setSnapshot("later");
    vi.advanceTimersByTime(1);
    expect(writes).toEqual(["later"]);
  });

  it("holds every write until the restore attempt is over", async () => {
    const { sessionWriter, writes, setSnapshot } = writer();
    sessionWriter.changed();
    vi.advanceTimersByTime(5000);
    expect(writes).toEqual([]);
    setSnapshot("restored");
    sessionWriter.release();
    vi.advanceTimersByTime(800);
    expect(writes).toEqual(["restored"]);
  });

  it("makes the final write wait for the restore attempt, and no timer writes after it", async () => {
    const { sessionWriter, writes, setSnapshot } = writer();
    sessionWriter.changed();
    const final = sessionWriter.writeFinal();
    await vi.advanceTimersByTimeAsync(2000);
    expect(writes).toEqual([]);
    setSnapshot("after restore");
    sessionWriter.release();
    await final;
    expect(writes).toEqual(["after restore"]);
    sessionWriter.changed();
    await vi.advanceTimersByTimeAsync(2000);
    expect(writes).toEqual(["after restore"]);
  });

  it("ignores a failed write and tries again at the next change", async () => {
    const writes: string[] = [];
    let fail = true;
    const sessionWriter = createSessionWriter(
      () => "s",
      async (contents) => {
        if (fail) throw "disk full";
        writes.push(contents);
      },
    );
    sessionWriter.release();
    sessionWriter.changed();
    await vi.advanceTimersByTimeAsync(800);
    fail = false;
    sessionWriter.changed();
    await vi.advanceTimersByTimeAsync(800);
    expect(writes).toEqual(["s"]);
  });
});
