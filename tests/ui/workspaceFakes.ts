// A host and an editor for driving the workspace without a window: files in
// memory with stamps that change on every write, dialogs and boxes answered
// from a script, writes that can be held open or made to fail.

import { EditorState, StateEffect, Transaction, type TransactionSpec } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import type { EditorHandle } from "../../ui/editor/MarkdownEditor";
import type {
  DiskStamp,
  HostEvents,
  MessageOptions,
  OpenDialogOptions,
  SaveDialogOptions,
} from "../../ui/platform/hostApi";
import type { Workspace } from "../../ui/workspace/workspace";
import type { WorkspaceHost } from "../../ui/workspace/workspaceHost";

export interface Box {
  message: string;
  options: MessageOptions;
}

type Answer<T> = T | Error;

// The next scripted answer; without one, the fallback, else a failure that names the question.
function answerOf<T>(queue: Answer<T>[], what: string, fallback?: T): Promise<T> {
  if (queue.length === 0) {
    return fallback !== undefined ? Promise.resolve(fallback) : Promise.reject(new Error(`unscripted ${what}`));
  }
  const next = queue.shift()!;
  return next instanceof Error ? Promise.reject(next) : Promise.resolve(next);
}

/** A promise with its settlement in the test's hand. */
export function gate(): { promise: Promise<void>; open(): void } {
  let open!: () => void;
  const promise = new Promise<void>((resolve) => (open = resolve));
  return { promise, open };
}

export class FakeHost implements WorkspaceHost {
  /** Raw file contents by path, as the host would read them. */
  readonly files = new Map<string, string>();
  private readonly versions = new Map<string, number>();
  private clock = 1_700_000_000_000;
  readonly writes: { path: string; contents: string }[] = [];
  readonly boxes: Box[] = [];
  readonly saveDialogs: SaveDialogOptions[] = [];
  readonly titles: string[] = [];
  readonly savedSessions: string[] = [];
  /** Labels pressed in the next message boxes, in order; an Error makes a box fail. */
  readonly boxAnswers: Answer<string>[] = [];
  /** Paths chosen in the next save dialogs; null cancels. */
  readonly saveAnswers: Answer<string | null>[] = [];
  readonly openAnswers: Answer<string | null>[] = [];
  /** When set, the next writes wait for it; the failure, when set, rejects them. */
  writeGate: Promise<void> | null = null;
  writeFailure: string | null = null;
  session: string | null = null;
  sessionGate: Promise<void> | null = null;
  draft: string | null = null;
  openedFile: string | null = null;
  destroyed = false;
  private readonly listeners = new Map<string, Set<(payload: never) => void>>();

  constructor(files: Record<string, string> = {}) {
    for (const [path, contents] of Object.entries(files)) this.put(path, contents);
  }

  /** Writes a file as another program would, without telling anyone. */
  put(path: string, contents: string): void {
    this.files.set(path, contents);
    this.versions.set(path, (this.versions.get(path) ?? 0) + 1);
    this.clock += 1000;
  }

  remove(path: string): void {
    this.files.delete(path);
  }

  emit<E extends keyof HostEvents>(event: E, payload: HostEvents[E]): void {
    for (const listener of [...(this.listeners.get(event) ?? [])]) (listener as (p: HostEvents[E]) => void)(payload);
  }

  // In two pieces, as a streamed read hands them over.
  readTextFile = async (path: string, onPiece: (piece: string) => void): Promise<void> => {
    const contents = this.files.get(path);
    if (contents === undefined) throw new Error(`No such file or directory (os error 2): ${path}`);
    const half = contents.length >> 1;
    onPiece(contents.slice(0, half));
    onPiece(contents.slice(half));
  };

  writeTextFile = async (path: string, contents: string): Promise<null> => {
    if (this.writeGate) await this.writeGate;
    if (this.writeFailure !== null) throw new Error(this.writeFailure);
    this.put(path, contents);
    this.writes.push({ path, contents });
    return null;
  };

  fileStamps = async (paths: readonly string[]): Promise<DiskStamp[]> =>
    paths.map((path) =>
      this.files.has(path) ? { stamp: `${path}#${this.versions.get(path)}`, mtime: this.clock } : null,
    );

  watchFiles = async () => null;
  defaultSaveDir = async () => "/home/u/Documents";
  pathSeparator = async () => "/";
  takeOpenedFile = async () => this.openedFile;
  loadSession = async () => {
    if (this.sessionGate) await this.sessionGate;
    return this.session;
  };
  saveSession = async (contents: string) => {
    this.savedSessions.push(contents);
    return null;
  };
  loadDraft = async () => this.draft;
  readDirTree = async () => [];
  searchDir = async () => [];
  createFile = async (dir: string, name: string) => {
    const path = `${dir}/${name}`;
    this.put(path, "");
    return path;
  };
  createFolder = async (dir: string, name: string) => `${dir}/${name}`;
  renamePath = async (from: string, name: string) => from.replace(/[^/]*$/, name);
  trashPath = async (path: string) => {
    this.remove(path);
    return null;
  };
  openDialog = (_options: OpenDialogOptions) => answerOf(this.openAnswers, "open dialog", null);
  saveDialog = (options: SaveDialogOptions) => {
    this.saveDialogs.push(options);
    return answerOf(this.saveAnswers, "save dialog");
  };
  messageBox = (message: string, options: MessageOptions) => {
    this.boxes.push({ message, options });
    // An error box needs no answer and takes none of the script; a question does.
    return options.kind === "error" ? Promise.resolve("Ok") : answerOf(this.boxAnswers, message);
  };
  setWindowTitle = async (title: string) => {
    this.titles.push(title);
    return null;
  };
  closeWindow = async () => {
    this.emit("close-requested", null);
    return null;
  };
  destroyWindow = async () => {
    this.destroyed = true;
    return null;
  };
  listen = <E extends keyof HostEvents>(event: E, listener: (payload: HostEvents[E]) => void) => {
    let set = this.listeners.get(event);
    if (!set) this.listeners.set(event, (set = new Set()));
    set.add(listener);
    return () => void set.delete(listener);
  };
}

const noScroll = StateEffect.define<null>();

/**
 * The editor as the workspace sees it: real editor states in a stand-in
 * view, which reports each change of text to the workspace as the main
 * editor's update listener does.
 */
export function fakeEditor(workspace: () => Workspace, initialDoc = ""): EditorHandle {
  let state = EditorState.create({ doc: initialDoc });
  const view = {
    get state() {
      return state;
    },
    dispatch(...specs: (Transaction | TransactionSpec)[]) {
      const first = specs[0];
      const transaction = first instanceof Transaction ? first : state.update(...(specs as TransactionSpec[]));
      state = transaction.state;
      if (transaction.docChanged) workspace().editorChanged(state.doc);
    },
    focus() {},
    scrollSnapshot: () => noScroll.of(null),
  };
  return {
    view: view as unknown as EditorView,
    makeState: (text) => EditorState.create({ doc: text }),
    swapState: (next) => {
      state = next;
    },
  };
}

/** Types at the end of the active tab's text, as the user would. */
export function typeText(workspace: Workspace, text: string): void {
  const view = workspace.view()!;
  view.dispatch({ changes: { from: view.state.doc.length, insert: text }, userEvent: "input.type" });
}
