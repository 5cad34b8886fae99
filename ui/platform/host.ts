// The page's one bridge to the native host. Every other module reaches the
// host, its dialogs and its window through the functions exported here.

export type HostEvent = "open-file" | "window-resized" | "close-requested" | "file-changed" | "window-focus";

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  filters?: FileFilter[];
  /** Pick a folder instead of a file. */
  directory?: boolean;
  defaultPath?: string;
  title?: string;
}

/** A question asked before an existing file is replaced; "{name}" in the message becomes the file's name. */
export interface OverwriteQuestion {
  title: string;
  message: string;
  cancel: string;
  replace: string;
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
  /** The ending the page gives the chosen name; the dialog answers the name with it. */
  ending?: { readonly add: string; readonly keep: readonly string[] };
  /** Asks about the final name (ending included) before it replaces a file; declining returns to the dialog. */
  overwrite?: OverwriteQuestion;
}

export interface MessageOptions {
  title: string;
  kind: "info" | "warning" | "error";
  /** "okCancel" answers "Ok" or "Cancel"; "ok" answers "Ok"; a list answers the pressed label. */
  buttons?: "ok" | "okCancel" | string[];
}

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

type Channel = "invoke" | "shell";

function channel(name: Channel): MessageHandler {
  const handlers = (
    window as unknown as {
      webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
    }
  ).webkit?.messageHandlers;
  const found = handlers?.[name];
  if (!found) throw "the native host is not available";
  return found;
}

// The host answers only requests carrying the key it gives the page's top
// frame; frames inside the page never see it.
const hostKey = (window as unknown as { __verdelHostKey?: string }).__verdelHostKey ?? "";

// The engine rejects with an Error whose message is the host's text; callers
// get that text itself, as the host wrote it.
async function send<T>(name: Channel, request: { name: string; args: Record<string, unknown> }): Promise<T> {
  try {
    return (await channel(name).postMessage({ ...request, key: hostKey })) as T;
  } catch (error) {
    throw error instanceof Error ? error.message : String(error);
  }
}

/** Runs one host command; rejects with exactly the host's error text. */
export function invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>("invoke", { name, args });
}

function shell<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>("shell", { name, args });
}

// ---- events -----------------------------------------------------------------

type Listener = (payload: unknown) => void;
const listeners = new Map<HostEvent, Set<Listener>>();

window.addEventListener("verdel-host-event", (event) => {
  const { event: name, payload } = (event as CustomEvent<{ event: HostEvent; payload: unknown }>).detail;
  const current = listeners.get(name);
  if (name === "close-requested" && (!current || current.size === 0)) {
    // Nobody on the page wants a say in closing: close at once.
    void destroyWindow();
    return;
  }
  for (const listener of [...(current ?? [])]) listener(payload);
});

/** Listens to a host event until the returned function is called. */
export function listen(event: HostEvent, listener: Listener): () => void {
  let set = listeners.get(event);
  if (!set) listeners.set(event, (set = new Set()));
  set.add(listener);
  return () => {
    set.delete(listener);
  };
}

// ---- files changed outside the program ------------------------------------

/** What the disk holds at a path: a stamp that changes with every version of the file. */
export type DiskStamp = { stamp: string; mtime: number } | null | { error: string };

/** The stamps of the files at `paths`, in order; null where no file is. */
export async function fileStamps(paths: readonly string[]): Promise<DiskStamp[]> {
  const answer = await invoke<unknown>("file_stamps", { paths });
  if (!Array.isArray(answer) || answer.length !== paths.length) throw "file_stamps gave no list";
  return answer as DiskStamp[];
}

/** Replaces the files the host watches; each change to one comes as "file-changed". */
export function watchFiles(paths: readonly string[]): Promise<null> {
  return invoke<null>("watch_files", { paths });
}

/** The payload of "file-changed", when it is one. */
export function fileChange(payload: unknown): { path: string; kind: "changed" | "deleted" | "created" } | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { path, kind } = payload as Record<string, unknown>;
  if (typeof path !== "string" || (kind !== "changed" && kind !== "deleted" && kind !== "created")) return null;
  return { path, kind };
}

// ---- dialogs ----------------------------------------------------------------

/** The chosen path, or null when the dialog was cancelled. */
export function openDialog(options: OpenDialogOptions = {}): Promise<string | null> {
  return shell<string | null>("dialog_open", { ...options });
}

/** The chosen path, or null when the dialog was cancelled. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return shell<string | null>("dialog_save", { ...options });
}

/** The label of the pressed button. */
export function messageBox(message: string, options: MessageOptions): Promise<string> {
  return shell<string>("dialog_message", { message, ...options });
}

/** A confirmation: true when the user pressed OK. */
export async function confirmBox(message: string, title: string): Promise<boolean> {
  return (await messageBox(message, { title, kind: "warning", buttons: "okCancel" })) === "Ok";
}

// ---- window and view --------------------------------------------------------

export const minimizeWindow = () => shell<null>("window_minimize");
export const toggleMaximizeWindow = () => shell<null>("window_toggle_maximize");
/** Asks to close: the window emits "close-requested" first. */
export const closeWindow = () => shell<null>("window_close");
/** Ends the window without a close request. */
export const destroyWindow = () => shell<null>("window_destroy");
export const setWindowTitle = (title: string) => shell<null>("window_set_title", { title });
export const isWindowMaximized = () => shell<boolean>("window_is_maximized");
/** Starts moving the window with the pointer; call it once the mouse moves with the button held. */
export const startWindowDrag = () => shell<null>("window_start_drag");
/** The web view's own zoom factor (1 = 100 %). */
export const setViewZoom = (factor: number) => shell<null>("set_zoom", { factor });
/** Prints the page through the print dialog, which also offers PDF output. */
export const printPage = () => shell<null>("print");

/** The texts of the host's message for a page that keeps crashing, in the page's language. */
export interface CrashNotice {
  title: string;
  message: string;
  reload: string;
  quit: string;
}

export const setCrashNotice = (notice: CrashNotice) => shell<null>("set_crash_notice", { ...notice });

export function appVersion(): Promise<string> {
  return shell<string>("app_version");
}

let separator: Promise<string> | undefined;

/** The host's path separator. */
export function pathSeparator(): Promise<string> {
  separator ??= shell<string>("path_separator");
  return separator;
}

// ---- text files ------------------------------------------------------------

/** Bytes of a file read so far, against its size when it was opened. */
export type ReadProgress = (read: number, size: number) => void;

const invalidUtf8 = "stream did not contain valid UTF-8";

/**
 * Reads a UTF-8 text file whole, byte-order mark and line ends unchanged, and
 * fails as `read_text_file` does. The bytes stream to the page and are
 * decoded as they come, so a large file costs no message of its size and its
 * progress can be shown.
 */
export async function readTextFile(path: string, onProgress?: ReadProgress): Promise<string> {
  const { url, size } = await shell<{ url: string; size: number }>("open_read", { path });
  let body: ReadableStreamDefaultReader<Uint8Array>;
  try {
    const response = await fetch(url, { cache: "no-store" });
    if (!response.ok || !response.body) throw new Error(`${response.status} ${response.statusText}`);
    body = response.body.getReader();
  } catch (error) {
    throw `${path}: ${error instanceof Error ? error.message : String(error)}`;
  }
  const decoder = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
  const pieces: string[] = [];
  let read = 0;
  const decode = (bytes?: Uint8Array) => {
    try {
      return bytes ? decoder.decode(bytes, { stream: true }) : decoder.decode();
    } catch {
      throw invalidUtf8;
    }
  };
  for (;;) {
    let chunk: ReadableStreamReadResult<Uint8Array>;
    try {
      chunk = await body.read();
    } catch (error) {
      throw `${path}: ${error instanceof Error ? error.message : String(error)}`;
    }
    if (chunk.done) break;
    read += chunk.value.byteLength;
    const piece = decode(chunk.value);
    if (piece) pieces.push(piece);
    onProgress?.(read, size);
  }
  pieces.push(decode());
  return pieces.join("");
}

// ---- images from outside the page --------------------------------------------

/** An image as the host hands it over: its type and its bytes in Base64. */
export interface HostImage {
  mime: string;
  base64: string;
}

/**
 * The image on the desktop clipboard, or null when it holds none. The engine's
 * paste event carries no data for a clipboard that holds only a picture.
 */
export const clipboardImage = () => shell<HostImage | null>("clipboard_image");

/** Reads a regular image file by its path, e.g. one dropped from a file manager. */
export const readImageFile = (path: string) => invoke<HostImage>("read_image_file", { path });

/**
 * The HTML on the desktop clipboard as it was put there, or null. The engine's
 * own reading of a large page holds the page up for seconds.
 */
export const clipboardHtml = () => shell<string | null>("clipboard_html");
