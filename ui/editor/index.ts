// The editor folder's public surface: the panes and bars the workspace
// mounts, the commands it runs on a view, and the text codec.

export { installAutomationHook } from "./automationHook";
export { encodeText, pieceDecoder, type DecodedDoc, type Eol } from "./codec";
export { isEditorChord, keyLabel, shortcutLabel, windowCommandOf, type WindowKeyCommand } from "./commandKeys";
export { editCommands, type EditCommandId } from "./editCommands";
export { EncodingChooser } from "./EncodingChooser";
export { fontChoices } from "./fonts";
export { FormatToolbar } from "./FormatToolbar";
export { syntaxEdit, type FormatName, type SyntaxTarget } from "./formatState";
export { layoutFlags, pageScale, paperWidthAt, splitAt } from "./layouts";
export { tooLongToDraw } from "./longLines";
export type { MarkdownCommand } from "./markdownCommands";
export { MarkdownEditor, type EditorHandle } from "./MarkdownEditor";
export { createPaneSync } from "./paneSync";
export type { PastedImage } from "./pasteImage";
export { imagePlan, storePastedImage } from "./pasteImageStore";
export { shortcutKeyName } from "./physicalKeys";
export { SourcePane, type SourcePaneHandle } from "./SourcePane";
export { SyntaxBar } from "./SyntaxBar";
export { editorThemeId } from "./themes";
