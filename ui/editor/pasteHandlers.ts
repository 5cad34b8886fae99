// What the main pane makes of a paste or a drop before the editor library's
// own handling: rich text becomes Markdown, assistant chatter can be
// stripped, and images are stored through the workspace and linked.

import { EditorView } from "@codemirror/view";
import * as host from "../platform/host";
import { firstImageFile, firstImagePath, readImageFile, type PastedImage } from "./pasteImage";
import { pastedText } from "./pasteText";

export interface PasteContext {
  /** Apply the assistant clean-up to every text paste. */
  readonly cleanAiPaste: boolean;
  /** Stores an image and answers the Markdown that shows it, or null. */
  readonly onPasteImage?: (image: PastedImage) => Promise<string | null>;
}

// A web address pasted onto a selection is the Markdown support's to link.
function linksSelection(view: EditorView, plain: string): boolean {
  return !view.state.selection.main.empty && /^(https?:\/\/|mailto:|xmpp:|www\.)\S*$/.test(plain.trim());
}

function replaceSelection(view: EditorView, text: string): void {
  view.dispatch(view.state.replaceSelection(text), { userEvent: "input.paste", scrollIntoView: true });
}

// The Markdown goes over the selection in force once the image is stored,
// not the one of the moment of the paste.
async function insertImage(
  view: EditorView,
  image: Promise<PastedImage | null>,
  store: (image: PastedImage) => Promise<string | null>,
): Promise<void> {
  let read: PastedImage | null;
  try {
    read = await image;
  } catch (error) {
    console.error("the pasted image could not be read", error);
    return;
  }
  if (!read) return;
  const text = await store(read);
  if (text && view.dom.isConnected) replaceSelection(view, text);
}

function handlePaste(event: ClipboardEvent, view: EditorView, context: PasteContext): boolean {
  const data = event.clipboardData;
  if (!data) return false;
  const store = context.onPasteImage;
  const file = firstImageFile(data.files);
  if (file && store) {
    event.preventDefault();
    void insertImage(view, readImageFile(file), store);
    return true;
  }
  if (data.files.length > 0) return false;
  if (data.types.length === 0) {
    // A clipboard holding only a picture reaches the page without any data:
    // the host reads it.
    if (!store) return false;
    event.preventDefault();
    void insertImage(view, host.clipboardImage(), store);
    return true;
  }
  const html = data.getData("text/html");
  const plain = data.getData("text/plain");
  if (linksSelection(view, plain)) return false;
  const text = pastedText(html, plain, context.cleanAiPaste);
  if (text === null) return false;
  event.preventDefault();
  replaceSelection(view, text);
  return true;
}

function handleDrop(event: DragEvent, view: EditorView, context: PasteContext): boolean {
  const data = event.dataTransfer;
  const store = context.onPasteImage;
  if (!data || !store) return false;
  const file = firstImageFile(data.files);
  // A file manager's drop may carry only the files' addresses.
  const path = file ? null : firstImagePath(data.getData("text/uri-list"));
  if (!file && path === null) return false;
  event.preventDefault();
  const at = view.posAtCoords({ x: event.clientX, y: event.clientY });
  if (at !== null) view.dispatch({ selection: { anchor: at } });
  void insertImage(view, file ? readImageFile(file) : host.readImageFile(path!), store);
  return true;
}

/** The paste and drop handlers of the main pane; `context` is read at each event. */
export function pasteAndDrop(context: () => PasteContext) {
  return EditorView.domEventHandlers({
    paste: (event, view) => handlePaste(event, view, context()),
    drop: (event, view) => handleDrop(event, view, context()),
  });
}
