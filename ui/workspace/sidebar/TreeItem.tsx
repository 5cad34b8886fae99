import { useContext, useState, type KeyboardEvent, type MouseEvent } from "react";
import { localeBinding } from "../../i18n";
import { FileTypeIcon } from "../fileIcons";
import type { TreeNode } from "../folderTree";
import { fileKind } from "./fileKind";
import { NameEditor } from "./NameEditor";
import { TreeActionsContext, type SidebarEdit } from "./sidebarEdit";
import { rowIndent } from "./treeLayout";

export interface TreeItemProps {
  node: TreeNode;
  depth: number;
}

/** One tree row, and for an expanded folder its children below it. */
export function TreeItem({ node, depth }: TreeItemProps) {
  const { t } = localeBinding();
  const actions = useContext(TreeActionsContext)!;
  const [expanded, setExpanded] = useState(true);
  const { edit } = actions;
  const renaming = edit?.kind === "rename" && edit.path === node.path ? edit : null;
  const newInside = edit?.kind === "new" && edit.dir === node.path ? edit : null;
  const open = node.is_dir && (expanded || newInside !== null);
  const image = !node.is_dir && fileKind(node.name) === "image";
  const active = !node.is_dir && node.path === actions.currentPath;

  const activate = () => {
    if (node.is_dir) setExpanded(!open);
    else if (image) actions.selectImage(node.path);
    else actions.selectFile(node.path);
  };

  const onContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    actions.openMenu(event.clientX, event.clientY, node);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const key = event.key;
    if (key === "Enter" || key === " ") activate();
    else if (key === "ArrowRight" && node.is_dir) {
      if (open) firstChildRow(event.currentTarget)?.focus();
      else setExpanded(true);
    } else if (key === "ArrowLeft") {
      if (node.is_dir && open && !newInside) setExpanded(false);
      else parentRow(event.currentTarget)?.focus();
    } else if (key === "F2")
      actions.startEdit({ kind: "rename", path: node.path, initial: node.name, isDir: node.is_dir });
    else if (key === "Delete") actions.remove(node);
    else if (key === "ContextMenu" || (key === "F10" && event.shiftKey)) {
      const box = event.currentTarget.getBoundingClientRect();
      actions.openMenu(box.left + 24, box.bottom, node);
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };

  const row = renaming ? (
    <NameEditor
      depth={depth}
      initial={renaming.initial}
      onCommit={(text) => actions.commitEdit(renaming, text, true)}
      onCancel={(byKey) => actions.cancelEdit(byKey)}
    />
  ) : (
    <div
      className={active ? "tree-row active" : "tree-row"}
      role="treeitem"
      aria-expanded={node.is_dir ? open : undefined}
      aria-selected={active}
      tabIndex={-1}
      data-path={node.path}
      style={{ paddingLeft: rowIndent(depth) }}
      title={image ? t("sidebar.insertImageTitle") : node.path}
      onClick={activate}
      onContextMenu={onContextMenu}
      onKeyDown={onKeyDown}
    >
      <span className="tree-caret">{node.is_dir ? (open ? "▾" : "▸") : ""}</span>
      <FileTypeIcon name={node.name} isDir={node.is_dir} open={open} size={16} />
      <span className="tree-name">{node.name}</span>
    </div>
  );

  if (!node.is_dir) return row;
  return (
    <>
      {row}
      {open && (
        <div role="group">
          {newInside && <NewEntryEditor edit={newInside} depth={depth + 1} />}
          {(node.children ?? []).map((child) => (
            <TreeItem key={child.path} node={child} depth={depth + 1} />
          ))}
        </div>
      )}
    </>
  );
}

// A folder's children follow its row in a group of their own.
function firstChildRow(row: HTMLElement): HTMLElement | null {
  const group = row.nextElementSibling;
  return group?.getAttribute("role") === "group" ? group.querySelector<HTMLElement>('[role="treeitem"]') : null;
}

function parentRow(row: HTMLElement): HTMLElement | null {
  const group = row.parentElement;
  if (group?.getAttribute("role") !== "group") return null;
  const parent = group.previousElementSibling;
  return parent instanceof HTMLElement && parent.getAttribute("role") === "treeitem" ? parent : null;
}

export function NewEntryEditor({ edit, depth }: { edit: SidebarEdit; depth: number }) {
  const actions = useContext(TreeActionsContext)!;
  return (
    <NameEditor
      depth={depth}
      initial=""
      onCommit={(text) => actions.commitEdit(edit, text, true)}
      onCancel={(byKey) => actions.cancelEdit(byKey)}
    />
  );
}
