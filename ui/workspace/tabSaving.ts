// Saving the active tab to its file or to a file the user chooses. A save the
// user asked for reports a failure in an error box; an auto-save only marks
// the tab, so a failing disk does not raise a box per pause in typing. Either
// way the status bar shows the failure until a save succeeds.

import { encodeText } from "../editor";
import { translate } from "../i18n";
import { errorText, reportFailure, baseName, dirName, joinPath } from "../platform";
import type { DiskWatch } from "./diskWatch";
import type { EditorTabs, TabStore } from "./editorTabs";
import { markdownEnding, suggestedFileName, withMarkdownEnding } from "./fileNames";
import { confirmReplacingOpenTab, replaceFileQuestion } from "./questions";
import type { WorkspaceHost } from "./workspaceHost";
import { activeTab, withoutSaveFailure } from "./workspaceState";

export interface SavingContext extends TabStore {
  tabs: EditorTabs;
  disk: DiskWatch;
  host: Pick<WorkspaceHost, "defaultSaveDir" | "pathSeparator" | "saveDialog" | "messageBox">;
  /** A file was written under a new name. */
  savedAs(path: string): void;
}

export interface TabSaving {
  /** True once the text is written; false when it was not. */
  saveActive(startedBy: "user" | "auto"): Promise<boolean>;
  /** True once the text is written under the chosen name; false when cancelled or failed. */
  saveActiveAs(): Promise<boolean>;
}

export function createTabSaving(context: SavingContext): TabSaving {
  const { get, set, tabs, disk, host } = context;
  let writesInFlight = 0;

  const tabById = (id: string) => get().tabs.find((tab) => tab.id === id);

  function beginWrite(): void {
    writesInFlight++;
    set({ saving: true });
  }

  function endWrite(): void {
    writesInFlight--;
    set({ saving: writesInFlight > 0 });
  }

  async function saveActive(startedBy: "user" | "auto"): Promise<boolean> {
    const tab = activeTab(get());
    if (!tabs.editor() || !tab) return false;
    if (tab.path === null) return startedBy === "user" && saveActiveAs();
    const { id, path, eol, bom } = tab;
    const revision = tabs.revisionOf(id);
    const contents = encodeText(get().docText.toString(), eol, bom);
    beginWrite();
    try {
      if (!(await disk.write(id, path, contents, startedBy === "user"))) {
        endWrite();
        return false;
      }
    } catch (error) {
      const message = errorText(error);
      if (tabById(id)) set({ saveFailures: { ...get().saveFailures, [id]: message } });
      endWrite();
      await reportFailure(
        startedBy === "user"
          ? { box: host.messageBox, title: translate("error.saveFailed") }
          : { background: `auto-save of ${path} failed` },
        error,
      );
      return false;
    }
    endWrite();
    // Clean only if this tab still has the text that was written, at the same place.
    const now = tabById(id);
    if (now) {
      const clean = now.path === path && tabs.revisionOf(id) === revision;
      set({
        tabs: clean ? tabs.withTab(id, { dirty: false }) : get().tabs,
        saveFailures: withoutSaveFailure(get().saveFailures, id),
      });
    }
    return true;
  }

  async function saveActiveAs(): Promise<boolean> {
    const tab = activeTab(get());
    if (!tabs.editor() || !tab) return false;
    // The tab asked for, even if another one becomes active while the dialog is open.
    const id = tab.id;
    try {
      const name = tab.path !== null ? baseName(tab.path) : suggestedFileName(get().docText.toString());
      let folder = tab.path !== null ? dirName(tab.path) : get().folder;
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
      const holder = get().tabs.find((other) => other.id !== id && other.path === path);
      if (holder?.dirty && !(await confirmReplacingOpenTab(host.messageBox, holder.title))) return false;
      const target = tabById(id);
      if (!target) return false;
      const revision = tabs.revisionOf(id);
      const contents = encodeText(tabs.textOf(id), target.eol, target.bom);
      beginWrite();
      try {
        await disk.writeAs(id, path, contents);
      } finally {
        endWrite();
      }
      for (const other of get().tabs.filter((other) => other.id !== id && other.path === path)) {
        tabs.dropTab(other.id);
      }
      if (tabById(id)) {
        const clean = tabs.revisionOf(id) === revision;
        set({
          tabs: tabs.withTab(id, { path, title: baseName(path), ...(clean ? { dirty: false } : {}) }),
          saveFailures: withoutSaveFailure(get().saveFailures, id),
        });
      }
      context.savedAs(path);
      return true;
    } catch (error) {
      await reportFailure({ box: host.messageBox, title: translate("error.saveAsFailed") }, error);
      return false;
    }
  }

  return { saveActive, saveActiveAs };
}
