import { createContext } from "react";
import type { TreeNode } from "../folderTree";

/** The inline edit in progress: a new entry in `dir`, or the rename of `path`. */
export type SidebarEdit =
  | { readonly kind: "new"; readonly dir: string; readonly asFolder: boolean }
  | { readonly kind: "rename"; readonly path: string; readonly initial: string; readonly isDir: boolean };

export interface TreeActions {
  readonly currentPath: string | null;
  readonly edit: SidebarEdit | null;
  startEdit(edit: SidebarEdit): void;
  commitEdit(edit: SidebarEdit, text: string, byKey: boolean): void;
  cancelEdit(byKey: boolean): void;
  openMenu(x: number, y: number, node: TreeNode): void;
  selectFile(path: string): void;
  selectImage(path: string): void;
  remove(node: TreeNode): void;
}

export const TreeActionsContext = createContext<TreeActions | null>(null);
