// The plain-source pane beside the live pane. It never wraps, shows no live
// view and leaves paste and drop to the editor library.

import { useEffect, useRef } from "react";
import { EditorState, Extension } from "@codemirror/state";
import { EditorView, ViewUpdate } from "@codemirror/view";
import { fontChoices } from "./fonts";
import { sourcePaneExtensions } from "./editorConfig";
import { EditorOptions, fontSlot, lineNumberSlot, refill, themeSlot } from "./editorSlots";
import { setSourceSpacers, type SpacerEntry } from "./sourceSpacers";
import "../styles/editor.css";

export interface SourcePaneHandle {
  readonly view: EditorView;
  /** Replaces the whole state by a fresh one holding `text`; its history starts anew. */
  setDoc(text: string): void;
  /** Shows the extra space under the listed lines, and under no others. */
  setSpacers(entries: readonly SpacerEntry[]): void;
}

export interface SourcePaneProps {
  readonly initialDoc: string;
  readonly theme?: string;
  readonly fontFamily?: string;
  readonly fontSize?: number;
  readonly showLineNumbers?: boolean;
  onCreated?(handle: SourcePaneHandle): void;
  onDocChange?(update: ViewUpdate): void;
  onScroll?(): void;
  /** Lines were drawn anew or their heights measured. */
  onMeasured?(): void;
}

function optionsOf(props: SourcePaneProps): EditorOptions {
  return {
    theme: props.theme ?? "mono",
    showLineNumbers: props.showLineNumbers ?? true,
    wordWrap: false,
    livePreview: false,
    fontFamily: props.fontFamily ?? fontChoices[0].value,
    fontSize: props.fontSize ?? 15,
  };
}

export function SourcePane(props: SourcePaneProps) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const latest = useRef(props);
  latest.current = props;
  const options = optionsOf(props);

  useEffect(() => {
    const reports: Extension = EditorView.updateListener.of((update) => {
      if (update.docChanged || update.selectionSet) latest.current.onDocChange?.(update);
      if (update.viewportChanged || update.geometryChanged) latest.current.onMeasured?.();
    });
    const makeState = (text: string) =>
      EditorState.create({ doc: text, extensions: sourcePaneExtensions(optionsOf(latest.current), reports) });
    const created = new EditorView({ state: makeState(latest.current.initialDoc), parent: host.current! });
    const onScroll = () => latest.current.onScroll?.();
    created.scrollDOM.addEventListener("scroll", onScroll);
    view.current = created;
    latest.current.onCreated?.({
      view: created,
      setDoc: (text) => created.setState(makeState(text)),
      setSpacers: (entries) => created.dispatch({ effects: setSourceSpacers.of({ entries, scale: created.scaleY }) }),
    });
    return () => {
      view.current = null;
      created.scrollDOM.removeEventListener("scroll", onScroll);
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
    view.current?.dispatch({ effects: refill([fontSlot], options) });
  }, [options.fontFamily, options.fontSize]);

  return <div className="cm-host" ref={host} />;
}
