// The workspace: the store the window reads, and the wiring of its parts —
// the tabs over the main editor (editorTabs), saving (tabSaving), the disk
// watch, the session and start-up (startUp), the folder and recent files.
// Timers and asynchronous continuations read the state when they run.

import { Text } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import type { Eol, EditorHandle } from "../editor";
import { subscribeLocale, translate } from "../i18n";
import { reportFailure, baseName, isSameOrInside, localStore } from "../platform";
import { createAutoSave } from "./autoSave";
import { createDiskWatch, noStatuses, type OutsideChoice } from "./diskWatch";
import { createEditorTabs, type CompanionPane, type EditorTabs } from "./editorTabs";
import { createFolderOperations, type FolderOperations } from "./folderOperations";
import { readShowAll } from "./folderTree";
import { askToSaveBeforeClosing, confirmBox } from "./questions";
import { loadRecentFiles, storeRecentFiles, withRecent, withoutRecent } from "./recentFiles";
import { serializeSession, type StoredSession } from "./session";
import { createSessionWriter } from "./sessionWriter";
import { createStartUp } from "./startUp";
import { createTabSaving } from "./tabSaving";
import { untitledTitle, type TabMeta } from "./tabRecords";
import { readTextZoom, steppedTextZoom, storeTextZoom } from "./textZoom";
import type { WorkspaceHost } from "./workspaceHost";
import { activeDirty, currentPath, windowTitle, type WorkspaceState } from "./workspaceState";

export type { CompanionPane } from "./editorTabs";

export const closeWaitMs = 1500;

export interface Workspace {
  get(): WorkspaceState;
  subscribe(listener: () => void): () => void;
  /** The main view, once the editor exists. */
  view(): EditorView | null;
  /** Installs the host listeners and timers for the life of the page; returns their removal. */
  start(): () => void;
  /** The main editor exists: its welcome text becomes the first tab and the start-up sequence runs. */
  attachEditor(handle: EditorHandle): void;
  /** Every text change of the main editor, with the whole text. */
  editorChanged(text: Text): void;
  /** The source pane while the side-by-side layout shows one. */
  setCompanionPane(pane: CompanionPane | null): void;

  createTab: EditorTabs["createTab"];
  switchTab(id: string): void;
  /** Closes the tab; unsaved text is first offered to be saved (Save / Don't save / Cancel). */
  closeTab(id: string): Promise<void>;
  cycleTab(step: 1 | -1): void;
  openInTab(path: string, text: string | Text, dirty: boolean, eol: Eol, bom: boolean): string | undefined;
  /** Opens a file the user asked for; a failure is shown in an error box. */
  openPath(path: string, line?: number): Promise<boolean>;
  openFileByDialog(): Promise<void>;
  openRecent(path: string): Promise<void>;
  newDocument(): void;
  /** A save the user asked for: true once the text is written; a failure is shown in an error box. */
  saveActive(): Promise<boolean>;
  /** True once the text is written under the chosen name; false when cancelled or failed. */
  saveActiveAs(): Promise<boolean>;
  updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void;
  setActiveEncoding(eol: Eol, bom: boolean): void;
  goToLine(line: number): void;
  buildSession(): StoredSession;
  restoreSession(): Promise<boolean>;
  addRecent(path: string): void;
  removeRecent(path: string): void;
  clearRecent(): void;

  /** The working folder, its tree, search and file operations. */
  readonly folders: FolderOperations;
  stepTextZoom(delta: number): void;
  resetTextZoom(): void;
  setPrintHtml(html: string | null): void;
  /** The user's answer for the active tab, whose file changed on disk under unsaved edits. */
  resolveOutsideChange(choice: OutsideChoice): void;
  /** Asks the window to close; the close path writes the session first. */
  requestClose(): void;
}

/** The one setting the workspace follows. */
export interface WorkspaceSettings {
  get(): { readonly autoSave: boolean };
  subscribe(listener: () => void): () => void;
}

// Files from this size on show their read's progress in the status bar.
const progressShownFrom = 4 << 20;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * The workspace over `host`. `storage` keeps the preferences of this web view
 * (recent files, text zoom, the sidebar's choices).
 */
export function createWorkspace(
  settings: WorkspaceSettings,
  host: WorkspaceHost,
  storage: Storage | null = localStore(),
): Workspace {
  let state: WorkspaceState = {
    tabs: [],
    activeTabId: "",
    docText: Text.empty,
    saving: false,
    opening: null,
    saveFailures: {},
    folder: null,
    tree: [],
    treeFailed: false,
    showAll: readShowAll(storage),
    searchQuery: "",
    searchResults: [],
    searching: false,
    searchFailed: false,
    recentFiles: loadRecentFiles(storage),
    textZoom: readTextZoom(storage),
    printHtml: null,
    outside: noStatuses,
  };
  const listeners = new Set<() => void>();
  const get = () => state;
  let closing = false;
  let autoSaveWas = settings.get().autoSave;
  let lastTitle: string | null = null;

  const tabs = createEditorTabs({ get, set });
  const sessionWriter = createSessionWriter(
    () => serializeSession(startUp.buildSession()),
    (contents) => host.saveSession(contents),
  );
  const disk = createDiskWatch(
    {
      tabs: () => state.tabs,
      docOf: tabs.docOf,
      statuses: () => state.outside,
      setStatuses: (outside) => set({ outside }),
      setDirty: (id, dirty) => tabs.updateTab(id, { dirty }),
      reload: tabs.reloadTab,
      openReadOnly: tabs.openReadOnly,
      confirmOverwrite: (path) =>
        confirmBox(
          host.messageBox,
          translate("disk.confirmOverwrite", { name: baseName(path) }),
          translate("fs.confirmTitle"),
        ),
      diskVersionTitle: (path) => translate("disk.diskVersion", { name: baseName(path) }),
    },
    host,
  );
  const saving = createTabSaving({
    get,
    set,
    tabs,
    disk,
    host,
    savedAs: (path) => {
      addRecent(path);
      if (state.folder && isSameOrInside(state.folder, path)) void folders.refreshTree();
    },
  });
  // A file changed or deleted on disk is not written to until the user says so.
  const autoSave = createAutoSave(
    () =>
      !closing &&
      settings.get().autoSave &&
      currentPath(state) !== null &&
      activeDirty(state) &&
      disk.autoSaveAllowed(state.activeTabId),
    () => void saving.saveActive("auto"),
  );
  const folders = createFolderOperations({
    get,
    set,
    openPath,
    updateTab: tabs.updateTab,
    setRecentFiles,
    view: () => tabs.editor()?.view ?? null,
    storage,
    host,
  });
  const startUp = createStartUp({
    get,
    set,
    tabs,
    disk,
    host,
    storage,
    sessionWriter,
    openPath,
    setFolder: (folder) => folders.setFolder(folder),
  });

  function set(fields: Partial<WorkspaceState>): void {
    const previous = state;
    state = { ...state, ...fields };
    if (
      state.docText !== previous.docText ||
      state.tabs !== previous.tabs ||
      state.activeTabId !== previous.activeTabId ||
      state.folder !== previous.folder
    ) {
      sessionWriter.changed();
    }
    if (state.tabs !== previous.tabs) disk.tabsChanged();
    const pathNow = currentPath(state);
    const dirtyNow = activeDirty(state);
    if (
      state.docText !== previous.docText ||
      pathNow !== currentPath(previous) ||
      dirtyNow !== activeDirty(previous) ||
      state.outside !== previous.outside
    ) {
      autoSave.reconsider();
    }
    updateTitle();
    for (const listener of listeners) listener();
  }

  function updateTitle(): void {
    const title = windowTitle(currentPath(state), activeDirty(state), translate("app.untitled"));
    if (title === lastTitle) return;
    lastTitle = title;
    host.setWindowTitle(title).catch(() => undefined);
  }

  // Tabs whose close question is open, so a second request does not ask again.
  const closeQuestions = new Set<string>();

  async function closeTab(id: string): Promise<void> {
    const tab = state.tabs.find((candidate) => candidate.id === id);
    if (!tabs.editor() || !tab || closeQuestions.has(id)) return;
    // An untitled tab with no text has nothing to lose.
    if (tab.dirty && !(tab.path === null && tabs.textOf(id) === "")) {
      closeQuestions.add(id);
      try {
        // The question is about the tab on show.
        tabs.switchTab(id);
        const answer = await askToSaveBeforeClosing(host.messageBox, tab.title);
        if (answer === "cancel" || !state.tabs.some((candidate) => candidate.id === id)) return;
        if (answer === "save") {
          tabs.switchTab(id);
          if (state.activeTabId !== id || !(await saving.saveActive("user"))) return;
        }
      } finally {
        closeQuestions.delete(id);
      }
    }
    tabs.dropTab(id);
  }

  async function openPath(path: string, line?: number): Promise<boolean> {
    let file;
    // A file that takes a while to read shows how far the read has come.
    const name = baseName(path);
    const progress = (read: number, size: number) => {
      if (size < progressShownFrom) return;
      const percent = Math.min(100, Math.floor((read * 100) / size));
      if (state.opening?.name !== name || state.opening.percent !== percent) set({ opening: { name, percent } });
    };
    try {
      file = await disk.read(path, progress);
    } catch (error) {
      set({ opening: null });
      const lead = translate("error.openFailed", { path });
      await reportFailure({ box: host.messageBox, title: translate("fs.errorTitle"), lead }, error);
      return false;
    }
    set({ opening: null });
    // A tab already open on the file is shown, and takes what was read if it has no edits of its own.
    const id = tabs.openInTab(path, file.doc, false, file.eol, file.bom);
    if (id !== undefined) disk.opened(id, file);
    addRecent(path);
    if (line !== undefined && line > 1) requestAnimationFrame(() => tabs.goToLine(line));
    return true;
  }

  async function openFileByDialog(): Promise<void> {
    let path: string | null;
    try {
      path = await host.openDialog({
        filters: [
          { name: "Markdown", extensions: ["md", "markdown"] },
          { name: translate("fs.allFiles"), extensions: ["*"] },
        ],
      });
    } catch (error) {
      await reportFailure({ background: "the open dialog failed" }, error);
      return;
    }
    if (path) await openPath(path);
  }

  async function openRecent(path: string): Promise<void> {
    if (!(await openPath(path))) removeRecent(path);
  }

  function attachEditor(handle: EditorHandle): void {
    if (tabs.editor()) return;
    tabs.attach(handle);
    void startUp.run();
  }

  function setRecentFiles(list: readonly string[]): void {
    storeRecentFiles(storage, list);
    set({ recentFiles: list });
  }

  function addRecent(path: string): void {
    setRecentFiles(withRecent(state.recentFiles, path));
  }

  function removeRecent(path: string): void {
    setRecentFiles(withoutRecent(state.recentFiles, path));
  }

  function setTextZoom(zoom: number): void {
    storeTextZoom(storage, zoom);
    set({ textZoom: zoom });
  }

  async function answerCloseRequest(): Promise<void> {
    if (closing) return;
    closing = true;
    autoSave.stop();
    await Promise.race([sessionWriter.writeFinal(), delay(closeWaitMs)]);
    await host
      .destroyWindow()
      .catch((error: unknown) => reportFailure({ background: "the window could not be destroyed" }, error));
  }

  function start(): () => void {
    const stops = [
      host.listen("open-file", (path) => void openPath(path)),
      host.listen("close-requested", () => void answerCloseRequest()),
      disk.start(),
      subscribeLocale(updateTitle),
      settings.subscribe(() => {
        const now = settings.get().autoSave;
        if (now === autoSaveWas) return;
        autoSaveWas = now;
        autoSave.reconsider();
      }),
    ];
    sessionWriter.changed();
    updateTitle();
    return () => {
      for (const stop of stops) stop();
      sessionWriter.stop();
      autoSave.stop();
      folders.stop();
    };
  }

  return {
    get,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    view: () => tabs.editor()?.view ?? null,
    start,
    attachEditor,
    editorChanged: tabs.editorChanged,
    setCompanionPane: tabs.setCompanionPane,
    createTab: tabs.createTab,
    switchTab: tabs.switchTab,
    closeTab,
    cycleTab: tabs.cycleTab,
    openInTab: tabs.openInTab,
    openPath,
    openFileByDialog,
    openRecent,
    newDocument: () => void tabs.createTab(null, untitledTitle(), "", false),
    saveActive: () => saving.saveActive("user"),
    saveActiveAs: saving.saveActiveAs,
    updateTab: tabs.updateTab,
    setActiveEncoding: tabs.setActiveEncoding,
    goToLine: tabs.goToLine,
    buildSession: () => startUp.buildSession(),
    restoreSession: () => startUp.restoreSession(),
    addRecent,
    removeRecent,
    clearRecent: () => setRecentFiles([]),
    folders,
    stepTextZoom: (delta) => setTextZoom(steppedTextZoom(state.textZoom, delta)),
    resetTextZoom: () => setTextZoom(1),
    setPrintHtml: (html) => set({ printHtml: html }),
    resolveOutsideChange: (choice) => void disk.choose(state.activeTabId, choice),
    requestClose: () => {
      host.closeWindow().catch((error: unknown) => reportFailure({ background: "the close request failed" }, error));
    },
  };
}
