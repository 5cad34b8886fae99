import { useCallback, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { baseName } from "../../platform";
import { localeBinding } from "../../i18n";
import { FileTypeIcon } from "../fileIcons";
import type { SearchHit } from "../folderSearch";
import type { TreeNode } from "../folderTree";
import { SearchResults } from "./SearchResults";
import { TreeActionsContext, type SidebarEdit, type TreeActions } from "./sidebarEdit";
import { TreeContextMenu, type TreeMenuState } from "./TreeContextMenu";
import { NewEntryEditor, TreeItem } from "./TreeItem";

export interface SidebarCallbacks {
  openFolder(): void;
  selectFile(path: string): void;
  selectImage(path: string): void;
  create(dir: string, name: string, asFolder: boolean): void;
  rename(path: string, name: string, isFolder: boolean): void;
  remove(node: TreeNode): void;
  queryChanged(query: string): void;
  openHit(hit: SearchHit): void;
  toggleShowAll(showAll: boolean): void;
  /** Escape: the keyboard goes back to the document. */
  leave(): void;
}

export interface SidebarProps {
  folder: string | null;
  tree: readonly TreeNode[];
  treeFailed: boolean;
  currentPath: string | null;
  query: string;
  results: readonly SearchHit[];
  searching: boolean;
  searchFailed: boolean;
  showAll: boolean;
  callbacks: SidebarCallbacks;
}

/** Moves the focus among the visible tree rows with the arrow keys. */
function stepTreeFocus(event: KeyboardEvent<HTMLDivElement>, leave: () => void): void {
  const rows = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="treeitem"]')];
  if (rows.length === 0) return;
  const at = rows.indexOf(document.activeElement as HTMLElement);
  let next: number;
  if (event.key === "ArrowDown") next = Math.min(at + 1, rows.length - 1);
  else if (event.key === "ArrowUp") next = Math.max(at - 1, 0);
  else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = rows.length - 1;
  else if (event.key === "Escape") {
    event.preventDefault();
    leave();
    return;
  } else return;
  event.preventDefault();
  rows[next].focus();
}

export function Sidebar(props: SidebarProps) {
  const { folder, tree, treeFailed, currentPath, query, results, searching, searchFailed, showAll, callbacks } = props;
  const { t } = localeBinding();
  const [edit, setEdit] = useState<SidebarEdit | null>(null);
  const [menu, setMenu] = useState<TreeMenuState | null>(null);
  const treeArea = useRef<HTMLDivElement>(null);
  const searchBox = useRef<HTMLInputElement>(null);
  const searchShown = query.trim() !== "";
  const aside = useRef<HTMLElement>(null);

  // Hidden while it has the keyboard, the sidebar hands the keyboard to the
  // document rather than to nowhere.
  const leave = callbacks.leave;
  useLayoutEffect(() => {
    const element = aside.current;
    return () => {
      if (element?.contains(document.activeElement)) requestAnimationFrame(leave);
    };
  }, [leave]);

  // The row that should have the keyboard: the active file's, else the first.
  const focusTree = useCallback(() => {
    const area = treeArea.current;
    if (!area) return;
    const rows = [...area.querySelectorAll<HTMLElement>('[role="treeitem"]')];
    (rows.find((row) => row.classList.contains("active")) ?? rows[0] ?? area).focus();
  }, []);

  const focusRow = useCallback((path: string) => {
    const row = [...(treeArea.current?.querySelectorAll<HTMLElement>('[role="treeitem"]') ?? [])].find(
      (element) => element.dataset.path === path,
    );
    row?.focus();
  }, []);

  const actions = useMemo<TreeActions>(
    () => ({
      currentPath,
      edit,
      startEdit: setEdit,
      commitEdit(done, text, byKey) {
        setEdit(null);
        if (byKey) requestAnimationFrame(focusTree);
        if (text.trim() === "") return;
        if (done.kind === "new") callbacks.create(done.dir, text, done.asFolder);
        else callbacks.rename(done.path, text, done.isDir);
      },
      cancelEdit(byKey) {
        const was = edit;
        setEdit(null);
        if (!byKey) return;
        requestAnimationFrame(() => (was?.kind === "rename" ? focusRow(was.path) : focusTree()));
      },
      openMenu: (x, y, node) => setMenu({ x, y, node }),
      selectFile: callbacks.selectFile,
      selectImage: callbacks.selectImage,
      remove: callbacks.remove,
    }),
    [currentPath, edit, callbacks, focusTree, focusRow],
  );

  const closeMenu = useCallback(
    (byKey: boolean) => {
      const row = menu?.node.path;
      setMenu(null);
      if (byKey && row !== undefined) requestAnimationFrame(() => focusRow(row));
    },
    [menu, focusRow],
  );

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === "Escape") {
      event.preventDefault();
      callbacks.leave();
    } else if (event.key === "ArrowDown") {
      event.preventDefault();
      const first = treeArea.current?.querySelector<HTMLElement>(searchShown ? ".hit-row" : '[role="treeitem"]');
      first?.focus();
    }
  };

  const newAtTop = edit?.kind === "new" && edit.dir === folder ? edit : null;

  return (
    <TreeActionsContext.Provider value={actions}>
      <aside className="sidebar" ref={aside}>
        <div className="sidebar-header">
          <button type="button" className="sidebar-open" onClick={callbacks.openFolder}>
            {t("sidebar.openFolder")}
          </button>
          {folder !== null && (
            <>
              <div className="sidebar-folder">
                <span className="sidebar-folder-name" title={folder}>
                  {baseName(folder)}
                </span>
                <button
                  type="button"
                  className="sidebar-tool"
                  title={t("sidebar.newFile")}
                  aria-label={t("sidebar.newFile")}
                  onClick={() => setEdit({ kind: "new", dir: folder, asFolder: false })}
                >
                  ＋
                </button>
                <button
                  type="button"
                  className="sidebar-tool"
                  title={t("sidebar.newFolder")}
                  aria-label={t("sidebar.newFolder")}
                  onClick={() => setEdit({ kind: "new", dir: folder, asFolder: true })}
                >
                  <FileTypeIcon name="" isDir size={14} />
                </button>
              </div>
              <label className="sidebar-filter" title={t("sidebar.filterTitle")}>
                <input
                  type="checkbox"
                  checked={showAll}
                  onChange={(event) => callbacks.toggleShowAll(event.target.checked)}
                />
                {t("sidebar.showOthers")}
              </label>
              <div className="sidebar-search">
                <input
                  ref={searchBox}
                  type="text"
                  value={query}
                  placeholder={t("sidebar.searchPlaceholder")}
                  spellCheck={false}
                  onChange={(event) => callbacks.queryChanged(event.target.value)}
                  onKeyDown={onSearchKey}
                />
                {searchShown && (
                  <button
                    type="button"
                    className="sidebar-clear"
                    title={t("sidebar.clearSearch")}
                    aria-label={t("sidebar.clearSearch")}
                    onClick={() => {
                      callbacks.queryChanged("");
                      searchBox.current?.focus();
                    }}
                  >
                    ×
                  </button>
                )}
              </div>
            </>
          )}
        </div>
        <div className="sidebar-body" ref={treeArea}>
          {searchShown ? (
            <SearchResults
              query={query}
              hits={results}
              searching={searching}
              failed={searchFailed}
              onOpenHit={callbacks.openHit}
              onLeave={() => searchBox.current?.focus()}
            />
          ) : (
            <div
              className="sidebar-tree"
              role="tree"
              tabIndex={folder !== null && tree.length > 0 ? 0 : -1}
              onFocus={(event) => {
                // Tabbing in lands on a row; Shift+Tab out of a row stops here on its way out.
                const from = event.relatedTarget;
                if (
                  event.target === event.currentTarget &&
                  !(from instanceof Node && event.currentTarget.contains(from))
                ) {
                  focusTree();
                }
              }}
              onKeyDown={(event) => stepTreeFocus(event, callbacks.leave)}
            >
              {folder === null && (
                <div className="sidebar-note">
                  {t("sidebar.emptyOpen1")}
                  <br />
                  {t("sidebar.emptyOpen2")}
                </div>
              )}
              {folder !== null && treeFailed && (
                <div className="sidebar-note sidebar-failed">{t("sidebar.listFailed")}</div>
              )}
              {folder !== null && tree.length === 0 && !newAtTop && !treeFailed && (
                <div className="sidebar-note">{t("sidebar.noMd")}</div>
              )}
              {newAtTop && <NewEntryEditor edit={newAtTop} depth={0} />}
              {tree.map((node) => (
                <TreeItem key={node.path} node={node} depth={0} />
              ))}
            </div>
          )}
        </div>
        {menu && <TreeContextMenu menu={menu} onStartEdit={setEdit} onDelete={callbacks.remove} onClose={closeMenu} />}
      </aside>
    </TreeActionsContext.Provider>
  );
}
