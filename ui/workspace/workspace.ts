// The workspace: the open tabs bound to the one main editor view, and
// everything that moves a document between the editor and the disk. Tabs do
// not own views; each owns an editor state, swapped into the view on a switch.
// Timers and asynchronous continuations read the state when they run.

import { EditorState, StateEffect, Text } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { encodeText, type DecodedText, type Eol } from "../editor/codec";
import { baseName, dirName, isSameOrInside, joinPath } from "../platform/paths";
import { newTabId, resetUntitledCounter, untitledTitle, type TabMeta } from "./tabRecords";
import type { EditorHandle } from "../editor/MarkdownEditor";
import { subscribeLocale, translate } from "../i18n";
import { errorText } from "../platform/errors";
import { createAutoSave } from "./autoSave";
import { createDiskWatch, noStatuses, type OutsideChoice } from "./diskWatch";
import { askToSaveBeforeClosing, confirmBox, confirmReplacingOpenTab, replaceFileQuestion } from "./questions";
import { parseDraft, takeStoredDraft, usableDraftSource } from "./draft";
import { markdownEnding, suggestedFileName, withMarkdownEnding } from "./fileNames";
import { createFolderOperations, type FolderOperations } from "./folderOperations";
import { readShowAll } from "./folderTree";
import { loadRecentFiles, storeRecentFiles, withRecent, withoutRecent } from "./recentFiles";
import { buildSessionSnapshot, parseSession, restoreTabs, serializeSession, type StoredSession } from "./session";
import { createSessionWriter } from "./sessionWriter";
import { localStore } from "../platform/storage";
import { reloadTransaction } from "./reloadText";
import { readTextZoom, steppedTextZoom, storeTextZoom } from "./textZoom";
import { activeDirty, activeTab, currentPath, windowTitle, type WorkspaceState } from "./workspaceState";
import type { WorkspaceHost } from "./workspaceHost";

export const closeWaitMs = 1500;

/** The source pane of the side-by-side layout, as the workspace sees it. */
export interface CompanionPane {
  /** Takes the text of a tab that was just swapped into the main view. */
  replaceText(text: Text): void;
}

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

  createTab(
    path: string | null,
    title: string,
    text: string,
    dirty: boolean,
    eol?: Eol,
    bom?: boolean,
  ): string | undefined;
  switchTab(id: string): void;
  /** Closes the tab; unsaved text is first offered to be saved (Save / Don't save / Cancel). */
  closeTab(id: string): Promise<void>;
  cycleTab(step: 1 | -1): void;
  openInTab(path: string, text: string, dirty: boolean, eol: Eol, bom: boolean): string | undefined;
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
  async function showError(message: string, title: string): Promise<void> {
    await host
      .messageBox(message, { title, kind: "error" })
      .catch((boxError: unknown) => console.error("the error box failed:", message, boxError));
  }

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
  let editor: EditorHandle | null = null;
  let companion: CompanionPane | null = null;
  // States of the tabs that are not shown; the active tab's lives in the view.
  let editorStates = new Map<string, EditorState>();
  // Counts each tab's changes, so a write that finishes after a later change
  // leaves its tab dirty.
  let revisions = new Map<string, number>();
  let programmaticChange = false;
  let writesInFlight = 0;
  let closing = false;
  let autoSaveWas = settings.get().autoSave;
  let lastTitle: string | null = null;

  const sessionWriter = createSessionWriter(
    () => serializeSession(buildSession()),
    (contents) => host.saveSession(contents),
  );
  const disk = createDiskWatch(
    {
      tabs: () => state.tabs,
      textOf,
      statuses: () => state.outside,
      setStatuses: (outside) => set({ outside }),
      setDirty: (id, dirty) => updateTab(id, { dirty }),
      reload: reloadTab,
      openReadOnly,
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
  // A file changed or deleted on disk is not written to until the user says so.
  const autoSave = createAutoSave(
    () =>
      !closing &&
      settings.get().autoSave &&
      currentPath(state) !== null &&
      activeDirty(state) &&
      disk.autoSaveAllowed(state.activeTabId),
    () => void saveActiveTab("auto"),
  );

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

  const tabById = (id: string) => state.tabs.find((tab) => tab.id === id);
  const revisionOf = (id: string) => revisions.get(id) ?? 0;
  const bumpRevision = (id: string) => revisions.set(id, revisionOf(id) + 1);
  const withTab = (id: string, fields: Partial<TabMeta>) =>
    state.tabs.map((tab) => (tab.id === id ? { ...tab, ...fields } : tab));

  function textOf(id: string): string {
    if (id === state.activeTabId) return (editor ? editor.view.state.doc : state.docText).toString();
    return editorStates.get(id)?.doc.toString() ?? "";
  }

  function load(editorState: EditorState): void {
    programmaticChange = true;
    try {
      editor!.swapState(editorState);
    } finally {
      programmaticChange = false;
    }
  }

  // Re-sets the selection so caret, selection and format reports start
  // afresh, and gives the source pane the new text.
  function resynchronise(): void {
    const view = editor!.view;
    view.dispatch({ selection: view.state.selection });
    companion?.replaceText(view.state.doc);
  }

  function focus(): void {
    editor?.view.focus();
  }

  function editorChanged(text: Text): void {
    const tab = activeTab(state);
    if (programmaticChange || !tab) {
      set({ docText: text });
      return;
    }
    bumpRevision(tab.id);
    set({ docText: text, tabs: tab.dirty ? state.tabs : withTab(tab.id, { dirty: true }) });
  }

  function createTab(
    path: string | null,
    title: string,
    text: string,
    dirty: boolean,
    eol: Eol = "lf",
    bom = false,
  ): string | undefined {
    if (!editor) return undefined;
    editorStates.set(state.activeTabId, editor.view.state);
    const id = newTabId();
    const fresh = editor.makeState(text);
    editorStates.set(id, fresh);
    load(fresh);
    set({ tabs: [...state.tabs, { id, path, title, dirty, eol, bom }], activeTabId: id, docText: fresh.doc });
    resynchronise();
    focus();
    return id;
  }

  function switchTab(id: string): void {
    if (!editor) return;
    if (id === state.activeTabId) {
      focus();
      return;
    }
    editorStates.set(state.activeTabId, editor.view.state);
    const stored = editorStates.get(id);
    if (!stored) return;
    load(stored);
    set({ activeTabId: id, docText: editor.view.state.doc });
    resynchronise();
    focus();
  }

  // Tabs whose close question is open, so a second request does not ask again.
  const closeQuestions = new Set<string>();

  async function closeTab(id: string): Promise<void> {
    const tab = tabById(id);
    if (!editor || !tab || closeQuestions.has(id)) return;
    // An untitled tab with no text has nothing to lose.
    if (tab.dirty && !(tab.path === null && textOf(id) === "")) {
      closeQuestions.add(id);
      try {
        // The question is about the tab on show.
        switchTab(id);
        const answer = await askToSaveBeforeClosing(host.messageBox, tab.title);
        if (answer === "cancel" || !tabById(id)) return;
        if (answer === "save") {
          switchTab(id);
          if (state.activeTabId !== id || !(await saveActive())) return;
        }
      } finally {
        closeQuestions.delete(id);
      }
    }
    dropTab(id);
  }

  // Closes a tab at once; its text is gone.
  function dropTab(id: string): void {
    if (!editor) return;
    const index = state.tabs.findIndex((tab) => tab.id === id);
    if (index < 0) return;
    if (state.tabs.length === 1) {
      // The window always keeps one tab: a fresh, empty untitled one.
      const freshId = newTabId();
      const fresh = editor.makeState("");
      editorStates = new Map([[freshId, fresh]]);
      revisions = new Map();
      load(fresh);
      const tab: TabMeta = { id: freshId, path: null, title: untitledTitle(), dirty: false, eol: "lf", bom: false };
      set({ tabs: [tab], activeTabId: freshId, docText: fresh.doc, saveFailures: {} });
      resynchronise();
      focus();
      return;
    }
    editorStates.delete(id);
    revisions.delete(id);
    const tabs = state.tabs.filter((tab) => tab.id !== id);
    const saveFailures = withoutFailure(id);
    if (id !== state.activeTabId) {
      set({ tabs, saveFailures });
      return;
    }
    const next = tabs[Math.min(index, tabs.length - 1)];
    // Every tab but the active one has a stored state.
    load(editorStates.get(next.id)!);
    set({ tabs, activeTabId: next.id, docText: editor.view.state.doc, saveFailures });
    resynchronise();
    focus();
  }

  function cycleTab(step: 1 | -1): void {
    const count = state.tabs.length;
    if (count < 2) return;
    const position = state.tabs.findIndex((tab) => tab.id === state.activeTabId);
    switchTab(state.tabs[(position + step + count) % count].id);
  }

  function openInTab(path: string, text: string, dirty: boolean, eol: Eol, bom: boolean): string | undefined {
    // An open tab keeps its own content, unsaved changes included.
    const open = state.tabs.find((tab) => tab.path === path);
    if (open) {
      switchTab(open.id);
      return open.id;
    }
    return createTab(path, baseName(path), text, dirty, eol, bom);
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
      await showError(`${translate("error.openFailed", { path })}\n${errorText(error)}`, translate("fs.errorTitle"));
      return false;
    }
    set({ opening: null });
    // A tab already open on the file is shown, and takes what was read if it has no edits of its own.
    const id = openInTab(path, file.text, false, file.eol, file.bom);
    if (id !== undefined) disk.opened(id, file);
    addRecent(path);
    if (line !== undefined && line > 1) requestAnimationFrame(() => goToLine(line));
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
      console.error("the open dialog failed", error);
      return;
    }
    if (path) await openPath(path);
  }

  async function openRecent(path: string): Promise<void> {
    if (!(await openPath(path))) removeRecent(path);
  }

  function newDocument(): void {
    createTab(null, untitledTitle(), "", false);
  }

  function beginWrite(): void {
    writesInFlight++;
    set({ saving: true });
  }

  function endWrite(): void {
    writesInFlight--;
    set({ saving: writesInFlight > 0 });
  }

  // Shows a file's new content in a tab in place of what it showed, as one
  // undoable step; the tab is clean afterwards.
  function reloadTab(id: string, file: DecodedText): void {
    if (!editor || !tabById(id)) return;
    if (id === state.activeTabId) {
      const view = editor.view;
      const reload = reloadTransaction(view.state, file.text);
      if (reload) {
        programmaticChange = true;
        try {
          view.dispatch(reload);
        } finally {
          programmaticChange = false;
        }
        // The view has not scrolled yet: keep it where it is, over the new
        // text, instead of following the text it showed.
        view.dispatch({ effects: view.scrollSnapshot() });
      }
    } else {
      const stored = editorStates.get(id);
      const reload = stored && reloadTransaction(stored, file.text);
      if (stored && reload) editorStates.set(id, stored.update(reload).state);
    }
    bumpRevision(id);
    const docText = editor.view.state.doc;
    set({ docText, tabs: withTab(id, { dirty: false, eol: file.eol, bom: file.bom }) });
  }

  // A tab whose text cannot change: the version of a file on disk, shown for comparing.
  function openReadOnly(title: string, text: string): string | undefined {
    const id = createTab(null, title, text, false);
    editor?.view.dispatch({
      effects: StateEffect.appendConfig.of([EditorState.readOnly.of(true), EditorState.changeFilter.of(() => false)]),
    });
    return id;
  }

  function withoutFailure(id: string): Readonly<Record<string, string>> {
    if (!Object.hasOwn(state.saveFailures, id)) return state.saveFailures;
    const { [id]: _, ...rest } = state.saveFailures;
    return rest;
  }

  function saveActive(): Promise<boolean> {
    return saveActiveTab("user");
  }

  // A save the user asked for reports a failure in an error box; an auto-save
  // only marks the tab, so a failing disk does not raise a box per pause in
  // typing. Either way the status bar shows the failure until a save succeeds.
  async function saveActiveTab(startedBy: "user" | "auto"): Promise<boolean> {
    const tab = activeTab(state);
    if (!editor || !tab) return false;
    if (tab.path === null) return startedBy === "user" && saveActiveAs();
    const { id, path, eol, bom } = tab;
    const revision = revisionOf(id);
    const contents = encodeText(state.docText.toString(), eol, bom);
    beginWrite();
    try {
      if (!(await disk.write(id, path, contents, startedBy === "user"))) {
        endWrite();
        return false;
      }
    } catch (error) {
      const message = errorText(error);
      if (tabById(id)) set({ saveFailures: { ...state.saveFailures, [id]: message } });
      endWrite();
      if (startedBy === "user") await showError(message, translate("error.saveFailed"));
      else console.error("auto-save failed", path, message);
      return false;
    }
    endWrite();
    // Clean only if this tab still has the text that was written, at the same place.
    const now = tabById(id);
    if (now) {
      const clean = now.path === path && revisionOf(id) === revision;
      set({ tabs: clean ? withTab(id, { dirty: false }) : state.tabs, saveFailures: withoutFailure(id) });
    }
    return true;
  }

  async function saveActiveAs(): Promise<boolean> {
    const tab = activeTab(state);
    if (!editor || !tab) return false;
    // The tab asked for, even if another one becomes active while the dialog is open.
    const id = tab.id;
    try {
      const name = tab.path !== null ? baseName(tab.path) : suggestedFileName(state.docText.toString());
      let folder = tab.path !== null ? dirName(tab.path) : state.folder;
      folder ||= await host.defaultSaveDir();
      const chosen = await host.saveDialog({
        title: translate("menu.saveAs"),
        defaultPath: joinPath(folder, name, await host.pathSeparator()),
        filters: [{ name: "Markdown", extensions: ["md", "markdown"] }],
        ending: markdownEnding,
        overwrite: replaceFileQuestion(),
      });
      if (!chosen) return false;
      const path = withMarkdownEnding(chosen);
      // Another tab on this file is closed once the file holds this tab's
      // text; unsaved text of its own is dropped only when the user agrees.
      const holder = state.tabs.find((other) => other.id !== id && other.path === path);
      if (holder?.dirty && !(await confirmReplacingOpenTab(host.messageBox, holder.title))) return false;
      const target = tabById(id);
      if (!target) return false;
      const revision = revisionOf(id);
      const contents = encodeText(textOf(id), target.eol, target.bom);
      beginWrite();
      try {
        await disk.writeAs(id, path, contents);
      } finally {
        endWrite();
      }
      for (const other of state.tabs.filter((other) => other.id !== id && other.path === path)) dropTab(other.id);
      if (tabById(id)) {
        const clean = revisionOf(id) === revision;
        set({
          tabs: withTab(id, { path, title: baseName(path), ...(clean ? { dirty: false } : {}) }),
          saveFailures: withoutFailure(id),
        });
      }
      addRecent(path);
      if (state.folder && isSameOrInside(state.folder, path)) void folders.refreshTree();
      return true;
    } catch (error) {
      await showError(errorText(error), translate("error.saveAsFailed"));
      return false;
    }
  }

  function updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void {
    if (!tabById(id)) return;
    set({ tabs: withTab(id, fields) });
  }

  function setActiveEncoding(eol: Eol, bom: boolean): void {
    const tab = activeTab(state);
    if (!tab) return;
    bumpRevision(tab.id);
    set({ tabs: withTab(tab.id, { eol, bom, dirty: true }) });
  }

  function goToLine(line: number): void {
    const view = editor?.view;
    if (!view) return;
    const doc = view.state.doc;
    const target = doc.line(Math.min(Math.max(Math.trunc(line) || 1, 1), doc.lines));
    view.dispatch({
      selection: { anchor: target.from },
      effects: EditorView.scrollIntoView(target.from, { y: "center" }),
    });
    view.focus();
  }

  function buildSession(): StoredSession {
    // A file's version on disk, opened for comparing, is no work of the user's.
    const tabs = state.tabs.filter((tab) => !disk.isReadOnly(tab.id));
    return buildSessionSnapshot(
      tabs,
      (tab) => textOf(tab.id),
      state.activeTabId,
      state.folder,
      Date.now(),
      (tab) => disk.recordOf(tab.id),
    );
  }

  async function restoreSession(): Promise<boolean> {
    const handle = editor;
    if (!handle) return false;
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

    const records: TabMeta[] = restored.tabs.map((tab) => ({
      id: newTabId(),
      path: tab.path,
      title: tab.path !== null ? baseName(tab.path) : untitledTitle(),
      dirty: tab.dirty,
      eol: tab.eol,
      bom: tab.bom,
    }));
    const states = new Map(records.map((record, i) => [record.id, handle.makeState(restored.tabs[i].text)]));

    // Tabs that got work while the session was being read (typing, a file
    // handed over) stay, after the restored ones; only untouched tabs go.
    editorStates.set(state.activeTabId, handle.view.state);
    const restoredPaths = new Set(records.map((record) => record.path));
    const kept = state.tabs.filter((tab) => tab.dirty || (tab.path !== null && !restoredPaths.has(tab.path)));
    for (const tab of kept) states.set(tab.id, editorStates.get(tab.id)!);
    editorStates = states;
    revisions = new Map(kept.map((tab) => [tab.id, revisionOf(tab.id)]));

    const keepActive = kept.some((tab) => tab.id === state.activeTabId);
    const activeId = keepActive ? state.activeTabId : records[restored.activeIndex].id;
    if (!keepActive) load(states.get(activeId)!);
    set({ tabs: [...records, ...kept], activeTabId: activeId, docText: handle.view.state.doc });
    resynchronise();
    disk.restored(
      records.map((record, i) => [record.id, restored.tabs[i].disk] as const),
      typeof session.ts === "number" ? session.ts : null,
    );
    if (restored.folder !== null) folders.setFolder(restored.folder);
    focus();
    return true;
  }

  async function applyDraft(): Promise<void> {
    let draft: unknown;
    try {
      draft = parseDraft(await host.loadDraft());
    } catch {
      draft = undefined;
    }
    if (draft === undefined) draft = parseDraft(takeStoredDraft(storage));
    const source = usableDraftSource(draft);
    const tab = activeTab(state);
    // The user's own typing wins over a draft.
    if (source === null || !editor || !tab || tab.dirty) return;
    const view = editor.view;
    programmaticChange = true;
    try {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: source } });
    } finally {
      programmaticChange = false;
    }
    bumpRevision(tab.id);
    set({ docText: view.state.doc, tabs: withTab(tab.id, { dirty: true }) });
  }

  async function startUp(): Promise<void> {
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
      console.error("start-up restore failed", error);
    } finally {
      sessionWriter.release();
    }
    if (pending !== null) await openPath(pending);
  }

  function attachEditor(handle: EditorHandle): void {
    if (editor) return;
    editor = handle;
    const tab: TabMeta = { id: newTabId(), path: null, title: untitledTitle(), dirty: false, eol: "lf", bom: false };
    set({ tabs: [tab], activeTabId: tab.id, docText: handle.view.state.doc });
    void startUp();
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

  function clearRecent(): void {
    setRecentFiles([]);
  }

  const folders = createFolderOperations({
    get: () => state,
    set,
    openPath,
    updateTab,
    setRecentFiles,
    view: () => editor?.view ?? null,
    storage,
    host,
  });

  function setTextZoom(zoom: number): void {
    storeTextZoom(storage, zoom);
    set({ textZoom: zoom });
  }

  async function answerCloseRequest(): Promise<void> {
    if (closing) return;
    closing = true;
    autoSave.stop();
    await Promise.race([sessionWriter.writeFinal(), delay(closeWaitMs)]);
    await host.destroyWindow().catch((error: unknown) => console.error("the window could not be destroyed", error));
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
    get: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    view: () => editor?.view ?? null,
    start,
    attachEditor,
    editorChanged,
    setCompanionPane: (pane) => {
      companion = pane;
    },
    createTab,
    switchTab,
    closeTab,
    cycleTab,
    openInTab,
    openPath,
    openFileByDialog,
    openRecent,
    newDocument,
    saveActive,
    saveActiveAs,
    updateTab,
    setActiveEncoding,
    goToLine,
    buildSession,
    restoreSession,
    addRecent,
    removeRecent,
    clearRecent,
    folders,
    stepTextZoom: (delta) => setTextZoom(steppedTextZoom(state.textZoom, delta)),
    resetTextZoom: () => setTextZoom(1),
    setPrintHtml: (html) => set({ printHtml: html }),
    resolveOutsideChange: (choice) => void disk.choose(state.activeTabId, choice),
    requestClose: () => {
      host.closeWindow().catch((error: unknown) => console.error("the close request failed", error));
    },
  };
}
