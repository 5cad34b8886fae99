// What a tab knows of the file it is bound to, and what to do when the disk
// holds another version than that. A version is told by the host's stamp
// (device, inode, size, modification time) and by a hash of its bytes, so a
// file that was only touched, or written back as it was, is no news.

import type { DecodedDoc } from "../editor";

/** A tab's file as last read or written by this program. */
export interface DiskRecord {
  /** The host's stamp; null when no file was there, "" when it is not known. */
  readonly stamp: string | null;
  /** Milliseconds since 1970, when known. */
  readonly mtime: number | null;
  /** Hash of the file's bytes, when known. */
  readonly hash: number | null;
}

/** A file as just read, with the stamp it had. */
export interface DiskFile extends DecodedDoc, DiskRecord {
  readonly stamp: string;
}

/** Why a tab's file needs the user: it changed under unsaved edits, or it is gone. */
export type OutsideStatus = "changed" | "deleted";

/**
 * - same: nothing to do
 * - adopt: the disk holds what the tab knew (or shows); remember its stamp
 * - clean: the disk holds exactly the tab's unsaved text; the tab is saved
 * - reload: a clean tab takes the new content
 * - changed: unsaved edits meet a new version; the user decides
 * - deleted: the file is gone
 */
export type Verdict = "adopt" | "clean" | "reload" | "changed" | "deleted";

export interface TabSide {
  readonly dirty: boolean;
  /** Whether the tab shows exactly this text in this encoding. */
  shows(file: DecodedDoc): boolean;
}

/** What a tab does about the file now on disk (`null`: no file), given what it knew. */
export function judgeDiskVersion(known: DiskRecord, disk: DiskFile | null, tab: TabSide): Verdict {
  if (disk === null) return "deleted";
  if (tab.shows(disk)) return tab.dirty ? "clean" : "adopt";
  if (disk.stamp === known.stamp || (known.hash !== null && disk.hash === known.hash)) return "adopt";
  return tab.dirty ? "changed" : "reload";
}

export interface TextHasher {
  add(piece: string): void;
  /** The hash of all pieces added, as `hashText` gives it for them joined. */
  value(): number;
}

/**
 * A 53-bit hash (cyrb53) of a text given in pieces, so that a file is hashed
 * while it is read: equal texts, equal hashes; unequal ones almost never.
 */
export function textHasher(): TextHasher {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  return {
    add(piece) {
      let a = h1;
      let b = h2;
      for (let i = 0; i < piece.length; i++) {
        const code = piece.charCodeAt(i);
        a = Math.imul(a ^ code, 2654435761);
        b = Math.imul(b ^ code, 1597334677);
      }
      h1 = a;
      h2 = b;
    },
    value() {
      const a = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
      const b = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(a ^ (a >>> 13), 3266489909);
      return 4294967296 * (2097151 & b) + (a >>> 0);
    },
  };
}

export function hashText(text: string): number {
  const hasher = textHasher();
  hasher.add(text);
  return hasher.value();
}

/** Only the record of a file just read: the session keeps it, not the text. */
export function diskRecordOf(file: DiskRecord): DiskRecord {
  return { stamp: file.stamp, mtime: file.mtime, hash: file.hash };
}

/** A record read back from the session file; undefined for anything else, as in sessions written before records. */
export function parseDiskRecord(value: unknown): DiskRecord | undefined {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return undefined;
  const { stamp, mtime, hash } = value as Record<string, unknown>;
  if (stamp !== null && typeof stamp !== "string") return undefined;
  return {
    stamp,
    mtime: typeof mtime === "number" && Number.isFinite(mtime) ? mtime : null,
    hash: typeof hash === "number" && Number.isSafeInteger(hash) ? hash : null,
  };
}

/**
 * A record for a tab restored from a session that kept none: a file not
 * modified after the session was written is taken as the one the tab knew;
 * a later one is unknown, so its content is compared with the tab's.
 */
export function assumedDiskRecord(
  disk: { stamp: string; mtime: number } | null,
  sessionWrittenAt: number | null,
): DiskRecord {
  if (disk === null) return { stamp: null, mtime: null, hash: null };
  const unchanged = sessionWrittenAt !== null && disk.mtime <= sessionWrittenAt;
  return { stamp: unchanged ? disk.stamp : "", mtime: disk.mtime, hash: null };
}
