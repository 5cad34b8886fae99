// The working folder and everything the sidebar does through the workspace:
// choosing the folder, listing it, the show-all filter, the folder search,
// image links, and creating, renaming and trashing entries with the tabs and
// recent files following along.

import type { EditorView } from "@codemirror/view";
import { baseName, dirName, isSameOrInside } from "../platform/paths";
import { untitledTitle, type TabMeta } from "./tabRecords";
import { translate } from "../i18n";
import * as host from "../platform/host";
import { errorText } from "../platform/errors";
import { imageLinkTarget, linkDestination, movedPath, recentAfterRename } from "./entryPaths";
import { createFolderSearch, type SearchHit } from "./folderSearch";
import { storeShowAll, type TreeNode } from "./folderTree";
import type { WorkspaceState } from "./workspaceState";

export const lastFolderKey = "lastFolder";

export interface FolderContext {
  get(): WorkspaceState;
  set(fields: Partial<WorkspaceState>): void;
  openPath(path: string, line?: number): Promise<boolean>;
  updateTab(id: string, fields: Partial<Omit<TabMeta, "id">>): void;
  setRecentFiles(list: readonly string[]): void;
  view(): EditorView | null;
  storage: Storage | null;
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

async function showError(error: unknown): Promise<void> {
  await host
    .messageBox(errorText(error), { title: translate("fs.errorTitle"), kind: "error" })
    .catch((boxError: unknown) => console.error("the error box failed", error, boxError));
}

export function createFolderOperations(context: FolderContext): FolderOperations {
  const { get, set, storage } = context;
  const search = createFolderSearch(
    (dir, query) => host.invoke<readonly SearchHit[]>("search_dir", { dir, query }),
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
      const tree = await host.invoke<unknown>("read_dir_tree", { path: folder, showAll });
      if (!Array.isArray(tree)) throw new Error("read_dir_tree gave no list");
      // A listing of a folder that has since been replaced is of no use.
      if (get().folder === folder) set({ tree: tree as TreeNode[], treeFailed: false });
    } catch (error) {
      console.error("could not list", folder, error);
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
      console.error("the folder dialog failed", error);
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
        await host.invoke("create_folder", { dir, name });
        await refreshTree();
        return;
      }
      const path = await host.invoke<unknown>("create_file", { dir, name });
      await refreshTree();
      if (typeof path === "string") await context.openPath(path);
    } catch (error) {
      await showError(error);
    }
  }

  async function renameEntry(from: string, name: string, isFolder: boolean): Promise<void> {
    let to: unknown;
    try {
      to = await host.invoke<unknown>("rename_path", { from, name });
      if (typeof to !== "string") throw new Error("rename_path gave no path");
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
      confirmed = await host.confirmBox(
        translate("sidebar.confirmTrash", { name: node.name }),
        translate("dialog.delete"),
      );
    } catch (error) {
      console.error("the confirmation failed", error);
      return;
    }
    if (!confirmed) return;
    try {
      await host.invoke("trash_path", { path: node.path });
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
