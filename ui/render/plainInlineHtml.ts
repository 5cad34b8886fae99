// Inline HTML written in Markdown that needs no HTML parser to sanitise:
// phrasing tags such as <b>, <span title="…"> or <img src="…" width="…">,
// each closed in the same paragraph, in order with the Markdown's own
// emphasis and links. Spelled as markdown-it spells its own tags, they are
// then treated like them (see sanitizeHtml.ts).

import type { Token } from "markdown-it";

// Elements the sanitiser keeps and the parser never closes, moves or
// reopens while they nest properly.
const plainElements = new Set(
  "b i em strong u s strike sub sup small mark kbd code samp var dfn abbr cite q del ins span".split(" "),
);
const voidElements = new Set(["br", "img"]);
const plainAttributes = new Set(["title", "class", "lang", "dir", "style", "alt", "src", "width", "height"]);

// markdown-it's grammar of inline tags, with only HTML's own white space.
const openTag =
  // eslint-disable-next-line no-control-regex -- an unquoted value ends at a control character
  /^<([A-Za-z][A-Za-z0-9-]*)((?:[ \t\n\f\r]+[A-Za-z_:][A-Za-z0-9:._-]*(?:[ \t\n\f\r]*=[ \t\n\f\r]*(?:[^"'=<>`\x00-\x20]+|'[^']*'|"[^"]*"))?)*)[ \t\n\f\r]*\/?>$/;
const attribute =
  // eslint-disable-next-line no-control-regex -- the same
  /[ \t\n\f\r]+([A-Za-z_:][A-Za-z0-9:._-]*)(?:[ \t\n\f\r]*=[ \t\n\f\r]*(?:([^"'=<>`\x00-\x20]+)|'([^']*)'|"([^"]*)"))?/g;
const closeTag = /^<\/([A-Za-z][A-Za-z0-9-]*)[ \t\n\f\r]*>$/;

interface Tag {
  readonly name: string;
  readonly closing: boolean;
  /** The tag as markdown-it writes its own: lower case, values double-quoted and escaped. */
  readonly spelled: string;
}

function escapeValue(value: string): string {
  return value.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

function plainTag(html: string): Tag | null {
  const close = closeTag.exec(html);
  if (close) {
    const name = close[1].toLowerCase();
    return plainElements.has(name) ? { name, closing: true, spelled: `</${name}>` } : null;
  }
  const open = openTag.exec(html);
  if (!open) return null;
  const name = open[1].toLowerCase();
  if (!plainElements.has(name) && !voidElements.has(name)) return null;
  let spelled = `<${name}`;
  const seen = new Set<string>();
  for (const [, rawName, bare, single, double] of open[2].matchAll(attribute)) {
    const attributeName = rawName.toLowerCase();
    const value = bare ?? single ?? double ?? "";
    // A character reference would need the parser's decoding.
    if (!plainAttributes.has(attributeName) || seen.has(attributeName) || value.includes("&")) return null;
    seen.add(attributeName);
    spelled += ` ${attributeName}="${escapeValue(value)}"`;
  }
  return { name, closing: false, spelled: spelled + ">" };
}

/**
 * The inline children with every piece of inline HTML respelled, or null when
 * one is not plain or the tags do not nest properly among themselves and the
 * Markdown's own opening and closing tokens. `kept` tells the HTML that is
 * not the author's (the task list's label and checkbox), which stays as it is.
 */
export function respelledInlineHtml(children: readonly Token[], kept: (index: number) => boolean): Token[] | null {
  const open: string[] = [];
  const out: Token[] = [];
  for (const [index, child] of children.entries()) {
    if (child.type !== "html_inline" || kept(index)) {
      if (child.nesting === 1) open.push(child.tag);
      if (child.nesting === -1 && open.pop() !== child.tag) return null;
      out.push(child);
      continue;
    }
    const tag = plainTag(child.content);
    if (tag === null) return null;
    if (tag.closing) {
      if (open.pop() !== tag.name) return null;
    } else if (!voidElements.has(tag.name)) {
      open.push(tag.name);
    }
    out.push(
      Object.assign(Object.create(Object.getPrototypeOf(child) as object) as Token, child, { content: tag.spelled }),
    );
  }
  return open.length === 0 ? out : null;
}
