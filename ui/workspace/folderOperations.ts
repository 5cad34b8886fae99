// The working folder and everything the sidebar does through the workspace:
// choosing the folder, listing it, the show-all filter, the folder search,
// image links, and creating, renaming and trashing entries with the tabs and
// recent files following along.

import type { EditorView } from "@codemirror/view";
import { baseName, dirName, isSameOrInside, reportFailure, type OpenDialogOptions, type SearchHit } from "../platform";
import { untitledTitle, type TabMeta } from "./tabRecords";
import { translate } from "../i18n";
import { imageLinkTarget, linkDestination, movedPath, recentAfterRename } from "./entryPaths";
import { createFolderSearch } from "./folderSearch";
import { confirmBox, type MessageBox } from "./questions";
import { storeShowAll, type TreeNode } from "./folderTree";
import type { WorkspaceState } from "./workspaceState";

export const lastFolderKey = "lastFolder";

/** The host calls the folder operations make. */
export interface FolderAccess {
  readDirTree(path: string, showAll: boolean): Promise<readonly TreeNode[]>;
  searchDir(dir: string, query: string): Promise<readonly SearchHit[]>;
  createFile(dir: string, name: string): Promise<string>;
  createFolder(dir: string, name: string): Promise<unknown>;
  renamePath(from: string, name: string): Promise<string>;
  trashPath(path: string): Promise<unknown>;
  openDialog(options: OpenDialogOptions): Promise<string | null>;
  messageBox: MessageBox;
}

export interface FolderContext {
  get(): WorkspaceState;
  set(fields: Partial<WorkspaceState>): void;
  openPath(path: string, line?: number): Promise<boolean>;
  updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void;
  setRecentFiles(list: readonly string[]): void;
  view(): EditorView | null;
  storage: Storage | null;
  host: FolderAccess;
}

export interface FolderOperations {
  openFolder(): Promise<void>;
  /** Makes `folder` the working folder and lists it (session restore, folder dialog). */
  setFolder(folder: string): void;
  refreshTree(): Promise<void>;
  setShowAll(showAll: boolean): void;
  setSearchQuery(query: string): void;
  openHit(hit: SearchHit): void;
  insertImageLink(imagePath: string): void;
  createEntry(dir: string, name: string, asFolder: boolean): Promise<void>;
  renameEntry(path: string, name: string, isFolder: boolean): Promise<void>;
  trashEntry(node: TreeNode): Promise<void>;
  stop(): void;
}

export function createFolderOperations(context: FolderContext): FolderOperations {
  const { get, set, storage, host } = context;

  const showError = (error: unknown) =>
    reportFailure({ box: host.messageBox, title: translate("fs.errorTitle") }, error);

  const search = createFolderSearch(
    (dir, query) => host.searchDir(dir, query),
    (view) =>
      set({
        ...(view.results !== undefined ? { searchResults: view.results } : {}),
        ...(view.searching !== undefined ? { searching: view.searching } : {}),
        ...(view.failed !== undefined ? { searchFailed: view.failed } : {}),
      }),
  );

  async function refreshTree(): Promise<void> {
    const { folder, showAll } = get();
    if (!folder) return;
    try {
      const tree = await host.readDirTree(folder, showAll);
      // A listing of a folder that has since been replaced is of no use.
      if (get().folder === folder) set({ tree, treeFailed: false });
    } catch (error) {
      void reportFailure({ background: `could not list ${folder}` }, error);
      if (get().folder === folder) set({ treeFailed: true });
    }
  }

  function setFolder(folder: string): void {
    set({ folder, tree: [], treeFailed: false });
    search.changed(folder, get().searchQuery);
    void refreshTree();
  }

  async function openFolder(): Promise<void> {
    let lastFolder: string | null;
    try {
      lastFolder = storage?.getItem(lastFolderKey) ?? null;
    } catch {
      lastFolder = null;
    }
    let chosen: string | null;
    try {
      chosen = await host.openDialog({ directory: true, ...(lastFolder ? { defaultPath: lastFolder } : {}) });
    } catch (error) {
      void reportFailure({ background: "the folder dialog failed" }, error);
      return;
    }
    if (!chosen) return;
    try {
      storage?.setItem(lastFolderKey, chosen);
    } catch {
      // Only the dialog's starting place is lost.
    }
    setFolder(chosen);
  }

  function setShowAll(showAll: boolean): void {
    storeShowAll(storage, showAll);
    set({ showAll });
    void refreshTree();
  }

  function setSearchQuery(query: string): void {
    set({ searchQuery: query });
    search.changed(get().folder, query);
  }

  function openHit(hit: SearchHit): void {
    void context.openPath(hit.path, hit.line);
  }

  function insertImageLink(imagePath: string): void {
    const view = context.view();
    if (!view) return;
    const state = get();
    const documentPath = state.tabs.find((tab) => tab.id === state.activeTabId)?.path ?? null;
    const base = documentPath !== null ? dirName(documentPath) : state.folder;
    view.focus();
    view.dispatch(view.state.replaceSelection(`![](${linkDestination(imageLinkTarget(base, imagePath))})`), {
      scrollIntoView: true,
      userEvent: "input",
    });
  }

  async function createEntry(dir: string, name: string, asFolder: boolean): Promise<void> {
    try {
      if (asFolder) {
        await host.createFolder(dir, name);
        await refreshTree();
        return;
      }
      const path = await host.createFile(dir, name);
      await refreshTree();
      await context.openPath(path);
    } catch (error) {
      await showError(error);
    }
  }

  async function renameEntry(from: string, name: string, isFolder: boolean): Promise<void> {
    let to: string;
    try {
      to = await host.renamePath(from, name);
    } catch (error) {
      await showError(error);
      return;
    }
    const renamed = to;
    // Tabs follow before anything else awaits, so no look at the disk in
    // between finds a tab's file gone from the old place.
    for (const tab of get().tabs) {
      if (tab.path === null) continue;
      const moved = movedPath(from, renamed, tab.path, isFolder);
      if (moved !== null) context.updateTab(tab.id, { path: moved, title: baseName(moved) });
    }
    context.setRecentFiles(recentAfterRename(get().recentFiles, from, renamed, isFolder));
    await refreshTree();
  }

  async function trashEntry(node: TreeNode): Promise<void> {
    let confirmed: boolean;
    try {
      confirmed = await confirmBox(
        host.messageBox,
        translate("sidebar.confirmTrash", { name: node.name }),
        translate("dialog.delete"),
      );
    } catch (error) {
      void reportFailure({ background: "the confirmation failed" }, error);
      return;
    }
    if (!confirmed) return;
    try {
      await host.trashPath(node.path);
    } catch (error) {
      await showError(error);
      return;
    }
    // The text of a trashed file stays open, as an unsaved document that can be saved elsewhere.
    for (const tab of get().tabs) {
      if (tab.path !== null && isSameOrInside(node.path, tab.path)) {
        context.updateTab(tab.id, { path: null, title: untitledTitle(), dirty: true });
      }
    }
    context.setRecentFiles(get().recentFiles.filter((path) => !isSameOrInside(node.path, path)));
    await refreshTree();
  }

  return {
    openFolder,
    setFolder,
    refreshTree,
    setShowAll,
    setSearchQuery,
    openHit,
    insertImageLink,
    createEntry,
    renameEntry,
    trashEntry,
    stop: search.stop,
  };
}
