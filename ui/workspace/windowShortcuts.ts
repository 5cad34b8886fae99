// Installs the window-wide keys. The listener runs in the capture phase, so
// the keys act wherever the focus is and the editor never gets their default.

import { useEffect } from "react";
import { shortcutAction } from "./shortcuts";
import type { Workspace } from "./workspace";

export function useWindowShortcuts(workspace: Workspace, runCommand: (id: string) => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutAction(event);
      if (action === null) return;
      event.preventDefault();
      if (action === "next_tab") workspace.cycleTab(1);
      else if (action === "previous_tab") workspace.cycleTab(-1);
      else if (action === "close_tab") void workspace.closeTab(workspace.get().activeTabId);
      else runCommand(action);
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [workspace, runCommand]);
}
