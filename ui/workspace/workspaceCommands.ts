// The workspace's command table: what each command id does here. A command
// whose action is not part of the program yet has no entry, so its menu entry
// is shown disabled.

import { editCommands, type EditCommandId } from "../editor";
import { isLocale, setLocale } from "../i18n";
import type { CommandTable } from "./commands";
import type { DocumentOutput } from "./documentOutput";
import { settingsAfterCommand } from "./settingsCommands";
import type { SettingsStore } from "./settingsStore";
import type { Workspace } from "./workspace";

export type WorkspaceDialog = "help" | "about" | "settings" | "goToLine";

const settingsCommandIds = [
  "layout_live",
  "layout_source",
  "layout_both",
  "font_larger",
  "font_smaller",
  "toggle_line_numbers",
  "toggle_word_wrap",
  "toggle_sidebar",
  "auto_save",
  "toggle_clean_ai",
  "image_mode_file",
  "image_mode_embed",
  "image_place_subfolder",
  "image_place_same",
] as const;

const editCommandIds: readonly EditCommandId[] = [
  "undo",
  "redo",
  "cut",
  "copy",
  "paste",
  "select_all",
  "find",
  "replace",
  "insert_datetime",
];

export function workspaceCommandTable(
  workspace: Workspace,
  settings: SettingsStore,
  output: DocumentOutput,
  openDialog: (dialog: WorkspaceDialog) => void,
): CommandTable {
  // Built from the record in force when the command runs, so quick
  // successive changes all take effect.
  const changeSettings = (id: string) => {
    const next = settingsAfterCommand(settings.get(), id);
    if (next) settings.update(next);
  };
  const onEditor = (id: EditCommandId) => () => {
    const view = workspace.view();
    if (view) editCommands[id](view);
  };

  return {
    fixed: {
      new_file: workspace.newDocument,
      open_file: () => void workspace.openFileByDialog(),
      clear_recent: workspace.clearRecent,
      save: () => void workspace.saveActive(),
      save_as: () => void workspace.saveActiveAs(),
      print: output.print,
      save_pdf: output.print,
      export_html: output.exportHtml,
      export_word: output.exportWord,
      quit: workspace.requestClose,
      ...Object.fromEntries(editCommandIds.map((id) => [id, onEditor(id)])),
      goto_line: () => openDialog("goToLine"),
      ...Object.fromEntries(settingsCommandIds.map((id) => [id, () => changeSettings(id)])),
      zoom_in: () => workspace.stepTextZoom(0.1),
      zoom_out: () => workspace.stepTextZoom(-0.1),
      zoom_reset: workspace.resetTextZoom,
      open_folder: () => void workspace.folders.openFolder(),
      show_all: () => workspace.folders.setShowAll(!workspace.get().showAll),
      open_settings: () => openDialog("settings"),
      help_markdown: () => openDialog("help"),
      about: () => openDialog("about"),
    },
    prefixed: {
      "recent:": (path) => void workspace.openRecent(path),
      app_theme_: (theme) => changeSettings(`app_theme_${theme}`),
      // Only a known language can be switched to; anything else is ignored.
      "set_locale:": (code) => {
        if (isLocale(code)) setLocale(code);
      },
      "font:": (font) => changeSettings(`font:${font}`),
      "page_style:": (style) => changeSettings(`page_style:${style}`),
    },
  };
}
