// Keeps each file tab in step with its file on disk. The host watches the
// files of the open tabs and reports changes; the window coming back to the
// front and every save look again, so a change the monitors missed is still
// caught. What is found is judged against what the tab last read or wrote:
// a clean tab reloads, unsaved edits are never written over without the
// user's word, a deleted file is not brought back by auto-save.
//
// Every look at the disk and every write runs in one queue, so a save and
// the report of that very save cannot overtake each other.

import { type Text } from "@codemirror/state";
import { pieceDecoder, type DecodedDoc } from "../editor";
import { type TabMeta } from "./tabRecords";
import { reportFailure, type DiskStamp, type HostEvents, type ReadProgress } from "../platform";
import {
  assumedDiskRecord,
  diskRecordOf,
  hashText,
  judgeDiskVersion,
  textHasher,
  type DiskFile,
  type DiskRecord,
  type OutsideStatus,
  type Verdict,
} from "./diskVersions";

export type OutsideStatuses = Readonly<Record<string, OutsideStatus>>;

/** What the watch needs of the workspace. */
export interface DiskWatchHost {
  tabs(): readonly TabMeta[];
  docOf(id: string): Text;
  statuses(): OutsideStatuses;
  setStatuses(statuses: OutsideStatuses): void;
  setDirty(id: string, dirty: boolean): void;
  /** Shows the file's content in the tab, as one undoable step; the tab becomes clean. */
  reload(id: string, file: DecodedDoc): void;
  /** Opens a read-only tab; answers its id. */
  openReadOnly(title: string, text: Text): string | undefined;
  /** Asks whether to write over a file changed on disk. */
  confirmOverwrite(path: string): Promise<boolean>;
  /** The title of the tab that shows a file's version on disk. */
  diskVersionTitle(path: string): string;
}

/** The host calls the watch makes. */
export interface DiskAccess {
  readTextFile(path: string, onPiece: (piece: string) => void, onProgress?: ReadProgress): Promise<void>;
  writeTextFile(path: string, contents: string): Promise<unknown>;
  fileStamps(paths: readonly string[]): Promise<DiskStamp[]>;
  watchFiles(paths: readonly string[]): Promise<unknown>;
  listen<E extends "file-changed" | "window-focus">(event: E, listener: (payload: HostEvents[E]) => void): () => void;
}

export type OutsideChoice = "reload" | "keepMine" | "compare";

export interface DiskWatch {
  /** Listens to the host's reports and the window's return; answers the removal. */
  start(): () => void;
  /** Reads a file with its stamp (taken first: a write in between only causes one more look). */
  read(path: string, onProgress?: ReadProgress): Promise<DiskFile>;
  /** A tab was opened on a file, or a file already open was read again. */
  opened(id: string, file: DiskFile): void;
  /** Tabs came back from the session with what they knew; `sessionWrittenAt` stands in where they knew nothing. */
  restored(records: ReadonlyArray<readonly [string, DiskRecord | undefined]>, sessionWrittenAt: number | null): void;
  /**
   * Writes a tab to its own file unless that would write over a version the
   * tab has not seen; the user is asked first when they started the save,
   * auto-save just leaves it. Answers whether it wrote; a failed write rejects.
   */
  write(id: string, path: string, contents: string, byUser: boolean): Promise<boolean>;
  /** Writes a tab to a new file the user chose. */
  writeAs(id: string, path: string, contents: string): Promise<void>;
  /** The tabs changed: watch their files, forget the ones no tab shows. */
  tabsChanged(): void;
  autoSaveAllowed(id: string): boolean;
  recordOf(id: string): DiskRecord | undefined;
  isReadOnly(id: string): boolean;
  /** The user's answer to a file changed under unsaved edits. */
  choose(id: string, choice: OutsideChoice): Promise<void>;
}

export const noStatuses: OutsideStatuses = {};

const isError = (look: DiskStamp): look is { error: string } => look !== null && "error" in look;

export function createDiskWatch(workspace: DiskWatchHost, host: DiskAccess): DiskWatch {
  const records = new Map<string, DiskRecord>();
  // The disk version a "changed" tab was judged against, for "keep mine".
  const seen = new Map<string, DiskRecord>();
  const readOnly = new Set<string>();
  const queued = new Set<string>();
  let queue: Promise<unknown> = Promise.resolve();
  let watched = "";

  async function lookAt(path: string): Promise<DiskStamp> {
    const [look] = await host.fileStamps([path]);
    return look;
  }

  function exclusive<T>(job: () => Promise<T>): Promise<T> {
    const run = queue.then(job);
    queue = run.catch(() => undefined);
    return run;
  }

  const tabById = (id: string) => workspace.tabs().find((tab) => tab.id === id);

  function setStatus(id: string, status: OutsideStatus | null): void {
    const statuses = workspace.statuses();
    if ((statuses[id] ?? null) === status) return;
    const next = { ...statuses };
    if (status === null) delete next[id];
    else next[id] = status;
    if (status !== "changed") seen.delete(id);
    workspace.setStatuses(next);
  }

  async function read(path: string, onProgress?: ReadProgress): Promise<DiskFile> {
    const look = await lookAt(path).catch(() => null);
    // The pieces are hashed and split into lines as they arrive.
    const decoder = pieceDecoder();
    const hasher = textHasher();
    await host.readTextFile(
      path,
      (piece) => {
        hasher.add(piece);
        decoder.push(piece);
      },
      onProgress,
    );
    const stamped = look !== null && !isError(look) ? look : null;
    return { ...decoder.finish(), stamp: stamped?.stamp ?? "", mtime: stamped?.mtime ?? null, hash: hasher.value() };
  }

  function apply(id: string, verdict: Verdict, known: DiskRecord, file: DiskFile | null): void {
    switch (verdict) {
      case "deleted":
        records.set(id, { ...known, stamp: null, mtime: null });
        // Its text is now nowhere on disk: unsaved, so the session keeps it.
        workspace.setDirty(id, true);
        setStatus(id, "deleted");
        return;
      case "changed":
        seen.set(id, diskRecordOf(file!));
        setStatus(id, "changed");
        return;
      case "reload":
        workspace.reload(id, file!);
        break;
      case "clean":
        workspace.setDirty(id, false);
        break;
      case "adopt":
        break;
    }
    records.set(id, diskRecordOf(file!));
    setStatus(id, null);
  }

  function judge(id: string, file: DiskFile | null): Verdict | null {
    const tab = tabById(id);
    const known = records.get(id);
    if (!tab || !known) return null;
    const verdict = judgeDiskVersion(known, file, {
      dirty: tab.dirty,
      shows: (disk) => disk.eol === tab.eol && disk.bom === tab.bom && workspace.docOf(id).eq(disk.doc),
    });
    apply(id, verdict, known, file);
    return verdict;
  }

  /** Looks at a tab's file and acts on what it finds; null when there was nothing to judge. */
  async function check(id: string): Promise<Verdict | null> {
    const path = tabById(id)?.path;
    const known = records.get(id);
    if (!path || !known) return null;
    let look: DiskStamp;
    try {
      look = await lookAt(path);
    } catch (error) {
      void reportFailure({ background: `could not look at ${path}` }, error);
      return null;
    }
    if (isError(look) || tabById(id)?.path !== path) return null;
    const status = workspace.statuses()[id];
    if (look === null) return status === "deleted" ? null : judge(id, null);
    if (look.stamp === known.stamp && status === undefined) return null;
    if (status === "changed" && look.stamp === seen.get(id)?.stamp) return null;
    let file: DiskFile;
    try {
      file = await read(path);
    } catch (error) {
      // Gone between the look and the read, or no longer text: the next look decides.
      void reportFailure({ background: `could not read ${path}` }, error);
      return null;
    }
    return tabById(id)?.path === path ? judge(id, file) : null;
  }

  function schedule(ids: readonly string[]): void {
    for (const id of ids) {
      if (queued.has(id)) continue;
      queued.add(id);
      void exclusive(() => {
        queued.delete(id);
        return check(id);
      }).catch((error: unknown) => reportFailure({ background: "checking a file failed" }, error));
    }
  }

  const fileTabIds = (path?: string) =>
    workspace
      .tabs()
      .filter((tab) => tab.path !== null && (path === undefined || tab.path === path))
      .map((tab) => tab.id);

  async function written(id: string, path: string, contents: string): Promise<void> {
    const look = await lookAt(path).catch(() => null);
    const stamped = look !== null && !isError(look) ? look : null;
    records.set(id, { stamp: stamped?.stamp ?? "", mtime: stamped?.mtime ?? null, hash: hashText(contents) });
    setStatus(id, null);
  }

  async function mayWrite(id: string, path: string, byUser: boolean): Promise<boolean> {
    const decide = async (status: OutsideStatus | undefined) => {
      if (status === "deleted") return byUser;
      if (status === "changed") return byUser && (await workspace.confirmOverwrite(path));
      return true;
    };
    const status = workspace.statuses()[id];
    if (status !== undefined || !records.has(id)) return decide(status);
    const verdict = await check(id);
    // A clean tab that has just taken the new version has nothing to write.
    if (verdict === "reload") return false;
    return decide(workspace.statuses()[id]);
  }

  async function choose(id: string, choice: OutsideChoice): Promise<void> {
    const path = tabById(id)?.path;
    if (!path) return;
    if (choice === "keepMine") {
      return exclusive(async () => {
        const version = seen.get(id);
        if (version) records.set(id, version);
        setStatus(id, null);
      });
    }
    let file: DiskFile;
    try {
      file = await exclusive(() => read(path));
    } catch (error) {
      void reportFailure({ background: `could not read ${path}` }, error);
      return;
    }
    if (choice === "compare") {
      const compareId = workspace.openReadOnly(workspace.diskVersionTitle(path), file.doc);
      if (compareId !== undefined) readOnly.add(compareId);
      return;
    }
    await exclusive(async () => {
      if (tabById(id)?.path !== path) return;
      workspace.reload(id, file);
      records.set(id, diskRecordOf(file));
      setStatus(id, null);
    });
  }

  return {
    start() {
      const stops = [
        host.listen("file-changed", (change) => schedule(fileTabIds(change.path))),
        host.listen("window-focus", () => schedule(fileTabIds())),
      ];
      return () => {
        for (const stop of stops) stop();
      };
    },
    read,
    opened(id, file) {
      if (!records.has(id)) {
        records.set(id, diskRecordOf(file));
        return;
      }
      void exclusive(async () => judge(id, file));
    },
    restored(restoredRecords, sessionWrittenAt) {
      const unknown: string[] = [];
      for (const [id, record] of restoredRecords) {
        if (record) records.set(id, record);
        else unknown.push(id);
      }
      void exclusive(async () => {
        for (const id of unknown) {
          const path = tabById(id)?.path;
          if (!path) continue;
          const look = await lookAt(path).catch(() => ({ error: "" }));
          if (!isError(look)) records.set(id, assumedDiskRecord(look, sessionWrittenAt));
        }
      });
      schedule(restoredRecords.map(([id]) => id));
    },
    write(id, path, contents, byUser) {
      return exclusive(async () => {
        if (!(await mayWrite(id, path, byUser))) return false;
        await host.writeTextFile(path, contents);
        await written(id, path, contents);
        return true;
      });
    },
    writeAs(id, path, contents) {
      return exclusive(async () => {
        await host.writeTextFile(path, contents);
        await written(id, path, contents);
      });
    },
    tabsChanged() {
      const tabs = workspace.tabs();
      const paths = [...new Set(tabs.flatMap((tab) => (tab.path !== null ? [tab.path] : [])))].sort();
      const key = paths.join("\0");
      if (key !== watched) {
        const before = new Set(watched.split("\0"));
        watched = key;
        // A file may have changed between its reading and the start of its
        // monitor: one look once the monitor runs covers that moment.
        const added = paths.filter((path) => !before.has(path));
        host
          .watchFiles(paths)
          .then(() => schedule(added.flatMap((path) => fileTabIds(path))))
          .catch((error: unknown) => reportFailure({ background: `could not watch ${paths.join(", ")}` }, error));
      }
      // A tab keeps its record while it lasts: one that loses its path for a
      // moment (a save-as in flight) still knows its file when it gets one.
      const open = new Set(tabs.map((tab) => tab.id));
      for (const id of [...records.keys()]) if (!open.has(id)) records.delete(id);
      for (const id of [...readOnly]) if (!open.has(id)) readOnly.delete(id);
      const bound = new Set(tabs.filter((tab) => tab.path !== null).map((tab) => tab.id));
      for (const id of [...seen.keys()]) if (!bound.has(id)) seen.delete(id);
      const statuses = workspace.statuses();
      const stale = Object.keys(statuses).filter((id) => !bound.has(id));
      if (stale.length > 0) {
        const next = { ...statuses };
        for (const id of stale) delete next[id];
        workspace.setStatuses(Object.keys(next).length > 0 ? next : noStatuses);
      }
    },
    autoSaveAllowed: (id) => workspace.statuses()[id] === undefined,
    recordOf: (id) => records.get(id),
    isReadOnly: (id) => readOnly.has(id),
    choose,
  };
}
