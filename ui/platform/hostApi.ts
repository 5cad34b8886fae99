// What the host answers to, as types: every command of its command table,
// every window service and every event, each with its arguments and its
// answer. The bridge takes its signatures from these maps, so a call with a
// wrong name or wrong arguments does not compile.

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

/** What the disk holds at a path: a stamp that changes with every version of the file. */
export type DiskStamp = { stamp: string; mtime: number } | null | { error: string };

/** An image as the host hands it over: its type and its bytes in Base64. */
export interface HostImage {
  mime: string;
  base64: string;
}

/** The texts of the host's message for a page that keeps crashing, in the page's language. */
export interface CrashNotice {
  title: string;
  message: string;
  reload: string;
  quit: string;
}

/** A folder's tree as the host lists it. */
export interface TreeNode {
  readonly name: string;
  readonly path: string;
  readonly is_dir: boolean;
  /** Null for anything that is not a folder. */
  readonly children: readonly TreeNode[] | null;
}

/** One line of a folder search. */
export interface SearchHit {
  readonly path: string;
  readonly name: string;
  readonly line: number;
  readonly text: string;
}

export interface FileChange {
  path: string;
  kind: "changed" | "deleted" | "created";
}

type NoArgs = Record<string, never>;

/** Bytes of a file read so far, against its size when it was opened. */
export type ReadProgress = (read: number, size: number) => void;

/** The host's command table: disk, app-data files, folders and images. */
export interface HostCommands {
  read_text_file: { args: { path: string }; result: string };
  write_text_file: { args: { path: string; contents: string }; result: null };
  take_opened_file: { args: NoArgs; result: string | null };
  default_save_dir: { args: NoArgs; result: string };
  save_settings_file: { args: { contents: string }; result: null };
  load_settings_file: { args: NoArgs; result: string | null };
  save_session: { args: { contents: string }; result: null };
  load_session: { args: NoArgs; result: string | null };
  save_draft: { args: { contents: string }; result: null };
  load_draft: { args: NoArgs; result: string | null };
  /** Answers the new file's path. */
  create_file: { args: { dir: string; name: string }; result: string };
  /** Answers the new folder's path. */
  create_folder: { args: { dir: string; name: string }; result: string };
  /** Answers the new path. */
  rename_path: { args: { from: string; name: string }; result: string };
  trash_path: { args: { path: string }; result: null };
  /** Answers the name the image was saved under. */
  save_image_file: { args: { dir: string; stem: string; ext: string; dataBase64: string }; result: string };
  read_image_file: { args: { path: string }; result: HostImage };
  read_dir_tree: { args: { path: string; showAll: boolean }; result: TreeNode[] };
  /** The stamps in the order of `paths`. */
  file_stamps: { args: { paths: readonly string[] }; result: DiskStamp[] };
  watch_files: { args: { paths: readonly string[] }; result: null };
  search_dir: { args: { dir: string; query: string }; result: SearchHit[] };
}

/** The window services of the shell: dialogs, the window, the view, the clipboard. */
export interface ShellServices {
  app_version: { args: NoArgs; result: string };
  path_separator: { args: NoArgs; result: string };
  window_minimize: { args: NoArgs; result: null };
  window_toggle_maximize: { args: NoArgs; result: null };
  window_is_maximized: { args: NoArgs; result: boolean };
  /** Asks to close: the window emits "close-requested" first. */
  window_close: { args: NoArgs; result: null };
  /** Ends the window without a close request. */
  window_destroy: { args: NoArgs; result: null };
  window_set_title: { args: { title: string }; result: null };
  window_start_drag: { args: NoArgs; result: null };
  set_zoom: { args: { factor: number }; result: null };
  /** Opens a file for one streamed read at `url`; `size` is its size in bytes when opened. */
  open_read: { args: { path: string }; result: { url: string; size: number } };
  /** The chosen path, or null when the dialog was cancelled. */
  dialog_open: { args: OpenDialogOptions; result: string | null };
  /** The chosen path, or null when the dialog was cancelled. */
  dialog_save: { args: SaveDialogOptions; result: string | null };
  /** The label of the pressed button. */
  dialog_message: { args: MessageOptions & { message: string }; result: string };
  set_crash_notice: { args: CrashNotice; result: null };
  print: { args: NoArgs; result: null };
  clipboard_image: { args: NoArgs; result: HostImage | null };
  clipboard_html: { args: NoArgs; result: string | null };
}

/** The host's events and what each carries. */
export interface HostEvents {
  "open-file": string;
  "window-resized": { width: number; height: number };
  "close-requested": null;
  "file-changed": FileChange;
  "window-focus": null;
}

export type HostEvent = keyof HostEvents;

interface Signature {
  args: object;
  result: unknown;
}

/** The arguments of a call: none may be left out where there are some to give. */
export type CallArgs<S extends Signature> = NoArgs extends S["args"] ? [args?: S["args"]] : [args: S["args"]];
