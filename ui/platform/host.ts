// The page's one bridge to the native host. Every other module reaches the
// host, its dialogs and its window through the functions exported here; the
// names, arguments and answers come from the maps in hostApi.

import type {
  CallArgs,
  CrashNotice,
  DiskStamp,
  FileChange,
  HostCommands,
  HostEvent,
  HostEvents,
  HostImage,
  MessageOptions,
  OpenDialogOptions,
  ReadProgress,
  SaveDialogOptions,
  ShellServices,
} from "./hostApi";

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

type Channel = "invoke" | "shell";

// The page's window; none where this module runs outside a web view (unit
// tests), and then there is no host to answer or to hear from.
const page = typeof window === "undefined" ? undefined : window;

function channel(name: Channel): MessageHandler {
  const handlers = (
    page as
      | {
          webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
        }
      | undefined
  )?.webkit?.messageHandlers;
  const found = handlers?.[name];
  if (!found) throw new Error("the native host is not available");
  return found;
}

// The host answers only requests carrying the key it gives the page's top
// frame; frames inside the page never see it.
const hostKey = (page as { __verdelHostKey?: string } | undefined)?.__verdelHostKey ?? "";

// The engine rejects with an Error whose message is the host's text, as the
// host wrote it; anything else thrown on the way becomes one too.
async function send(name: Channel, request: { name: string; args: object }): Promise<unknown> {
  try {
    return await channel(name).postMessage({ ...request, key: hostKey });
  } catch (error) {
    throw error instanceof Error ? error : new Error(String(error));
  }
}

/** Runs one host command; rejects with an Error whose message is exactly the host's text. */
export function invoke<K extends keyof HostCommands>(
  name: K,
  ...[args]: CallArgs<HostCommands[K]>
): Promise<HostCommands[K]["result"]> {
  return send("invoke", { name, args: args ?? {} }) as Promise<HostCommands[K]["result"]>;
}

function shell<K extends keyof ShellServices>(
  name: K,
  ...[args]: CallArgs<ShellServices[K]>
): Promise<ShellServices[K]["result"]> {
  return send("shell", { name, args: args ?? {} }) as Promise<ShellServices[K]["result"]>;
}

// ---- events -----------------------------------------------------------------

type Listener = (payload: never) => void;
const listeners = new Map<HostEvent, Set<Listener>>();

/** The payload of "file-changed", when it is one. */
function fileChange(payload: unknown): FileChange | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { path, kind } = payload as Record<string, unknown>;
  if (typeof path !== "string" || (kind !== "changed" && kind !== "deleted" && kind !== "created")) return null;
  return { path, kind };
}

// What each event must carry to reach its listeners; anything else is dropped.
const payloadCheck: { [E in HostEvent]: (payload: unknown) => HostEvents[E] | undefined } = {
  "open-file": (payload) => (typeof payload === "string" && payload !== "" ? payload : undefined),
  "window-resized": (payload) => payload as HostEvents["window-resized"],
  "close-requested": () => null,
  "file-changed": (payload) => fileChange(payload) ?? undefined,
  "window-focus": () => null,
};

page?.addEventListener("verdel-host-event", (event) => {
  const { event: name, payload } = (event as CustomEvent<{ event: HostEvent; payload: unknown }>).detail;
  const current = listeners.get(name);
  if (name === "close-requested" && (!current || current.size === 0)) {
    // Nobody on the page wants a say in closing: close at once.
    void destroyWindow();
    return;
  }
  const check = payloadCheck[name] as ((payload: unknown) => unknown) | undefined;
  const checked = check?.(payload);
  if (checked === undefined) return;
  for (const listener of [...(current ?? [])]) (listener as (payload: unknown) => void)(checked);
});

/** Listens to a host event until the returned function is called. */
export function listen<E extends HostEvent>(event: E, listener: (payload: HostEvents[E]) => void): () => void {
  let set = listeners.get(event);
  if (!set) listeners.set(event, (set = new Set()));
  set.add(listener);
  return () => {
    set.delete(listener);
  };
}

// ---- files changed outside the program ------------------------------------

/** The stamps of the files at `paths`, in order; null where no file is. */
export const fileStamps = (paths: readonly string[]): Promise<DiskStamp[]> => invoke("file_stamps", { paths });

/** Replaces the files the host watches; each change to one comes as "file-changed". */
export const watchFiles = (paths: readonly string[]) => invoke("watch_files", { paths });

// ---- dialogs ----------------------------------------------------------------

/** The chosen path, or null when the dialog was cancelled. */
export const openDialog = (options: OpenDialogOptions = {}) => shell("dialog_open", { ...options });

/** The chosen path, or null when the dialog was cancelled. */
export const saveDialog = (options: SaveDialogOptions = {}) => shell("dialog_save", { ...options });

/** The label of the pressed button. */
export const messageBox = (message: string, options: MessageOptions) =>
  shell("dialog_message", { message, ...options });

// ---- window and view --------------------------------------------------------

export const minimizeWindow = () => shell("window_minimize");
export const toggleMaximizeWindow = () => shell("window_toggle_maximize");
/** Asks to close: the window emits "close-requested" first. */
export const closeWindow = () => shell("window_close");
/** Ends the window without a close request. */
export const destroyWindow = () => shell("window_destroy");
export const setWindowTitle = (title: string) => shell("window_set_title", { title });
export const isWindowMaximized = () => shell("window_is_maximized");
/** Starts moving the window with the pointer; call it once the mouse moves with the button held. */
export const startWindowDrag = () => shell("window_start_drag");
/** The web view's own zoom factor (1 = 100 %). */
export const setViewZoom = (factor: number) => shell("set_zoom", { factor });
/** Prints the page through the print dialog, which also offers PDF output. */
export const printPage = () => shell("print");

export const setCrashNotice = (notice: CrashNotice) => shell("set_crash_notice", { ...notice });

export const appVersion = () => shell("app_version");

let separator: Promise<string> | undefined;

/** The host's path separator. */
export function pathSeparator(): Promise<string> {
  separator ??= shell("path_separator");
  return separator;
}

// ---- text files ------------------------------------------------------------

const invalidUtf8 = "stream did not contain valid UTF-8";

/**
 * Reads a UTF-8 text file whole, byte-order mark and line ends unchanged, and
 * fails as `read_text_file` does. The bytes stream to the page and are
 * decoded as they come, each decoded piece handed to `onPiece` in order, so a
 * large file costs no message of its size, is never joined into one string
 * here, and its progress can be shown.
 */
export async function readTextFile(
  path: string,
  onPiece: (piece: string) => void,
  onProgress?: ReadProgress,
): Promise<void> {
  const { url, size } = await shell("open_read", { path });
  let body: ReadableStreamDefaultReader<Uint8Array>;
  try {
    const response = await fetch(url, { cache: "no-store" });
    if (!response.ok || !response.body) throw new Error(`${response.status} ${response.statusText}`);
    body = response.body.getReader();
  } catch (error) {
    throw new Error(`${path}: ${error instanceof Error ? error.message : String(error)}`, { cause: error });
  }
  const decoder = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
  let read = 0;
  const decode = (bytes?: Uint8Array) => {
    try {
      return bytes ? decoder.decode(bytes, { stream: true }) : decoder.decode();
    } catch {
      throw new Error(invalidUtf8);
    }
  };
  for (;;) {
    let chunk: ReadableStreamReadResult<Uint8Array>;
    try {
      chunk = await body.read();
    } catch (error) {
      throw new Error(`${path}: ${error instanceof Error ? error.message : String(error)}`, { cause: error });
    }
    if (chunk.done) break;
    read += chunk.value.byteLength;
    const piece = decode(chunk.value);
    if (piece) onPiece(piece);
    onProgress?.(read, size);
  }
  const last = decode();
  if (last) onPiece(last);
}

// ---- images from outside the page --------------------------------------------

/**
 * The image on the desktop clipboard, or null when it holds none. The engine's
 * paste event carries no data for a clipboard that holds only a picture.
 */
export const clipboardImage = (): Promise<HostImage | null> => shell("clipboard_image");

/** Reads a regular image file by its path, e.g. one dropped from a file manager. */
export const readImageFile = (path: string) => invoke("read_image_file", { path });

/**
 * The HTML on the desktop clipboard as it was put there, or null. The engine's
 * own reading of a large page holds the page up for seconds.
 */
export const clipboardHtml = () => shell("clipboard_html");
