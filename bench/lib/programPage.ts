// What the page benchmarks reach in the running program's page.

import { EditorView } from "@codemirror/view";

/** The editor of the program's main pane. */
export function mainView(): EditorView {
  const editor = document.querySelector<HTMLElement>(".editor-pane .cm-editor");
  const view = editor ? EditorView.findFromDOM(editor) : null;
  if (!view) throw new Error("the program's main pane was not found");
  return view;
}

/** A file's text as the host's `read_text_file` answers it, whole in one message. */
export async function readThroughHost(path: string): Promise<string> {
  const raw = await (
    window as unknown as {
      webkit: { messageHandlers: { invoke: { postMessage(m: unknown): Promise<unknown> } } };
    }
  ).webkit.messageHandlers.invoke.postMessage({
    name: "read_text_file",
    args: { path },
    key: (window as unknown as { __verdelHostKey?: string }).__verdelHostKey ?? "",
  });
  if (typeof raw !== "string") throw new Error("no text was read");
  return raw;
}
