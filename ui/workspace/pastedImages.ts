// The workspace's side of a pasted or dropped image: the active document and
// the image settings at the moment of the paste decide where it goes.

import { imagePlan, storePastedImage, type PastedImage } from "../editor";
import { translate } from "../i18n";
import * as host from "../platform";
import type { SettingsStore } from "./settingsStore";
import type { Workspace } from "./workspace";
import { currentPath } from "./workspaceState";

export function pastedImageHandler(
  workspace: Workspace,
  settings: SettingsStore,
): (image: PastedImage) => Promise<string | null> {
  return async (image) => {
    const { imageMode, imagePlacement } = settings.get();
    const tabId = workspace.get().activeTabId;
    const text = await storePastedImage(image, imagePlan(imageMode, imagePlacement, currentPath(workspace.get())), {
      saveImageFile: (dir, stem, ext, dataBase64) => host.invoke("save_image_file", { dir, stem, ext, dataBase64 }),
      showError: (message) => host.messageBox(message, { title: translate("fs.errorTitle"), kind: "error" }),
    });
    // The link is relative to the document it was made for; another tab
    // shown meanwhile does not get it.
    return workspace.get().activeTabId === tabId ? text : null;
  };
}
