// The session: what is written of the tabs, and the start-up sequence that
// brings it back (or an older version's draft), then opens a file handed
// over at launch. Session writes wait until the restore attempt is over.

import { reportFailure, baseName } from "../platform";
import { parseDraft, takeStoredDraft, usableDraftSource } from "./draft";
import type { DiskWatch } from "./diskWatch";
import type { EditorTabs, TabStore } from "./editorTabs";
import { buildSessionSnapshot, parseSession, restoreTabs, type StoredSession } from "./session";
import type { SessionWriter } from "./sessionWriter";
import { newTabId, resetUntitledCounter, untitledTitle } from "./tabRecords";
import type { WorkspaceHost } from "./workspaceHost";
import { activeTab } from "./workspaceState";

export interface StartUpContext extends TabStore {
  tabs: EditorTabs;
  disk: DiskWatch;
  host: Pick<WorkspaceHost, "loadSession" | "loadDraft" | "takeOpenedFile">;
  storage: Storage | null;
  sessionWriter: SessionWriter;
  openPath(path: string): Promise<boolean>;
  setFolder(folder: string): void;
}

export interface StartUp {
  buildSession(): StoredSession;
  /** True when a stored session gave back at least one tab. */
  restoreSession(): Promise<boolean>;
  /** Runs once the main editor exists. */
  run(): Promise<void>;
}

export function createStartUp(context: StartUpContext): StartUp {
  const { get, tabs, disk, host } = context;

  function buildSession(): StoredSession {
    const state = get();
    // A file's version on disk, opened for comparing, is no work of the user's.
    const kept = state.tabs.filter((tab) => !disk.isReadOnly(tab.id));
    return buildSessionSnapshot(
      kept,
      (tab) => tabs.textOf(tab.id),
      state.activeTabId,
      state.folder,
      Date.now(),
      (tab) => disk.recordOf(tab.id),
    );
  }

  async function restoreSession(): Promise<boolean> {
    if (!tabs.editor()) return false;
    let stored: string | null;
    try {
      stored = await host.loadSession();
    } catch {
      return false;
    }
    const session = parseSession(stored);
    if (!session) return false;
    resetUntitledCounter();
    const restored = await restoreTabs(session, disk.read);
    if (!restored) return false;

    const adopted = restored.tabs.map((tab) => ({
      meta: {
        id: newTabId(),
        path: tab.path,
        title: tab.path !== null ? baseName(tab.path) : untitledTitle(),
        dirty: tab.dirty,
        eol: tab.eol,
        bom: tab.bom,
      },
      text: tab.text,
    }));
    tabs.adoptRestored(adopted, restored.activeIndex);
    disk.restored(
      adopted.map(({ meta }, i) => [meta.id, restored.tabs[i].disk] as const),
      typeof session.ts === "number" ? session.ts : null,
    );
    if (restored.folder !== null) context.setFolder(restored.folder);
    return true;
  }

  async function applyDraft(): Promise<void> {
    let draft: unknown;
    try {
      draft = parseDraft(await host.loadDraft());
    } catch {
      draft = undefined;
    }
    if (draft === undefined) draft = parseDraft(takeStoredDraft(context.storage));
    const source = usableDraftSource(draft);
    const tab = activeTab(get());
    // The user's own typing wins over a draft.
    if (source === null || !tab || tab.dirty) return;
    tabs.replaceActiveText(source);
  }

  async function run(): Promise<void> {
    let pending: string | null = null;
    try {
      const taken = await host.takeOpenedFile();
      if (taken !== null && taken !== "") pending = taken;
    } catch {
      // No pending file.
    }
    try {
      if (!(await restoreSession())) await applyDraft();
    } catch (error) {
      await reportFailure({ background: "start-up restore failed" }, error);
    } finally {
      context.sessionWriter.release();
    }
    if (pending !== null) await context.openPath(pending);
  }

  return { buildSession, restoreSession, run };
}
