// The rows of the Markdown reference. Only the names are translated; the
// syntax and the shortcuts read the same in every language.

import type { MessageKey } from "../../i18n";
import { keyLabel } from "../../editor";

export interface HelpRow {
  readonly nameKey: MessageKey;
  /** Exact text; "\n" is a line break inside the example. */
  readonly syntax: string;
  readonly shortcut: string;
}

const fence = "```";
// "Ctrl+1〜6": the first chord in full, then only the last one's key.
const headingRange = `${keyLabel("heading_1")}〜${keyLabel("heading_6").split("+").pop()}`;

export const helpRows: readonly HelpRow[] = [
  { nameKey: "help.name.heading", syntax: "# H1  〜  ###### H6", shortcut: headingRange },
  { nameKey: "help.name.bold", syntax: "**bold**", shortcut: keyLabel("bold") },
  { nameKey: "help.name.italic", syntax: "*italic*", shortcut: keyLabel("italic") },
  { nameKey: "help.name.strike", syntax: "~~strike~~", shortcut: keyLabel("strike") },
  { nameKey: "help.name.inlineCode", syntax: "`code`", shortcut: keyLabel("code") },
  { nameKey: "help.name.codeBlock", syntax: `${fence}\ncode\n${fence}`, shortcut: keyLabel("codeblock") },
  { nameKey: "help.name.bullet", syntax: "- item", shortcut: keyLabel("bullet") },
  { nameKey: "help.name.numbered", syntax: "1. item", shortcut: keyLabel("ordered") },
  { nameKey: "help.name.checklist", syntax: "- [ ] to-do", shortcut: keyLabel("check") },
  { nameKey: "help.name.quote", syntax: "> quote", shortcut: keyLabel("quote") },
  { nameKey: "help.name.link", syntax: "[text](https://example.com)", shortcut: keyLabel("link") },
  { nameKey: "help.name.image", syntax: "![alt](path/to/image)", shortcut: keyLabel("image") },
  { nameKey: "help.name.table", syntax: "| A | B |\n| --- | --- |\n| a | b |", shortcut: keyLabel("table") },
  { nameKey: "help.name.hr", syntax: "---", shortcut: keyLabel("rule") },
];
