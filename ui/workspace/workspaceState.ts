// The workspace's state as one immutable record. The active tab's path and
// dirty flag are read from its record, so they can never disagree with it.

import type { Text } from "@codemirror/state";
import { baseName } from "../platform";
import { type TabMeta } from "./tabRecords";
import type { OutsideStatus } from "./diskVersions";
import type { SearchHit } from "./folderSearch";
import type { TreeNode } from "./folderTree";

/** How far the read of a file being opened has come. */
export interface OpeningFile {
  readonly name: string;
  /** Whole per cent of its bytes read. */
  readonly percent: number;
}

export interface WorkspaceState {
  /** Creation order; empty only until the main editor exists. */
  readonly tabs: readonly TabMeta[];
  readonly activeTabId: string;
  /**
   * The active tab's current text, as the editor's immutable text; a string
   * is made of it only where one is needed (saving, exporting, printing).
   */
  readonly docText: Text;
  /** True while a save or save-as write is in flight. */
  readonly saving: boolean;
  /** A large file being read for a tab, while it is read. */
  readonly opening: OpeningFile | null;
  /** The host's text of each tab's last failed save, kept until a save of that tab succeeds. */
  readonly saveFailures: Readonly<Record<string, string>>;
  /** The working folder of the sidebar. */
  readonly folder: string | null;
  readonly tree: readonly TreeNode[];
  /** The last listing of `folder` failed; `tree` is what was listed before. */
  readonly treeFailed: boolean;
  /** The sidebar's show-all choice. */
  readonly showAll: boolean;
  /** The sidebar's search box, as typed. */
  readonly searchQuery: string;
  readonly searchResults: readonly SearchHit[];
  /** True from the moment a search is scheduled until its answer arrives. */
  readonly searching: boolean;
  readonly searchFailed: boolean;
  /** Most recent first. */
  readonly recentFiles: readonly string[];
  readonly textZoom: number;
  /** Rendered document shown in the print root while a print is under way. */
  readonly printHtml: string | null;
  /** File tabs whose file changed under unsaved edits or was deleted, by tab id. */
  readonly outside: Readonly<Record<string, OutsideStatus>>;
}

export function activeTab(state: WorkspaceState): TabMeta | undefined {
  return state.tabs.find((tab) => tab.id === state.activeTabId);
}

export function activeOutsideStatus(state: WorkspaceState): OutsideStatus | undefined {
  return state.outside[state.activeTabId];
}

export function currentPath(state: WorkspaceState): string | null {
  return activeTab(state)?.path ?? null;
}

export function activeDirty(state: WorkspaceState): boolean {
  return activeTab(state)?.dirty ?? false;
}

/** Why the active tab's last save failed, or null. */
export function activeSaveFailure(state: WorkspaceState): string | null {
  return Object.hasOwn(state.saveFailures, state.activeTabId) ? state.saveFailures[state.activeTabId] : null;
}

/** "●" for unsaved changes, the file name or the bare untitled text, then the product name. */
export function windowTitle(path: string | null, dirty: boolean, untitled: string): string {
  return `${dirty ? "●" : ""}${path === null ? untitled : baseName(path)} - verdel`;
}

/** The failures without the one of tab `id`; the same record when it has none. */
export function withoutSaveFailure(
  failures: Readonly<Record<string, string>>,
  id: string,
): Readonly<Record<string, string>> {
  if (!Object.hasOwn(failures, id)) return failures;
  const { [id]: _, ...rest } = failures;
  return rest;
}
