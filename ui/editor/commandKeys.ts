// Every key chord the program names, kept as data in one table: the command
// it runs, where it acts, and its key in the editor library's notation
// ("Mod-Shift-s"). The editor's bindings, the window-wide keys and every
// shortcut text shown in menus, tooltips and the Markdown reference are made
// from it, so a key and its label cannot drift apart.

/**
 * Where a chord acts. "window": anywhere in the window, whatever has the
 * focus; "editor": the program's own binding inside an editor pane;
 * "library": a key the editor library or the web view binds itself, listed
 * here only for its label.
 */
type KeyScope = "window" | "editor" | "library";

export const commandKeys = [
  { command: "toggle_sidebar", key: "Mod-Shift-b", scope: "window" },
  { command: "next_tab", key: "Mod-Tab", scope: "window" },
  { command: "previous_tab", key: "Mod-Shift-Tab", scope: "window" },
  { command: "save_as", key: "Mod-Shift-s", scope: "window" },
  { command: "save", key: "Mod-s", scope: "window" },
  { command: "new_file", key: "Mod-n", scope: "window" },
  { command: "open_file", key: "Mod-o", scope: "window" },
  { command: "close_tab", key: "Mod-w", scope: "window" },
  { command: "goto_line", key: "Mod-g", scope: "window" },
  { command: "print", key: "Mod-p", scope: "window" },

  { command: "bold", key: "Mod-b", scope: "editor" },
  { command: "italic", key: "Mod-i", scope: "editor" },
  { command: "strike", key: "Mod-Shift-x", scope: "editor" },
  { command: "code", key: "Mod-e", scope: "editor" },
  { command: "heading_1", key: "Mod-1", scope: "editor" },
  { command: "heading_2", key: "Mod-2", scope: "editor" },
  { command: "heading_3", key: "Mod-3", scope: "editor" },
  { command: "heading_4", key: "Mod-4", scope: "editor" },
  { command: "heading_5", key: "Mod-5", scope: "editor" },
  { command: "heading_6", key: "Mod-6", scope: "editor" },
  { command: "body_text", key: "Mod-0", scope: "editor" },
  { command: "bullet", key: "Mod-Shift-8", scope: "editor" },
  { command: "ordered", key: "Mod-Shift-7", scope: "editor" },
  { command: "check", key: "Mod-Shift-9", scope: "editor" },
  { command: "quote", key: "Mod-Shift-.", scope: "editor" },
  { command: "link", key: "Mod-k", scope: "editor" },
  { command: "image", key: "Mod-Shift-p", scope: "editor" },
  { command: "codeblock", key: "Mod-Shift-e", scope: "editor" },
  { command: "table", key: "Mod-Shift-t", scope: "editor" },
  { command: "rule", key: "Mod-Shift-l", scope: "editor" },
  { command: "replace", key: "Mod-h", scope: "editor" },

  { command: "undo", key: "Mod-z", scope: "library" },
  { command: "redo", key: "Mod-y", scope: "library" },
  { command: "cut", key: "Mod-x", scope: "library" },
  { command: "copy", key: "Mod-c", scope: "library" },
  { command: "paste", key: "Mod-v", scope: "library" },
  { command: "select_all", key: "Mod-a", scope: "library" },
  { command: "find", key: "Mod-f", scope: "library" },
] as const satisfies readonly { command: string; key: string; scope: KeyScope }[];

type CommandKey = (typeof commandKeys)[number];
export type KeyCommand = CommandKey["command"];
export type WindowKeyCommand = Extract<CommandKey, { scope: "window" }>["command"];
export type EditorKeyCommand = Extract<CommandKey, { scope: "editor" }>["command"];

const keyByCommand = new Map<string, string>(commandKeys.map((entry) => [entry.command, entry.key]));

/** The chord of a command in the editor library's notation. */
export function keyOf(command: KeyCommand): string {
  return keyByCommand.get(command)!;
}

/** A chord as the interface writes it: "Mod-Shift-s" becomes "Ctrl+Shift+S". */
function chordLabel(key: string): string {
  return key
    .split("-")
    .map((part) => (part === "Mod" ? "Ctrl" : part.length === 1 ? part.toUpperCase() : part))
    .join("+");
}

/** The shortcut text of a command that has a key. */
export function keyLabel(command: KeyCommand): string {
  return chordLabel(keyOf(command));
}

/** The shortcut text of any command id, or undefined for a command without a key. */
export function shortcutLabel(command: string): string | undefined {
  const key = keyByCommand.get(command);
  return key === undefined ? undefined : chordLabel(key);
}

/** The window command bound to exactly this chord, or undefined. */
export function windowCommandOf(key: string): WindowKeyCommand | undefined {
  const entry = commandKeys.find((candidate) => candidate.key === key);
  return entry?.scope === "window" ? entry.command : undefined;
}

/** Whether the program binds this chord inside the editor. */
export function isEditorChord(key: string): boolean {
  return commandKeys.some((entry) => entry.key === key && entry.scope === "editor");
}
