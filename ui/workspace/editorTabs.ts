// The open tabs bound to the one main editor view. Tabs do not own views;
// each owns an editor state, swapped into the view on a switch. Each tab's
// changes are counted, so a write that finishes after a later change leaves
// its tab dirty.

import { EditorState, StateEffect, Text } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import type { DecodedDoc, Eol, EditorHandle } from "../editor";
import { baseName } from "../platform";
import { reloadTransaction } from "./reloadText";
import { newTabId, untitledTitle, type TabMeta } from "./tabRecords";
import { activeTab, withoutSaveFailure, type WorkspaceState } from "./workspaceState";

/** The source pane of the side-by-side layout, as the workspace sees it. */
export interface CompanionPane {
  /** Takes the text of a tab that was just swapped into the main view. */
  replaceText(text: Text): void;
}

export interface TabStore {
  get(): WorkspaceState;
  set(fields: Partial<WorkspaceState>): void;
}

/** A tab brought back from a stored session. */
export interface RestoredTab {
  readonly meta: TabMeta;
  readonly text: string | Text;
}

export interface EditorTabs {
  editor(): EditorHandle | null;
  /** The main editor exists: its text becomes the first tab. */
  attach(handle: EditorHandle): void;
  setCompanionPane(pane: CompanionPane | null): void;
  textOf(id: string): string;
  docOf(id: string): Text;
  revisionOf(id: string): number;
  /** Every text change of the main editor; a change the user made marks its tab dirty. */
  editorChanged(text: Text): void;
  createTab(
    path: string | null,
    title: string,
    text: string | Text,
    dirty: boolean,
    eol?: Eol,
    bom?: boolean,
  ): string | undefined;
  switchTab(id: string): void;
  /** Closes a tab at once; its text is gone. */
  dropTab(id: string): void;
  cycleTab(step: 1 | -1): void;
  /** Shows the tab already open on `path`, or opens a new one. */
  openInTab(path: string, text: string | Text, dirty: boolean, eol: Eol, bom: boolean): string | undefined;
  /** Shows a file's new content in place of what the tab showed, as one undoable step; the tab is clean afterwards. */
  reloadTab(id: string, file: DecodedDoc): void;
  /** A tab whose text cannot change. */
  openReadOnly(title: string, text: string | Text): string | undefined;
  /** Replaces the active tab's whole text, not as an edit of the user's, and marks it unsaved. */
  replaceActiveText(text: string): void;
  /** Puts restored tabs first; tabs given work meanwhile stay after them, untouched ones go. */
  adoptRestored(restored: readonly RestoredTab[], activeIndex: number): void;
  updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void;
  setActiveEncoding(eol: Eol, bom: boolean): void;
  goToLine(line: number): void;
  /** The tabs with `fields` applied to one of them. */
  withTab(id: string, fields: Partial<TabMeta>): readonly TabMeta[];
}

export function createEditorTabs({ get, set }: TabStore): EditorTabs {
  let editor: EditorHandle | null = null;
  let companion: CompanionPane | null = null;
  // States of the tabs that are not shown; the active tab's lives in the view.
  let editorStates = new Map<string, EditorState>();
  let revisions = new Map<string, number>();
  let programmaticChange = false;

  const tabById = (id: string) => get().tabs.find((tab) => tab.id === id);
  const revisionOf = (id: string) => revisions.get(id) ?? 0;
  const bumpRevision = (id: string) => revisions.set(id, revisionOf(id) + 1);
  const withTab = (id: string, fields: Partial<TabMeta>) =>
    get().tabs.map((tab) => (tab.id === id ? { ...tab, ...fields } : tab));

  function docOf(id: string): Text {
    if (id === get().activeTabId) return editor ? editor.view.state.doc : get().docText;
    return editorStates.get(id)?.doc ?? Text.empty;
  }

  function textOf(id: string): string {
    return docOf(id).toString();
  }

  function programmatically(change: () => void): void {
    programmaticChange = true;
    try {
      change();
    } finally {
      programmaticChange = false;
    }
  }

  function load(editorState: EditorState): void {
    programmatically(() => editor!.swapState(editorState));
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
    const state = get();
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
    text: string | Text,
    dirty: boolean,
    eol: Eol = "lf",
    bom = false,
  ): string | undefined {
    if (!editor) return undefined;
    editorStates.set(get().activeTabId, editor.view.state);
    const id = newTabId();
    const fresh = editor.makeState(text);
    editorStates.set(id, fresh);
    load(fresh);
    set({ tabs: [...get().tabs, { id, path, title, dirty, eol, bom }], activeTabId: id, docText: fresh.doc });
    resynchronise();
    focus();
    return id;
  }

  function switchTab(id: string): void {
    if (!editor) return;
    if (id === get().activeTabId) {
      focus();
      return;
    }
    editorStates.set(get().activeTabId, editor.view.state);
    const stored = editorStates.get(id);
    if (!stored) return;
    load(stored);
    set({ activeTabId: id, docText: editor.view.state.doc });
    resynchronise();
    focus();
  }

  function dropTab(id: string): void {
    if (!editor) return;
    const state = get();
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
    const saveFailures = withoutSaveFailure(state.saveFailures, id);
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
    const { tabs, activeTabId } = get();
    const count = tabs.length;
    if (count < 2) return;
    const position = tabs.findIndex((tab) => tab.id === activeTabId);
    switchTab(tabs[(position + step + count) % count].id);
  }

  function openInTab(path: string, text: string | Text, dirty: boolean, eol: Eol, bom: boolean): string | undefined {
    // An open tab keeps its own content, unsaved changes included.
    const open = get().tabs.find((tab) => tab.path === path);
    if (open) {
      switchTab(open.id);
      return open.id;
    }
    return createTab(path, baseName(path), text, dirty, eol, bom);
  }

  function reloadTab(id: string, file: DecodedDoc): void {
    if (!editor || !tabById(id)) return;
    const text = file.doc.toString();
    if (id === get().activeTabId) {
      const view = editor.view;
      const reload = reloadTransaction(view.state, text);
      if (reload) {
        programmatically(() => view.dispatch(reload));
        // The view has not scrolled yet: keep it where it is, over the new
        // text, instead of following the text it showed.
        view.dispatch({ effects: view.scrollSnapshot() });
      }
    } else {
      const stored = editorStates.get(id);
      const reload = stored && reloadTransaction(stored, text);
      if (stored && reload) editorStates.set(id, stored.update(reload).state);
    }
    bumpRevision(id);
    const docText = editor.view.state.doc;
    set({ docText, tabs: withTab(id, { dirty: false, eol: file.eol, bom: file.bom }) });
  }

  function openReadOnly(title: string, text: string | Text): string | undefined {
    const id = createTab(null, title, text, false);
    editor?.view.dispatch({
      effects: StateEffect.appendConfig.of([EditorState.readOnly.of(true), EditorState.changeFilter.of(() => false)]),
    });
    return id;
  }

  function replaceActiveText(text: string): void {
    const tab = activeTab(get());
    if (!editor || !tab) return;
    const view = editor.view;
    programmatically(() => view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } }));
    bumpRevision(tab.id);
    set({ docText: view.state.doc, tabs: withTab(tab.id, { dirty: true }) });
  }

  function adoptRestored(restored: readonly RestoredTab[], activeIndex: number): void {
    if (!editor || restored.length === 0) return;
    const handle = editor;
    const state = get();
    const states = new Map(restored.map(({ meta, text }) => [meta.id, handle.makeState(text)]));
    editorStates.set(state.activeTabId, handle.view.state);
    const restoredPaths = new Set(restored.map(({ meta }) => meta.path));
    const kept = state.tabs.filter((tab) => tab.dirty || (tab.path !== null && !restoredPaths.has(tab.path)));
    for (const tab of kept) states.set(tab.id, editorStates.get(tab.id)!);
    editorStates = states;
    revisions = new Map(kept.map((tab) => [tab.id, revisionOf(tab.id)]));

    const keepActive = kept.some((tab) => tab.id === state.activeTabId);
    const activeId = keepActive ? state.activeTabId : restored[activeIndex].meta.id;
    if (!keepActive) load(states.get(activeId)!);
    set({
      tabs: [...restored.map(({ meta }) => meta), ...kept],
      activeTabId: activeId,
      docText: handle.view.state.doc,
    });
    resynchronise();
    focus();
  }

  function updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void {
    if (!tabById(id)) return;
    set({ tabs: withTab(id, fields) });
  }

  function setActiveEncoding(eol: Eol, bom: boolean): void {
    const tab = activeTab(get());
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

  function attach(handle: EditorHandle): void {
    editor = handle;
    const tab: TabMeta = { id: newTabId(), path: null, title: untitledTitle(), dirty: false, eol: "lf", bom: false };
    set({ tabs: [tab], activeTabId: tab.id, docText: handle.view.state.doc });
  }

  return {
    editor: () => editor,
    attach,
    setCompanionPane: (pane) => {
      companion = pane;
    },
    textOf,
    docOf,
    revisionOf,
    editorChanged,
    createTab,
    switchTab,
    dropTab,
    cycleTab,
    openInTab,
    reloadTab,
    openReadOnly,
    replaceActiveText,
    adoptRestored,
    updateTab,
    setActiveEncoding,
    goToLine,
    withTab,
  };
}
