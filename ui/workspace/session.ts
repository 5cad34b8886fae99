// The session file: the open tabs, written shortly after every change and on
// close, and read back at start-up. Clean file tabs keep only their path and
// are read from disk again; every other tab carries its whole text. A file
// tab also keeps what it knew of its file, so that a change made while the
// program was not running is noticed at the next start.

import type { Text } from "@codemirror/state";
import type { DecodedDoc, Eol } from "../editor";
import { isAbsolutePath } from "../platform";
import { type TabMeta } from "./tabRecords";
import { diskRecordOf, parseDiskRecord, type DiskRecord } from "./diskVersions";

export const sessionVersion = 1;

export interface CleanFileEntry {
  readonly path: string;
  readonly dirty: false;
  readonly eol: Eol;
  readonly bom: boolean;
  readonly disk?: DiskRecord;
}

export interface TextEntry {
  readonly path: string | null;
  readonly dirty: boolean;
  readonly text: string;
  readonly eol: Eol;
  readonly bom: boolean;
  readonly disk?: DiskRecord;
}

export type SessionEntry = CleanFileEntry | TextEntry;

/** Member order is the order written to the file. */
export interface StoredSession {
  readonly v: typeof sessionVersion;
  readonly tabs: readonly SessionEntry[];
  readonly activeIndex: number;
  readonly folder: string | null;
  readonly ts: number;
}

/** `textOf` is asked only for a tab whose entry carries its text: making the text of a long document costs. */
export function sessionEntry(
  tab: TabMeta,
  textOf: (tab: TabMeta) => string,
  diskOf: (tab: TabMeta) => DiskRecord | undefined = () => undefined,
): SessionEntry {
  const record = tab.path !== null ? diskOf(tab) : undefined;
  const disk = record ? { disk: diskRecordOf(record) } : {};
  if (tab.path !== null && !tab.dirty) return { path: tab.path, dirty: false, eol: tab.eol, bom: tab.bom, ...disk };
  return { path: tab.path, dirty: tab.dirty, text: textOf(tab), eol: tab.eol, bom: tab.bom, ...disk };
}

export function buildSessionSnapshot(
  tabs: readonly TabMeta[],
  textOf: (tab: TabMeta) => string,
  activeTabId: string,
  folder: string | null,
  now: number,
  diskOf?: (tab: TabMeta) => DiskRecord | undefined,
): StoredSession {
  return {
    v: sessionVersion,
    tabs: tabs.map((tab) => sessionEntry(tab, textOf, diskOf)),
    activeIndex: Math.max(
      0,
      tabs.findIndex((tab) => tab.id === activeTabId),
    ),
    folder,
    ts: now,
  };
}

export function serializeSession(session: StoredSession): string {
  return JSON.stringify(session);
}

/** A tab as it comes back from the session, before it gets an id and a title. */
export interface RestoredTab {
  readonly path: string | null;
  readonly dirty: boolean;
  readonly text: string | Text;
  readonly eol: Eol;
  readonly bom: boolean;
  /** What the tab knew of its file; absent in sessions written before that was kept. */
  readonly disk?: DiskRecord;
}

export interface RestoredSession {
  /** Never empty. */
  readonly tabs: readonly RestoredTab[];
  /** Counts restored tabs, so entries skipped before it move the choice. */
  readonly activeIndex: number;
  /** A non-empty folder path, or null. */
  readonly folder: string | null;
}

export interface ParsedSession {
  /** Never empty. */
  readonly tabs: readonly unknown[];
  readonly activeIndex: unknown;
  readonly folder: unknown;
  /** When the session was written. */
  readonly ts: unknown;
}

/** The stored text when it is a version-1 session with at least one entry; null otherwise. */
export function parseSession(text: unknown): ParsedSession | null {
  if (typeof text !== "string" || text === "") return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(parsed) || parsed.v !== sessionVersion || !Array.isArray(parsed.tabs)) return null;
  if (parsed.tabs.length === 0) return null;
  return { tabs: parsed.tabs, activeIndex: parsed.activeIndex, folder: parsed.folder, ts: parsed.ts };
}

/** Reads a file's present content as decoded text, with its record when known; rejects when it cannot. */
export type DecodedFileReader = (path: string) => Promise<DecodedDoc & Partial<DiskRecord>>;

/**
 * The tabs a parsed session gives back. A clean file entry is read from disk
 * and dropped without a word when that fails; any other entry brings its own
 * text. Null when nothing survives.
 */
export async function restoreTabs(
  session: ParsedSession,
  readFile: DecodedFileReader,
): Promise<RestoredSession | null> {
  const restored = await Promise.all(session.tabs.map((entry) => restoreEntry(entry, readFile)));
  const tabs = restored.filter((tab): tab is RestoredTab => tab !== null);
  if (tabs.length === 0) return null;
  const wanted =
    typeof session.activeIndex === "number" && !Number.isNaN(session.activeIndex) ? Math.trunc(session.activeIndex) : 0;
  return {
    tabs,
    activeIndex: Math.min(Math.max(wanted, 0), tabs.length - 1),
    folder: typeof session.folder === "string" && isAbsolutePath(session.folder) ? session.folder : null,
  };
}

async function restoreEntry(entry: unknown, readFile: DecodedFileReader): Promise<RestoredTab | null> {
  if (!isRecord(entry)) return null;
  const dirty = entry.dirty === true;
  // A relative path cannot say which file it meant: a clean tab of one is
  // dropped, an unsaved one keeps its text as an untitled tab.
  const stored = typeof entry.path === "string" && entry.path !== "" ? entry.path : null;
  if (stored !== null && !isAbsolutePath(stored) && !dirty) return null;
  const path = stored !== null && isAbsolutePath(stored) ? stored : null;
  if (path !== null && !dirty) {
    try {
      const file = await readFile(path);
      const disk =
        file.stamp !== undefined
          ? { disk: { stamp: file.stamp, mtime: file.mtime ?? null, hash: file.hash ?? null } }
          : {};
      return { path, dirty, text: file.doc, eol: file.eol, bom: file.bom, ...disk };
    } catch {
      // Moved or deleted since the last run: the tab does not come back.
      return null;
    }
  }
  const disk = path !== null ? parseDiskRecord(entry.disk) : undefined;
  return {
    path,
    dirty,
    text: typeof entry.text === "string" ? entry.text : "",
    eol: entry.eol === "crlf" ? "crlf" : "lf",
    bom: entry.bom === true,
    ...(disk ? { disk } : {}),
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
