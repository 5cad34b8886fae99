// The recently used files: absolute paths, most recent first, at most ten,
// compared as exact strings. Kept in local storage under "recentFiles".

import { isAbsolutePath } from "../platform";

export const recentFilesKey = "recentFiles";
export const recentFilesLimit = 10;

export type RecentStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

/** The stored list; anything unreadable gives an empty list and non-text entries are dropped. */
export function parseRecentFiles(raw: string | null): string[] {
  if (raw === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  // A relative entry would be read against whatever folder the program runs in.
  const paths = parsed.filter((entry): entry is string => typeof entry === "string" && isAbsolutePath(entry));
  return [...new Set(paths)].slice(0, recentFilesLimit);
}

export function withRecent(list: readonly string[], path: string): string[] {
  return [path, ...list.filter((entry) => entry !== path)].slice(0, recentFilesLimit);
}

export function withoutRecent(list: readonly string[], path: string): string[] {
  return list.filter((entry) => entry !== path);
}

export function loadRecentFiles(storage: RecentStorage | null): string[] {
  try {
    return parseRecentFiles(storage?.getItem(recentFilesKey) ?? null);
  } catch {
    return [];
  }
}

/** Rewrites the key, or removes it for an empty list. Storage failures are dropped: the list lives on for this run. */
export function storeRecentFiles(storage: RecentStorage | null, list: readonly string[]): void {
  try {
    if (list.length === 0) storage?.removeItem(recentFilesKey);
    else storage?.setItem(recentFilesKey, JSON.stringify(list));
  } catch {
    // Not remembered for the next start.
  }
}
