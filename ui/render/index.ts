// The render folder's public surface: print and export of a document, and
// the style sheet its printed form uses.

export { buildPrintCss } from "./documentCss";
export {
  createPrintController,
  exportHtml,
  exportWord,
  printDocument,
  type ExportHost,
  type ExportServices,
  type ExportSource,
  type SaveDialogRequest,
} from "./exportCommands";
