// A draft left by an older version: unsaved text of an untitled document. It
// is only ever read, from the host's draft file or else the local-storage key
// "draft", which is removed once read.

import { welcomeDocument } from "./welcome";

export const draftKey = "draft";

/** The parsed draft; undefined when there is none or it is not JSON. */
export function parseDraft(stored: string | null | undefined): unknown {
  if (typeof stored !== "string" || stored === "") return undefined;
  try {
    return JSON.parse(stored);
  } catch {
    return undefined;
  }
}

/** The draft's text when it may replace the start-up document; null otherwise. */
export function usableDraftSource(draft: unknown): string | null {
  if (typeof draft !== "object" || draft === null || Array.isArray(draft)) return null;
  const { path, source } = draft as { path?: unknown; source?: unknown };
  if (path !== null && path !== undefined) return null;
  if (typeof source !== "string" || source.trim() === "" || source === welcomeDocument) return null;
  return source;
}

/** The local-storage draft, removed whether or not it can be read. */
export function takeStoredDraft(storage: Pick<Storage, "getItem" | "removeItem"> | null): string | null {
  let stored: string | null = null;
  try {
    stored = storage?.getItem(draftKey) ?? null;
  } catch {
    // Unreadable: no draft, but still try to remove it.
  }
  try {
    storage?.removeItem(draftKey);
  } catch {
    // Nothing more to do; the draft is not read twice in one run anyway.
  }
  return stored;
}
