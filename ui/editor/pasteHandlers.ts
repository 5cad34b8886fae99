// What the main pane makes of a paste or a drop before the editor library's
// own handling: rich text becomes Markdown, assistant chatter can be
// stripped, and images are stored through the workspace and linked.

import type { Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { reportFailure } from "../platform";
import * as host from "../platform";
import { firstImageFile, firstImagePath, readImageFile, type PastedImage } from "./pasteImage";
import { convertLater, inlineHtmlLimit, pasteConversion } from "./pasteConversion";
import { convertsHtml, finishedPasteText, looksLikeMarkdown, pastedText } from "./pasteText";

export interface PasteContext {
  /** Apply the assistant clean-up to every text paste. */
  readonly cleanAiPaste: boolean;
  /** Stores an image and answers the Markdown that shows it, or null. */
  readonly onPasteImage?: (image: PastedImage) => Promise<string | null>;
}

/** Plain text longer than this comes with HTML too large for the engine to hand over quickly. */
const largePasteText = 20_000;

// A middle click pastes the primary selection, which only the engine reads.
const middlePasteWindowMs = 1000;
let lastMiddlePress = -Infinity;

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
    await reportFailure({ background: "the pasted image could not be read" }, error);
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
  const plain = data.getData("text/plain");
  if (linksSelection(view, plain)) return false;
  const cleanAi = context.cleanAiPaste;
  const finish = (converted: string) => finishedPasteText(converted, plain, cleanAi) ?? plain;
  if (
    plain.length > largePasteText &&
    data.types.includes("text/html") &&
    !looksLikeMarkdown(plain) &&
    Date.now() - lastMiddlePress > middlePasteWindowMs
  ) {
    // The engine checks and rewrites a large page's HTML before handing it
    // over, holding the page up for seconds: the host reads it as it is.
    event.preventDefault();
    convertLater(
      view,
      host.clipboardHtml().then(
        (html) => html ?? "",
        () => "",
      ),
      finish,
    );
    return true;
  }
  const html = data.getData("text/html");
  if (html.length > inlineHtmlLimit && convertsHtml(html, plain)) {
    event.preventDefault();
    convertLater(view, Promise.resolve(html), finish);
    return true;
  }
  const text = pastedText(html, plain, cleanAi);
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

/** The paste and drop handling of the main pane; `context` is read at each event. */
export function pasteAndDrop(context: () => PasteContext): Extension {
  return [
    EditorView.domEventHandlers({
      mousedown: (event) => {
        if (event.button === 1) lastMiddlePress = Date.now();
        return false;
      },
      // Files dragged in from outside are accepted, so that they arrive as
      // a drop rather than being opened by the web view.
      dragover: (event) => {
        const types = event.dataTransfer?.types ?? [];
        if (types.includes("Files") || types.includes("text/uri-list")) event.preventDefault();
        return false;
      },
      paste: (event, view) => handlePaste(event, view, context()),
      drop: (event, view) => handleDrop(event, view, context()),
    }),
    pasteConversion,
  ];
}
