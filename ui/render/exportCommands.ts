// The export and print commands, given everything they use, so that the
// workspace can run them for its active document.

import {
  reportFailure,
  baseName,
  dirName,
  joinPath,
  stripMarkdownExtension,
  withEnding,
  type FileEnding,
} from "../platform";
import type { DocumentStyleOptions } from "./documentCss";
import { buildHtmlExport, buildWordExport } from "./exportDocuments";
import { renderMarkdown } from "./renderMarkdown";

export interface SaveDialogRequest {
  readonly title: string;
  readonly defaultPath: string;
  readonly filters: readonly { readonly name: string; readonly extensions: readonly string[] }[];
  /** The ending the export gives the chosen name, so that the dialog checks the name written. */
  readonly ending: FileEnding;
}

/** The host services an export uses. */
export interface ExportHost {
  /** The folder a save dialog starts in when nothing else gives one. */
  defaultSaveDir(): Promise<string>;
  writeTextFile(path: string, contents: string): Promise<unknown>;
  /** The chosen path, asked about before it replaces a file; nothing when cancelled. */
  saveDialog(options: SaveDialogRequest): Promise<string | null | undefined>;
  messageBox(message: string, options: { title: string; kind: "error" }): Promise<unknown>;
}

export interface ExportServices {
  readonly host: ExportHost;
  translate(key: string, values?: Record<string, string>): string;
  /** A file name ending in ".md" proposed from a document's text. */
  suggestedFileName(text: string): string;
}

/** The active document as it stands when the export starts. */
export interface ExportSource {
  readonly text: string;
  readonly path: string | null;
  /** The folder open in the sidebar. */
  readonly folder: string | null;
  readonly fontFamily: string;
  readonly fontSize: number;
}

/** Where the save dialog starts: the document's folder, else the open folder, else the host's default. */
export async function exportDirectory(
  path: string | null,
  folder: string | null,
  host: Pick<ExportHost, "defaultSaveDir">,
): Promise<string> {
  const chosen = path ? dirName(path) : folder;
  return chosen || host.defaultSaveDir();
}

/** The exported file's name without extension. */
export function exportBaseName(path: string | null, text: string, suggestedFileName: (text: string) => string): string {
  return stripMarkdownExtension(path ? baseName(path) : suggestedFileName(text));
}

export interface ExportFormat {
  readonly ending: FileEnding;
  readonly filterExtensions: readonly string[];
  readonly failureTitleKey: string;
  formatName(services: ExportServices): string;
  build(markdown: string, title: string, options: DocumentStyleOptions): Promise<string>;
}

export const htmlExportFormat: ExportFormat = {
  ending: { add: "html", keep: ["html", "htm"] },
  filterExtensions: ["html", "htm"],
  failureTitleKey: "error.exportHtmlFailed",
  formatName: () => "HTML",
  build: buildHtmlExport,
};

export const wordExportFormat: ExportFormat = {
  ending: { add: "doc", keep: ["doc", "docx"] },
  filterExtensions: ["doc"],
  failureTitleKey: "error.exportWordFailed",
  formatName: (services) => services.translate("fs.wordDoc"),
  build: buildWordExport,
};

/** The path written for the path chosen in the save dialog. */
export function exportTargetPath(format: ExportFormat, chosen: string): string {
  return withEnding(chosen, format.ending);
}

async function runExport(format: ExportFormat, source: ExportSource, services: ExportServices): Promise<void> {
  try {
    const directory = await exportDirectory(source.path, source.folder, services.host);
    const title = exportBaseName(source.path, source.text, services.suggestedFileName);
    const name = format.formatName(services);
    const chosen = await services.host.saveDialog({
      title: services.translate("fs.exportTitle", { name }),
      defaultPath: joinPath(directory, `${title}.${format.ending.add}`, "/"),
      filters: [{ name, extensions: format.filterExtensions }],
      ending: format.ending,
    });
    if (!chosen) return;
    const path = exportTargetPath(format, chosen);
    const contents = await format.build(source.text, title, {
      fontFamily: source.fontFamily,
      fontSizePx: source.fontSize,
    });
    await services.host.writeTextFile(path, contents);
  } catch (error) {
    await reportFailure({ box: services.host.messageBox, title: services.translate(format.failureTitleKey) }, error);
  }
}

/** The `export_html` command. Failures end in an error box; a cancelled dialog ends silently. */
export function exportHtml(source: ExportSource, services: ExportServices): Promise<void> {
  return runExport(htmlExportFormat, source, services);
}

/** The `export_word` command. Failures end in an error box; a cancelled dialog ends silently. */
export function exportWord(source: ExportSource, services: ExportServices): Promise<void> {
  return runExport(wordExportFormat, source, services);
}

/** Where the workspace shows the print root while a print is under way. */
export interface PrintView {
  show(renderedHtml: string): void;
  clear(): void;
}

export interface PrintController {
  print(renderedHtml: string): void;
}

// Long enough for the print root to be drawn before the print dialog copies the page.
export const printDelayMs = 60;

/**
 * Shows the HTML in the print root and opens the print dialog a moment later.
 * A newer request within the delay replaces the pending one; the root is
 * cleared when the print function returns, whatever it did.
 */
export function createPrintController(view: PrintView, printPage: () => unknown): PrintController {
  let pending: ReturnType<typeof setTimeout> | undefined;
  let latestRequest = 0;

  async function printNow(request: number): Promise<void> {
    try {
      await printPage();
    } catch (error) {
      await reportFailure({ background: "printing failed" }, error);
    } finally {
      if (request === latestRequest) view.clear();
    }
  }

  return {
    print(renderedHtml: string): void {
      const request = ++latestRequest;
      if (pending !== undefined) clearTimeout(pending);
      view.show(renderedHtml);
      pending = setTimeout(() => {
        pending = undefined;
        void printNow(request);
      }, printDelayMs);
    },
  };
}

/** The `print` and `save_pdf` commands. Printing reports nothing. */
export async function printDocument(text: string, controller: PrintController): Promise<void> {
  try {
    controller.print(await renderMarkdown(text));
  } catch (error) {
    await reportFailure({ background: "document could not be prepared for printing" }, error);
  }
}
