// Every call the workspace makes to the host, as one interface: the window
// passes the bridge (bridgeHost), unit tests pass a fake.

import type { HostEvents, SaveDialogOptions } from "../platform";
import type { DiskAccess } from "./diskWatch";
import type { FolderAccess } from "./folderOperations";

export interface WorkspaceHost extends DiskAccess, FolderAccess {
  defaultSaveDir(): Promise<string>;
  pathSeparator(): Promise<string>;
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
  /** A file handed to the program before the page was there to take it. */
  takeOpenedFile(): Promise<string | null>;
  loadSession(): Promise<string | null>;
  saveSession(contents: string): Promise<unknown>;
  loadDraft(): Promise<string | null>;
  setWindowTitle(title: string): Promise<unknown>;
  /** Asks to close: the host answers with "close-requested". */
  closeWindow(): Promise<unknown>;
  /** Ends the window without a close request. */
  destroyWindow(): Promise<unknown>;
  listen<E extends "open-file" | "close-requested" | "file-changed" | "window-focus">(
    event: E,
    listener: (payload: HostEvents[E]) => void,
  ): () => void;
}
