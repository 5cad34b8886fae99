// The rows of the Markdown reference. Only the names are translated; the
// syntax and the shortcuts read the same in every language.

import type { MessageKey } from "../../i18n";

export interface HelpRow {
  readonly nameKey: MessageKey;
  /** Exact text; "\n" is a line break inside the example. */
  readonly syntax: string;
  readonly shortcut: string;
}

const fence = "```";

export const helpRows: readonly HelpRow[] = [
  { nameKey: "help.name.heading", syntax: "# H1  〜  ###### H6", shortcut: "Ctrl+1〜6" },
  { nameKey: "help.name.bold", syntax: "**bold**", shortcut: "Ctrl+B" },
  { nameKey: "help.name.italic", syntax: "*italic*", shortcut: "Ctrl+I" },
  { nameKey: "help.name.strike", syntax: "~~strike~~", shortcut: "Ctrl+Shift+X" },
  { nameKey: "help.name.inlineCode", syntax: "`code`", shortcut: "Ctrl+E" },
  { nameKey: "help.name.codeBlock", syntax: `${fence}\ncode\n${fence}`, shortcut: "Ctrl+Shift+E" },
  { nameKey: "help.name.bullet", syntax: "- item", shortcut: "Ctrl+Shift+8" },
  { nameKey: "help.name.numbered", syntax: "1. item", shortcut: "Ctrl+Shift+7" },
  { nameKey: "help.name.checklist", syntax: "- [ ] to-do", shortcut: "Ctrl+Shift+9" },
  { nameKey: "help.name.quote", syntax: "> quote", shortcut: "Ctrl+Shift+." },
  { nameKey: "help.name.link", syntax: "[text](https://example.com)", shortcut: "Ctrl+K" },
  { nameKey: "help.name.image", syntax: "![alt](path/to/image)", shortcut: "Ctrl+Shift+P" },
  { nameKey: "help.name.table", syntax: "| A | B |\n| --- | --- |\n| a | b |", shortcut: "Ctrl+Shift+T" },
  { nameKey: "help.name.hr", syntax: "---", shortcut: "Ctrl+Shift+L" },
];
