// The questions the workspace asks before it drops or replaces something,
// in the interface language, and what their answers mean.

import { translate } from "../i18n";
import { reportFailure, type MessageOptions, type OverwriteQuestion } from "../platform";

/** The host's message box: answers the label of the pressed button. */
export type MessageBox = (message: string, options: MessageOptions) => Promise<string>;

export type CloseAnswer = "save" | "discard" | "cancel";

/** Save / Don't save / Cancel for a tab with unsaved text; a box that fails to show counts as Cancel. */
export async function askToSaveBeforeClosing(messageBox: MessageBox, name: string): Promise<CloseAnswer> {
  const cancel = translate("dialog.cancel");
  const discard = translate("dialog.dontSave");
  const save = translate("dialog.save");
  let pressed: string;
  try {
    // The cancelling choice first: closing the box without a button counts as it.
    pressed = await messageBox(translate("dialog.closeUnsaved", { name }), {
      title: translate("fs.confirmTitle"),
      kind: "warning",
      buttons: [cancel, discard, save],
    });
  } catch (error) {
    await reportFailure({ background: "the close question could not be asked" }, error);
    return "cancel";
  }
  if (pressed === save) return "save";
  if (pressed === discard) return "discard";
  return "cancel";
}

/** True when the user agrees to drop another tab's unsaved text for the file about to be written. */
export async function confirmReplacingOpenTab(messageBox: MessageBox, name: string): Promise<boolean> {
  const replace = translate("dialog.replace");
  try {
    const pressed = await messageBox(translate("dialog.replaceOpenTab", { name }), {
      title: translate("fs.confirmTitle"),
      kind: "warning",
      buttons: [translate("dialog.cancel"), replace],
    });
    return pressed === replace;
  } catch (error) {
    await reportFailure({ background: "the replace question could not be asked" }, error);
    return false;
  }
}

/** An OK / Cancel question: true when the user pressed OK. */
export async function confirmBox(messageBox: MessageBox, message: string, title: string): Promise<boolean> {
  return (await messageBox(message, { title, kind: "warning", buttons: "okCancel" })) === "Ok";
}

/** The texts with which a save dialog asks before replacing an existing file; "{name}" is left for the dialog. */
export function replaceFileQuestion(): OverwriteQuestion {
  return {
    title: translate("fs.confirmTitle"),
    message: translate("dialog.replaceFile"),
    cancel: translate("dialog.cancel"),
    replace: translate("dialog.replace"),
  };
}
