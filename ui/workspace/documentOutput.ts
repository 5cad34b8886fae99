// Printing and the two exports, run on the active document as the editor
// holds it, saved or not.

import { translate, type MessageKey } from "../i18n";
import * as host from "../platform";
import {
  createPrintController,
  exportHtml,
  exportWord,
  printDocument,
  type ExportServices,
  type ExportSource,
} from "../render";
import { suggestedFileName } from "./fileNames";
import { replaceFileQuestion } from "./questions";
import type { SettingsStore } from "./settingsStore";
import type { Workspace } from "./workspace";
import { currentPath } from "./workspaceState";

export interface DocumentOutput {
  print(): void;
  exportHtml(): void;
  exportWord(): void;
}

const services: ExportServices = {
  host: {
    defaultSaveDir: () => host.invoke("default_save_dir"),
    writeTextFile: (path, contents) => host.invoke("write_text_file", { path, contents }),
    saveDialog: (request) =>
      host.saveDialog({
        title: request.title,
        defaultPath: request.defaultPath,
        filters: request.filters.map((filter) => ({ name: filter.name, extensions: [...filter.extensions] })),
        ending: request.ending,
        overwrite: replaceFileQuestion(),
      }),
    messageBox: (message, options) => host.messageBox(message, options),
  },
  translate: (key, values) => translate(key as MessageKey, values),
  suggestedFileName,
};

export function createDocumentOutput(workspace: Workspace, settings: SettingsStore): DocumentOutput {
  const printer = createPrintController(
    { show: (html) => workspace.setPrintHtml(html), clear: () => workspace.setPrintHtml(null) },
    host.printPage,
  );
  const source = (): ExportSource => {
    const state = workspace.get();
    const { fontFamily, fontSize } = settings.get();
    return { text: state.docText.toString(), path: currentPath(state), folder: state.folder, fontFamily, fontSize };
  };
  return {
    print: () => void printDocument(workspace.get().docText.toString(), printer),
    exportHtml: () => void exportHtml(source(), services),
    exportWord: () => void exportWord(source(), services),
  };
}
