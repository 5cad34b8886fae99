import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setLocale, translate } from "../../ui/i18n";
import { autoSaveDelayMs } from "../../ui/workspace/autoSave";
import { recentFilesKey } from "../../ui/workspace/recentFiles";
import { sessionDelayMs } from "../../ui/workspace/sessionWriter";
import { createWorkspace, type Workspace } from "../../ui/workspace/workspace";
import { activeTab } from "../../ui/workspace/workspaceState";
import { FakeHost, fakeEditor, gate, typeText } from "./workspaceFakes";
import { MemoryStorage } from "./memoryStorage";

interface Launch {
  files?: Record<string, string>;
  autoSave?: boolean;
  /** Set up the host before the editor exists, i.e. before start-up reads anything. */
  prepare?(host: FakeHost): void;
}

let stops: (() => void)[] = [];

/** Lets every pending promise and due timer run; fake time moves on by `ms`. */
const settle = async (ms = 0) => {
  await vi.advanceTimersByTimeAsync(ms);
  await vi.advanceTimersByTimeAsync(0);
};

async function launch({ files = {}, autoSave = false, prepare }: Launch = {}) {
  const host = new FakeHost(files);
  prepare?.(host);
  const storage = new MemoryStorage();
  const settings = { get: () => ({ autoSave }), subscribe: () => () => undefined };
  const workspace = createWorkspace(settings, host, storage);
  stops.push(workspace.start());
  workspace.attachEditor(fakeEditor(() => workspace, "welcome"));
  await settle();
  return { host, workspace, storage };
}

const active = (workspace: Workspace) => activeTab(workspace.get())!;
const text = (workspace: Workspace) => workspace.get().docText.toString();
const paths = (workspace: Workspace) => workspace.get().tabs.map((tab) => tab.path);

beforeEach(() => {
  vi.useFakeTimers();
  setLocale("en");
});

afterEach(() => {
  for (const stop of stops) stop();
  stops = [];
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("tabs", () => {
  it("opens a file once: opening it again shows its tab with the unsaved text, not the disk's", async () => {
    const { workspace } = await launch({ files: { "/d/a.md": "alpha\n", "/d/b.md": "\uFEFFbeta\r\n" } });
    expect(await workspace.openPath("/d/a.md")).toBe(true);
    typeText(workspace, "mine");
    await workspace.openPath("/d/b.md");
    expect(active(workspace)).toMatchObject({ path: "/d/b.md", title: "b.md", dirty: false, eol: "crlf", bom: true });
    expect(text(workspace)).toBe("beta\n");

    await workspace.openPath("/d/a.md");
    await settle();
    expect(paths(workspace)).toEqual([null, "/d/a.md", "/d/b.md"]);
    expect(active(workspace)).toMatchObject({ path: "/d/a.md", dirty: true });
    expect(text(workspace)).toBe("alpha\nmine");

    workspace.cycleTab(1);
    expect(text(workspace)).toBe("beta\n");
    workspace.cycleTab(1);
    expect(text(workspace)).toBe("welcome");
  });

  it("reports a file that cannot be opened in an error box and opens no tab", async () => {
    const { host, workspace } = await launch();
    expect(await workspace.openPath("/d/gone.md")).toBe(false);
    expect(paths(workspace)).toEqual([null]);
    expect(host.boxes).toEqual([
      {
        message: `${translate("error.openFailed", { path: "/d/gone.md" })}\nNo such file or directory (os error 2): /d/gone.md`,
        options: { title: translate("fs.errorTitle"), kind: "error" },
      },
    ]);
  });

  it.each([
    ["cancel", "dialog.cancel", ["/d/a.md"], "alpha\n"],
    ["don't save", "dialog.dontSave", [], "alpha\n"],
    ["save", "dialog.save", [], "alpha\nmine"],
    ["a box that fails to show", new Error("no display"), ["/d/a.md"], "alpha\n"],
  ] as const)("closing a tab with unsaved text: %s", async (_case, answer, left, onDisk) => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "alpha\n" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "mine");
    const id = active(workspace).id;
    workspace.switchTab(workspace.get().tabs[0].id);
    host.boxAnswers.push(typeof answer === "string" ? translate(answer) : answer);
    if (typeof answer !== "string") vi.spyOn(console, "error").mockImplementation(() => undefined);

    await workspace.closeTab(id);
    await settle();
    expect(host.boxes[0]).toMatchObject({
      message: translate("dialog.closeUnsaved", { name: "a.md" }),
      options: {
        kind: "warning",
        buttons: [translate("dialog.cancel"), translate("dialog.dontSave"), translate("dialog.save")],
      },
    });
    expect(paths(workspace).filter((path) => path !== null)).toEqual(left);
    expect(host.files.get("/d/a.md")).toBe(onDisk);
  });

  it("keeps the tab when the save chosen on closing fails", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "alpha\n" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "mine");
    host.boxAnswers.push(translate("dialog.save"));
    host.writeFailure = "No space left on device (os error 28)";

    await workspace.closeTab(active(workspace).id);
    expect(paths(workspace)).toEqual([null, "/d/a.md"]);
    expect(active(workspace).dirty).toBe(true);
    expect(host.boxes[1]).toEqual({
      message: "No space left on device (os error 28)",
      options: { title: translate("error.saveFailed"), kind: "error" },
    });
  });

  it("closes an empty untitled tab without asking, and the last tab gives way to a fresh empty one", async () => {
    const { host, workspace } = await launch();
    workspace.newDocument();
    typeText(workspace, "x");
    workspace.view()!.dispatch({ changes: { from: 0, to: 1 } });
    expect(active(workspace).dirty).toBe(true);
    await workspace.closeTab(active(workspace).id);
    expect(workspace.get().tabs).toHaveLength(1);

    const last = active(workspace).id;
    await workspace.closeTab(last);
    expect(host.boxes).toEqual([]);
    expect(workspace.get().tabs).toHaveLength(1);
    expect(active(workspace)).toMatchObject({ path: null, dirty: false });
    expect(active(workspace).id).not.toBe(last);
    expect(text(workspace)).toBe("");
  });
});

describe("saving", () => {
  it("writes the text in the tab's line endings and byte-order mark; the tab and the window title turn clean", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "\uFEFFone\r\ntwo\r\n" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "three");
    expect(host.titles.at(-1)).toBe("●a.md - verdel");

    expect(await workspace.saveActive()).toBe(true);
    expect(host.files.get("/d/a.md")).toBe("\uFEFFone\r\ntwo\r\nthree");
    expect(active(workspace).dirty).toBe(false);
    expect(host.titles.at(-1)).toBe("a.md - verdel");
  });

  it("leaves a tab dirty when its text changed while the write was under way", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "first");
    const write = gate();
    host.writeGate = write.promise;
    const saving = workspace.saveActive();
    await settle();
    expect(workspace.get().saving).toBe(true);
    typeText(workspace, " second");
    write.open();
    expect(await saving).toBe(true);

    expect(host.files.get("/d/a.md")).toBe("first");
    expect(active(workspace).dirty).toBe(true);
    expect(workspace.get().saving).toBe(false);
    host.writeGate = null;
    await workspace.saveActive();
    expect(host.files.get("/d/a.md")).toBe("first second");
    expect(active(workspace).dirty).toBe(false);
  });

  it("shows a failed save with the host's text, keeps the tab dirty and marks it until a save succeeds", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "text");
    const id = active(workspace).id;
    host.writeFailure = "Permission denied (os error 13)";

    expect(await workspace.saveActive()).toBe(false);
    expect(host.boxes).toEqual([
      { message: "Permission denied (os error 13)", options: { title: translate("error.saveFailed"), kind: "error" } },
    ]);
    expect(active(workspace).dirty).toBe(true);
    expect(workspace.get().saveFailures).toEqual({ [id]: "Permission denied (os error 13)" });

    host.writeFailure = null;
    expect(await workspace.saveActive()).toBe(true);
    expect(workspace.get().saveFailures).toEqual({});
  });
});

describe("save as", () => {
  it("offers an untitled tab's heading as its name in the default folder and binds the tab to the file written", async () => {
    const { host, workspace } = await launch();
    workspace.newDocument();
    typeText(workspace, "# Plan\n");
    host.saveAnswers.push("/d/Plan");

    expect(await workspace.saveActive()).toBe(true);
    expect(host.saveDialogs[0]).toMatchObject({
      defaultPath: "/home/u/Documents/Plan.md",
      ending: { add: "md" },
      overwrite: { title: translate("fs.confirmTitle"), message: translate("dialog.replaceFile") },
    });
    expect(host.writes).toEqual([{ path: "/d/Plan.md", contents: "# Plan\n" }]);
    expect(active(workspace)).toMatchObject({ path: "/d/Plan.md", title: "Plan.md", dirty: false });
    expect(workspace.get().recentFiles).toEqual(["/d/Plan.md"]);
  });

  it.each([
    ["a cancelled dialog", null, null],
    ["a failed write", "/d/Plan.md", "Read-only file system (os error 30)"],
  ])("%s leaves the tab untitled and unsaved", async (_case, chosen, failure) => {
    const { host, workspace } = await launch();
    workspace.newDocument();
    typeText(workspace, "words");
    host.saveAnswers.push(chosen);
    host.writeFailure = failure;

    expect(await workspace.saveActiveAs()).toBe(false);
    expect(host.writes).toEqual([]);
    expect(active(workspace)).toMatchObject({ path: null, dirty: true });
    expect(host.boxes).toEqual(
      failure ? [{ message: failure, options: { title: translate("error.saveAsFailed"), kind: "error" } }] : [],
    );
  });

  it("asks before it drops another tab's unsaved text for the same file", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "alpha\n" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "theirs");
    workspace.newDocument();
    typeText(workspace, "mine");

    host.saveAnswers.push("/d/a.md");
    host.boxAnswers.push(translate("dialog.cancel"));
    expect(await workspace.saveActiveAs()).toBe(false);
    expect(host.boxes[0].message).toBe(translate("dialog.replaceOpenTab", { name: "a.md" }));
    expect(host.files.get("/d/a.md")).toBe("alpha\n");
    expect(paths(workspace)).toEqual([null, "/d/a.md", null]);

    host.saveAnswers.push("/d/a.md");
    host.boxAnswers.push(translate("dialog.replace"));
    expect(await workspace.saveActiveAs()).toBe(true);
    expect(host.files.get("/d/a.md")).toBe("mine");
    expect(paths(workspace)).toEqual([null, "/d/a.md"]);
    expect(active(workspace)).toMatchObject({ path: "/d/a.md", dirty: false });
  });
});

describe("auto-save", () => {
  it("writes a file tab once typing pauses, and never an untitled one", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "" }, autoSave: true });
    workspace.newDocument();
    typeText(workspace, "untitled words");
    await settle(autoSaveDelayMs * 3);
    expect(host.writes).toEqual([]);

    await workspace.openPath("/d/a.md");
    typeText(workspace, "a");
    await settle(autoSaveDelayMs - 200);
    typeText(workspace, "b");
    await settle(autoSaveDelayMs - 200);
    expect(host.writes).toEqual([]);
    await settle(200);
    expect(host.writes).toEqual([{ path: "/d/a.md", contents: "ab" }]);
    expect(active(workspace).dirty).toBe(false);
  });

  it("marks a failed auto-save without an error box", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "" }, autoSave: true });
    const console = vi.spyOn(globalThis.console, "error").mockImplementation(() => undefined);
    await workspace.openPath("/d/a.md");
    host.writeFailure = "Input/output error (os error 5)";
    typeText(workspace, "a");
    await settle(autoSaveDelayMs);

    expect(host.boxes).toEqual([]);
    expect(Object.values(workspace.get().saveFailures)).toEqual(["Input/output error (os error 5)"]);
    expect(active(workspace).dirty).toBe(true);
    expect(console).toHaveBeenCalled();
  });
});

describe("files changed outside", () => {
  it("reloads a clean tab with the new version", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "old\n" } });
    await workspace.openPath("/d/a.md");
    host.put("/d/a.md", "new\r\n");
    host.emit("file-changed", { path: "/d/a.md", kind: "changed" });
    await settle();
    expect(text(workspace)).toBe("new\n");
    expect(active(workspace)).toMatchObject({ dirty: false, eol: "crlf" });
  });

  it("does not auto-save over a version changed under unsaved edits until the user keeps theirs", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "old\n" }, autoSave: true });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "mine");
    host.put("/d/a.md", "theirs\n");
    host.emit("file-changed", { path: "/d/a.md", kind: "changed" });
    await settle(autoSaveDelayMs * 3);
    expect(workspace.get().outside).toEqual({ [active(workspace).id]: "changed" });
    expect(host.files.get("/d/a.md")).toBe("theirs\n");
    expect(text(workspace)).toBe("old\nmine");

    workspace.resolveOutsideChange("keepMine");
    await settle(autoSaveDelayMs);
    expect(workspace.get().outside).toEqual({});
    expect(host.files.get("/d/a.md")).toBe("old\nmine");
  });

  it("asks before a user's save writes over a changed version; declining writes nothing", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "old\n" } });
    await workspace.openPath("/d/a.md");
    typeText(workspace, "mine");
    host.put("/d/a.md", "theirs\n");
    host.boxAnswers.push("Cancel");
    expect(await workspace.saveActive()).toBe(false);
    expect(host.boxes[0].message).toBe(translate("disk.confirmOverwrite", { name: "a.md" }));
    expect(host.files.get("/d/a.md")).toBe("theirs\n");

    host.boxAnswers.push("Ok");
    expect(await workspace.saveActive()).toBe(true);
    expect(host.files.get("/d/a.md")).toBe("old\nmine");
  });

  it("keeps a deleted file's text as unsaved work that auto-save does not write back", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "kept\n" }, autoSave: true });
    await workspace.openPath("/d/a.md");
    host.remove("/d/a.md");
    host.emit("file-changed", { path: "/d/a.md", kind: "deleted" });
    await settle(autoSaveDelayMs * 3);
    expect(active(workspace).dirty).toBe(true);
    expect(workspace.get().outside).toEqual({ [active(workspace).id]: "deleted" });
    expect(host.files.has("/d/a.md")).toBe(false);

    expect(await workspace.saveActive()).toBe(true);
    expect(host.files.get("/d/a.md")).toBe("kept\n");
  });
});

describe("start-up and session", () => {
  const session = (tabs: object[], activeIndex: number, folder: string | null = null) =>
    JSON.stringify({ v: 1, tabs, activeIndex, folder, ts: 1_700_000_000_000 });

  it("brings back clean file tabs from disk and unsaved tabs with their text; a missing clean file is dropped", async () => {
    const { workspace } = await launch({
      files: { "/d/a.md": "from disk\n" },
      prepare: (host) => {
        host.session = session(
          [
            { path: "/d/a.md", dirty: false, eol: "lf", bom: false },
            { path: "/d/gone.md", dirty: false, eol: "lf", bom: false },
            { path: "/d/b.md", dirty: true, text: "unsaved b", eol: "crlf", bom: false },
            { path: null, dirty: true, text: "untitled words", eol: "lf", bom: false },
          ],
          1,
          "/d",
        );
      },
    });
    expect(workspace.get().tabs.map(({ path, dirty, eol }) => ({ path, dirty, eol }))).toEqual([
      { path: "/d/a.md", dirty: false, eol: "lf" },
      { path: "/d/b.md", dirty: true, eol: "crlf" },
      { path: null, dirty: true, eol: "lf" },
    ]);
    expect(active(workspace).path).toBe("/d/b.md");
    expect(text(workspace)).toBe("unsaved b");
    expect(workspace.get().folder).toBe("/d");
    workspace.cycleTab(-1);
    expect(text(workspace)).toBe("from disk\n");
  });

  it("keeps what the user typed while the session was read, after the restored tabs", async () => {
    const loading = gate();
    const { workspace } = await launch({
      files: { "/d/a.md": "a\n" },
      prepare: (host) => {
        host.session = session([{ path: "/d/a.md", dirty: false, eol: "lf", bom: false }], 0);
        host.sessionGate = loading.promise;
      },
    });
    typeText(workspace, " typed");
    loading.open();
    await settle();
    expect(paths(workspace)).toEqual(["/d/a.md", null]);
    expect(active(workspace).path).toBeNull();
    expect(text(workspace)).toBe("welcome typed");
  });

  it("writes no session before the stored one is read, then the restored tabs", async () => {
    const loading = gate();
    const { host } = await launch({
      files: { "/d/a.md": "a\n" },
      prepare: (host) => {
        host.session = session([{ path: "/d/a.md", dirty: false, eol: "lf", bom: false }], 0);
        host.sessionGate = loading.promise;
      },
    });
    await settle(sessionDelayMs * 5);
    expect(host.savedSessions).toEqual([]);
    loading.open();
    await settle(sessionDelayMs);
    expect(host.savedSessions).toHaveLength(1);
    expect(JSON.parse(host.savedSessions[0]).tabs.map((tab: { path: string }) => tab.path)).toEqual(["/d/a.md"]);
  });

  it.each([
    ["an untouched start-up tab takes it", false, "from the draft", true],
    ["the user's typing wins over it", true, "welcome typed", true],
  ])("without a session, a stored draft: %s", async (_case, typeFirst, expected, dirty) => {
    const loading = gate();
    const { workspace } = await launch({
      prepare: (host) => {
        host.draft = JSON.stringify({ path: null, source: "from the draft" });
        host.sessionGate = loading.promise;
      },
    });
    if (typeFirst) typeText(workspace, " typed");
    loading.open();
    await settle();
    expect(text(workspace)).toBe(expected);
    expect(active(workspace).dirty).toBe(dirty);
  });

  it("opens a file handed over at launch after the session, as the active tab", async () => {
    const { workspace } = await launch({
      files: { "/d/a.md": "a\n", "/d/c.md": "c\n" },
      prepare: (host) => {
        host.session = session([{ path: "/d/a.md", dirty: false, eol: "lf", bom: false }], 0);
        host.openedFile = "/d/c.md";
      },
    });
    expect(paths(workspace)).toEqual(["/d/a.md", "/d/c.md"]);
    expect(text(workspace)).toBe("c\n");
  });

  it("writes the session with unsaved text before the window closes", async () => {
    const { host, workspace } = await launch();
    typeText(workspace, " unsaved");
    workspace.requestClose();
    await settle();
    expect(host.destroyed).toBe(true);
    expect(JSON.parse(host.savedSessions.at(-1)!).tabs).toEqual([
      { path: null, dirty: true, text: "welcome unsaved", eol: "lf", bom: false },
    ]);
  });
});

describe("folder entries", () => {
  it("moves open tabs and recent files along with a renamed folder", async () => {
    const { workspace } = await launch({ files: { "/d/notes/a.md": "a\n", "/d/other.md": "o\n" } });
    await workspace.openPath("/d/notes/a.md");
    typeText(workspace, "unsaved");
    await workspace.openPath("/d/other.md");

    await workspace.folders.renameEntry("/d/notes", "archive", true);
    expect(paths(workspace)).toEqual([null, "/d/archive/a.md", "/d/other.md"]);
    expect(workspace.get().recentFiles).toEqual(["/d/other.md", "/d/archive/a.md"]);
    workspace.cycleTab(-1);
    expect(active(workspace)).toMatchObject({ title: "a.md", dirty: true });
    expect(text(workspace)).toBe("a\nunsaved");
  });

  it("keeps a trashed file's text open as an unsaved untitled tab, and only when the user agrees", async () => {
    const { host, workspace } = await launch({ files: { "/d/a.md": "kept\n" } });
    await workspace.openPath("/d/a.md");
    const node = { name: "a.md", path: "/d/a.md", is_dir: false, children: null };

    host.boxAnswers.push("Cancel");
    await workspace.folders.trashEntry(node);
    expect(host.files.has("/d/a.md")).toBe(true);

    host.boxAnswers.push("Ok");
    await workspace.folders.trashEntry(node);
    expect(host.files.has("/d/a.md")).toBe(false);
    expect(active(workspace)).toMatchObject({ path: null, dirty: true });
    expect(text(workspace)).toBe("kept\n");
    expect(workspace.get().recentFiles).toEqual([]);
  });
});

describe("recent files", () => {
  it("puts each opened file first, remembers the list, and drops one that no longer opens", async () => {
    const { host, workspace, storage } = await launch({ files: { "/d/a.md": "", "/d/b.md": "" } });
    await workspace.openPath("/d/a.md");
    await workspace.openPath("/d/b.md");
    await workspace.openPath("/d/a.md");
    expect(workspace.get().recentFiles).toEqual(["/d/a.md", "/d/b.md"]);
    expect(JSON.parse(storage.getItem(recentFilesKey)!)).toEqual(["/d/a.md", "/d/b.md"]);

    host.remove("/d/b.md");
    await workspace.openRecent("/d/b.md");
    expect(workspace.get().recentFiles).toEqual(["/d/a.md"]);
    expect(host.boxes).toHaveLength(1);

    workspace.clearRecent();
    expect(workspace.get().recentFiles).toEqual([]);
    expect(storage.getItem(recentFilesKey)).toBeNull();
  });
});
