// The main editor pane. One view serves every tab: the workspace keeps one
// state per tab, made by `makeState`, and installs it with `swapState`.

import { useEffect, useRef } from "react";
import { EditorState, Text, type StateEffect } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { fontChoices } from "./fonts";
import { mainEditorExtensions } from "./editorConfig";
import { drawableOptions } from "./longLines";
import { EditorReports, editorReports, reportCaretState } from "./editorReports";
import { pasteAndDrop, type PasteContext } from "./pasteHandlers";
import {
  EditorOptions,
  fontSlot,
  lineNumberSlot,
  livePreviewSlots,
  mainEditorSlots,
  refill,
  themeSlot,
  wrapSlot,
} from "./editorSlots";
import "../styles/editor.css";

export interface EditorHandle {
  readonly view: EditorView;
  /** A fresh state holding `text`, configured with the properties in force. */
  makeState(text: string | Text): EditorState;
  /** Installs a stored state and re-fills every slot with the properties in force. */
  swapState(state: EditorState): void;
}

export interface MarkdownEditorProps extends EditorReports, Partial<EditorOptions>, Partial<PasteContext> {
  readonly initialDoc: string;
  onCreated?(handle: EditorHandle): void;
}

function optionsOf(props: MarkdownEditorProps): EditorOptions {
  return {
    theme: props.theme ?? "light",
    showLineNumbers: props.showLineNumbers ?? false,
    wordWrap: props.wordWrap ?? true,
    livePreview: props.livePreview ?? false,
    fontFamily: props.fontFamily ?? fontChoices[0].value,
    fontSize: props.fontSize ?? 15,
  };
}

export function MarkdownEditor(props: MarkdownEditorProps) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  // Callbacks and properties are read at the moment of use.
  const latest = useRef(props);
  latest.current = props;
  const options = optionsOf(props);

  useEffect(() => {
    const reports = editorReports(() => latest.current);
    const paste = pasteAndDrop(() => ({
      cleanAiPaste: latest.current.cleanAiPaste ?? false,
      onPasteImage: latest.current.onPasteImage,
    }));
    // A document with a line too long to draw is made and shown without the
    // live view and wrapping from the start, never laid out with them first.
    const makeState = (text: string | Text) => {
      const doc = typeof text === "string" ? Text.of(text.split("\n")) : text;
      const options = drawableOptions(optionsOf(latest.current), doc);
      return EditorState.create({ doc, extensions: mainEditorExtensions(options, reports, paste) });
    };
    const created = new EditorView({ state: makeState(latest.current.initialDoc), parent: host.current! });
    const scrollPositions = new WeakMap<EditorState, StateEffect<unknown>>();
    view.current = created;
    latest.current.onCreated?.({
      view: created,
      makeState,
      // A stored state keeps the slot contents of the moment it was last
      // shown. Installing it is no update, so its caret is reported here:
      // the toolbar and the syntax bar must not go on showing the last tab's.
      // Each state comes back scrolled where it was left; one shown for the
      // first time starts at its caret, not at the last one's scroll position.
      swapState: (state) => {
        scrollPositions.set(created.state, created.scrollSnapshot());
        const options = drawableOptions(optionsOf(latest.current), state.doc);
        created.setState(state.update({ effects: refill(mainEditorSlots, options) }).state);
        const scroll = scrollPositions.get(state);
        if (!scroll) created.scrollDOM.scrollTop = 0;
        created.dispatch({ effects: scroll ?? EditorView.scrollIntoView(created.state.selection.main.head) });
        reportCaretState(latest.current, created.state);
      },
    });
    return () => {
      view.current = null;
      created.destroy();
    };
  }, []);

  useEffect(() => {
    view.current?.dispatch({ effects: refill([themeSlot], options) });
  }, [options.theme]);
  useEffect(() => {
    view.current?.dispatch({ effects: refill([lineNumberSlot], options) });
  }, [options.showLineNumbers]);
  useEffect(() => {
    view.current?.dispatch({ effects: refill([wrapSlot], options) });
  }, [options.wordWrap]);
  useEffect(() => {
    view.current?.dispatch({ effects: refill(livePreviewSlots, options) });
  }, [options.livePreview]);
  useEffect(() => {
    view.current?.dispatch({ effects: refill([fontSlot], options) });
  }, [options.fontFamily, options.fontSize]);

  return <div className="cm-host" ref={host} />;
}
