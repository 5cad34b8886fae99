import { useEffect, useRef, type KeyboardEvent } from "react";
import { localeBinding } from "../../i18n";
import type { TreeNode } from "../folderTree";
import type { SidebarEdit } from "./sidebarEdit";

export interface TreeMenuState {
  readonly x: number;
  readonly y: number;
  readonly node: TreeNode;
}

export interface TreeContextMenuProps {
  menu: TreeMenuState;
  onStartEdit(edit: SidebarEdit): void;
  onDelete(node: TreeNode): void;
  /** `byKey` is true for Escape, so the focus can go back to the row. */
  onClose(byKey: boolean): void;
}

/** The small floating list of a tree row's actions. */
export function TreeContextMenu({ menu, onStartEdit, onDelete, onClose }: TreeContextMenuProps) {
  const { t } = localeBinding();
  const list = useRef<HTMLDivElement>(null);
  const { node } = menu;

  useEffect(() => {
    list.current?.querySelector<HTMLButtonElement>("button")?.focus();
    // The next click anywhere closes the menu. Only a click whose press came
    // after the menu opened counts: the release of the press that opened it
    // is not the user's next click. Items close it themselves.
    let pressed = false;
    const onPress = () => {
      pressed = true;
    };
    const onClick = () => {
      if (pressed) onClose(false);
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      onClose(true);
    };
    window.addEventListener("mousedown", onPress, true);
    window.addEventListener("click", onClick);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("mousedown", onPress, true);
      window.removeEventListener("click", onClick);
      window.removeEventListener("keydown", onKey);
    };
  }, [menu, onClose]);

  const choose = (action: () => void) => () => {
    onClose(false);
    action();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    const items = [...(list.current?.querySelectorAll<HTMLButtonElement>("button") ?? [])];
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    const step = event.key === "ArrowDown" ? 1 : -1;
    items[(at + step + items.length) % items.length]?.focus();
  };

  return (
    <div
      ref={list}
      className="tree-menu"
      role="menu"
      style={{ left: menu.x, top: menu.y }}
      onKeyDown={onKeyDown}
      onContextMenu={(event) => event.preventDefault()}
    >
      {node.is_dir && (
        <>
          <button
            type="button"
            role="menuitem"
            onClick={choose(() => onStartEdit({ kind: "new", dir: node.path, asFolder: false }))}
          >
            {t("sidebar.newFile")}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={choose(() => onStartEdit({ kind: "new", dir: node.path, asFolder: true }))}
          >
            {t("sidebar.newFolder")}
          </button>
        </>
      )}
      <button
        type="button"
        role="menuitem"
        onClick={choose(() => onStartEdit({ kind: "rename", path: node.path, initial: node.name, isDir: node.is_dir }))}
      >
        {t("sidebar.rename")}
      </button>
      <button type="button" role="menuitem" className="danger" onClick={choose(() => onDelete(node))}>
        {t("sidebar.deleteToTrash")}
      </button>
    </div>
  );
}
