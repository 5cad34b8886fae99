// Large rich-text pastes are converted away from the page's thread. Until the
// Markdown is ready, a marker shows where it will go and the editor stays in
// use; the text then replaces the pasted-over ranges, followed through every
// edit made meanwhile, also when the tab was away and comes back.

import { StateEffect, StateField, type ChangeDesc, type Extension } from "@codemirror/state";
import { Decoration, EditorView, ViewPlugin, WidgetType, type DecorationSet } from "@codemirror/view";
import { translate } from "../i18n";
import { htmlToMarkdown } from "./pasteHtml";

/** Clipboard HTML longer than this is converted in a worker. */
export const inlineHtmlLimit = 100_000;

interface Range {
  readonly from: number;
  readonly to: number;
}

interface Pending {
  readonly id: number;
  readonly ranges: readonly Range[];
}

// Text typed at the marker goes after the paste.
function mapRange(range: Range, changes: ChangeDesc): Range {
  const from = changes.mapPos(range.from, range.from === range.to ? -1 : 1);
  return { from, to: Math.max(from, changes.mapPos(range.to, -1)) };
}

const started = StateEffect.define<Pending>({
  map: (pending, changes) => ({ id: pending.id, ranges: pending.ranges.map((r) => mapRange(r, changes)) }),
});
const ended = StateEffect.define<number>();

class ConvertingMarker extends WidgetType {
  eq(): boolean {
    return true;
  }
  toDOM(): HTMLElement {
    const marker = document.createElement("span");
    marker.className = "cm-paste-converting";
    marker.textContent = translate("status.converting");
    return marker;
  }
  ignoreEvent(): boolean {
    return false;
  }
}

const marker = Decoration.widget({ widget: new ConvertingMarker(), side: -1 });

const pendingPastes = StateField.define<readonly Pending[]>({
  create: () => [],
  update(list, tr) {
    let next = tr.docChanged
      ? list.map((p) => ({ id: p.id, ranges: p.ranges.map((r) => mapRange(r, tr.changes)) }))
      : list;
    for (const effect of tr.effects) {
      if (effect.is(started)) next = [...next, effect.value];
      else if (effect.is(ended)) next = next.filter((p) => p.id !== effect.value);
    }
    return next;
  },
  provide: (field) =>
    EditorView.decorations.from(field, (list): DecorationSet =>
      Decoration.set(
        list.flatMap((p) => p.ranges.map((r) => marker.range(r.to))),
        true,
      ),
    ),
});

// Finished conversions by id, kept until a state holding their marker is shown.
const finished = new Map<number, string>();
let lastId = 0;

function insertFinished(view: EditorView): void {
  const list = view.state.field(pendingPastes, false) ?? [];
  const done = list.find((p) => finished.has(p.id));
  if (!done) return;
  const text = finished.get(done.id)!;
  finished.delete(done.id);
  // Nothing to put in leaves the pasted-over text as it is.
  const changes = view.state.changes(
    text === "" ? [] : done.ranges.map((r) => ({ from: r.from, to: r.to, insert: text })),
  );
  const selection = view.state.selection;
  // The caret follows the text only when it has stayed where the paste was made.
  const unmoved =
    selection.ranges.length === done.ranges.length &&
    selection.ranges.every((r, i) => r.from === done.ranges[i].from && r.to === done.ranges[i].to);
  view.dispatch({
    changes,
    selection: unmoved ? selection.map(changes, 1) : undefined,
    effects: ended.of(done.id),
    userEvent: "input.paste",
    scrollIntoView: unmoved,
  });
  insertFinished(view);
}

const inserter = ViewPlugin.define((view) => {
  queueMicrotask(() => insertFinished(view));
  return {
    update(update) {
      if (update.state.field(pendingPastes, false)?.some((p) => finished.has(p.id))) {
        queueMicrotask(() => insertFinished(view));
      }
    },
  };
});

/** The marker and the late insertion; part of the main pane. */
export const pasteConversion: Extension = [pendingPastes, inserter];

function convertInWorker(html: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./pasteWorker.ts", import.meta.url), { type: "module" });
    worker.onmessage = (event: MessageEvent<string>) => {
      worker.terminate();
      resolve(event.data);
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(event.message);
    };
    worker.postMessage(html);
  });
}

function convert(html: string): Promise<string> {
  if (html.length <= inlineHtmlLimit) return Promise.resolve(htmlToMarkdown(html));
  return convertInWorker(html).catch((error: unknown) => {
    console.error("the paste is converted on the page", error);
    return htmlToMarkdown(html);
  });
}

/**
 * Converts the HTML once it is there, large pieces in a worker, and then puts
 * `finish` of the Markdown over every range selected now.
 */
export function convertLater(view: EditorView, html: Promise<string>, finish: (converted: string) => string): void {
  const id = ++lastId;
  const ranges = view.state.selection.ranges.map((r) => ({ from: r.from, to: r.to }));
  view.dispatch({ effects: started.of({ id, ranges }) });
  html
    .then(convert)
    .then(finish, (error: unknown) => {
      console.error("the paste could not be converted", error);
      return finish("");
    })
    .then((text) => {
      finished.set(id, text);
      if (view.dom.isConnected) insertFinished(view);
    });
}
