// The workspace's host in the window: each call goes through the bridge.

import * as bridge from "../platform";
import type { WorkspaceHost } from "./workspaceHost";

export const bridgeHost: WorkspaceHost = {
  readTextFile: bridge.readTextFile,
  writeTextFile: (path, contents) => bridge.invoke("write_text_file", { path, contents }),
  fileStamps: bridge.fileStamps,
  watchFiles: bridge.watchFiles,
  defaultSaveDir: () => bridge.invoke("default_save_dir"),
  pathSeparator: bridge.pathSeparator,
  takeOpenedFile: () => bridge.invoke("take_opened_file"),
  loadSession: () => bridge.invoke("load_session"),
  saveSession: (contents) => bridge.invoke("save_session", { contents }),
  loadDraft: () => bridge.invoke("load_draft"),
  readDirTree: (path, showAll) => bridge.invoke("read_dir_tree", { path, showAll }),
  searchDir: (dir, query) => bridge.invoke("search_dir", { dir, query }),
  createFile: (dir, name) => bridge.invoke("create_file", { dir, name }),
  createFolder: (dir, name) => bridge.invoke("create_folder", { dir, name }),
  renamePath: (from, name) => bridge.invoke("rename_path", { from, name }),
  trashPath: (path) => bridge.invoke("trash_path", { path }),
  openDialog: bridge.openDialog,
  saveDialog: bridge.saveDialog,
  messageBox: bridge.messageBox,
  setWindowTitle: bridge.setWindowTitle,
  closeWindow: bridge.closeWindow,
  destroyWindow: bridge.destroyWindow,
  listen: bridge.listen,
};
