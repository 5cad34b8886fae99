import DOMPurify from "dompurify";
import type { RenderedBlock } from "./markdownRenderer";

const renderedHtmlPolicy = { ADD_ATTR: ["target"], ADD_TAGS: ["details", "summary"] };

function requireDom(): void {
  if (!DOMPurify.isSupported) throw new Error("HTML cannot be sanitised here: no DOM is available");
}

/** Sanitises rendered Markdown. Throws where no DOM exists rather than hand back unsanitised HTML. */
export function sanitizeRenderedHtml(html: string): string {
  requireDom();
  return DOMPurify.sanitize(html, renderedHtmlPolicy);
}

/**
 * The text sanitizeRenderedHtml gives for the blocks joined, without parsing
 * and walking the whole document.
 *
 * A block markdown-it wrote from Markdown alone holds only elements and
 * attributes it escaped itself, so what sanitising does to it is known: the
 * serialiser's spelling of text and attributes, and DOMPurify's checks of
 * attribute values. Those are applied as text. Blocks with raw HTML go through
 * DOMPurify, all in one pass; each stands on its own there once a parse shows
 * that it leaves the parser as it found it. From the first one that does not,
 * the rest of the document is sanitised as one piece, exactly as a whole.
 */
export function sanitizeRenderedBlocks(blocks: readonly RenderedBlock[]): string {
  requireDom();
  const spelled = blocks.map((block) => (block.raw ? null : asSerialised(block.html)));
  const raw = spelled.flatMap((html, i) => (html === null ? [i] : []));
  if (raw.length === 0) return spelled.join("");
  const htmlOf = (from: number, to = blocks.length) =>
    blocks
      .slice(from, to)
      .map((block) => block.html)
      .join("");
  if (raw.some((i) => documentWideMarkup.test(blocks[i].html))) return sanitizeRenderedHtml(htmlOf(0));

  // Pieces of raw HTML, as ranges of blocks. Raw HTML after nothing but white
  // space is parsed where the document starts, before any body exists, and
  // takes that white space along; later raw HTML is parsed inside the body.
  const atStart = blocks.slice(0, raw[0]).every((block) => block.html.trim() === "");
  const pieces = raw.map((i, k) => ({ from: k === 0 && atStart ? 0 : i, to: i + 1 }));

  const nonce = [...crypto.getRandomValues(new Uint32Array(4))].map((n) => n.toString(36)).join("");
  const pieceHtml = pieces.map(({ from, to }) => htmlOf(from, to));
  const firstOpen = firstUnclosedPiece(pieceHtml, atStart, nonce);
  const closed = firstOpen < 0 ? pieceHtml : pieceHtml.slice(0, firstOpen);
  const separator = `<span data-verdel-part="${nonce}"></span>`;
  let batch = (atStart ? "" : separator) + closed.map((html) => html + separator).join("");
  if (firstOpen >= 0) batch += htmlOf(pieces[firstOpen].from);
  const sanitised = sanitizeRenderedHtml(batch).split(separator);
  if (!atStart) sanitised.shift();

  let out = "";
  for (let i = 0, k = 0; i < blocks.length; i++) {
    if (i === pieces[k]?.from) {
      if (k === firstOpen) return out + sanitised[k];
      out += sanitised[k];
      i = pieces[k++].to - 1;
    } else {
      out += spelled[i];
    }
  }
  return out;
}

// Markup whose effect reaches past its own block: a document type sets the
// parsing mode of the whole document, a form start stays on record for later
// forms, a frame set replaces the body.
const documentWideMarkup = /<(?:!doctype|form|frameset)/i;

/**
 * The index of the first piece after which the parser is not back where it
 * started (an element or formatting left open, an open table, a comment or
 * raw text that swallows what follows), or -1. After each piece comes a
 * marker, which then lands inside or beside what was left open, and a table
 * column, which the body ignores but an open table takes in.
 */
function firstUnclosedPiece(pieces: readonly string[], atStart: boolean, nonce: string): number {
  const probe = pieces.map(
    (piece, k) => `${piece}<span data-verdel-end="${nonce}-${k}"></span><col data-verdel-col="${nonce}-${k}">`,
  );
  const html = (atStart ? "" : `<span data-verdel-end="${nonce}"></span>`) + probe.join("");
  const body = new DOMParser().parseFromString(html, "text/html").body;
  const ends = new Map(
    [...body.querySelectorAll("span[data-verdel-end]")].map((e) => [e.getAttribute("data-verdel-end"), e]),
  );
  const columns = new Set(
    [...body.querySelectorAll("col[data-verdel-col]")].map((e) => e.getAttribute("data-verdel-col")),
  );
  return pieces.findIndex((_, k) => ends.get(`${nonce}-${k}`)?.parentNode !== body || columns.has(`${nonce}-${k}`));
}

// ---- markdown-it's own markup as the serialiser spells it -------------------

// The elements markdown-it, its task-list plugin and highlight.js write, and
// the plain inline HTML respelled as markdown-it's own.
const knownElements = new Set(
  [
    "p h1 h2 h3 h4 h5 h6 ul ol li blockquote table thead tbody tr th td hr pre code em strong s a img br span",
    "label input b i u strike sub sup small mark kbd samp var dfn abbr cite q del ins",
  ]
    .join(" ")
    .split(" "),
);

// Their attributes. Values of the first group are checked as addresses, as
// DOMPurify checks every value it does not know to be inert.
const addressAttributes = new Set(["href", "src", "start", "type", "checked", "lang", "dir", "width", "height"]);
const inertAttributes = new Set(["alt", "title", "class", "style"]);
const dataAttribute = /^data-[-\w.\u00B7-\uFFFF]+$/;

// DOMPurify's defaults for attribute values.
const allowedAddress =
  /^(?:(?:(?:f|ht)tps?|mailto|tel|callto|sms|cid|xmpp|matrix):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;
// eslint-disable-next-line no-control-regex -- white space as DOMPurify strips it, controls included
const addressWhiteSpace = /[\u0000-\u0020\u00A0\u1680\u180E\u2000-\u2029\u205F\u3000]/g;
const dataAddressElements = new Set(["audio", "video", "img", "source", "image", "track"]);
const markupInValue = /((--!?|])>)|<\/(style|script|title|xmp|textarea|noscript|iframe|noembed|noframes)/i;

const markupInSafeHtml = /<([a-z][a-z0-9]*) ([^>]*)>|&quot;|&#x27;|\u00a0/g;
const attributeInTag = /([^\s"'>/=]+)="([^"]*)"/g;
const escapedInValue = /&(?:amp|lt|gt|quot);/g;
const unescaped: Readonly<Record<string, string>> = { "&amp;": "&", "&lt;": "<", "&gt;": ">", "&quot;": '"' };
const textSpelling: Readonly<Record<string, string>> = { "&quot;": '"', "&#x27;": "'", "\u00a0": "&nbsp;" };

/**
 * markdown-it's HTML of a block as DOMPurify hands it back: text and
 * attribute values escaped as the serialiser escapes them, attributes with
 * unsafe values left out, trimmed values trimmed. Null when the block holds
 * an element or attribute outside markdown-it's own set.
 */
function asSerialised(html: string): string | null {
  let known = true;
  const out = html.replace(markupInSafeHtml, (match: string, tag?: string, attributes?: string) => {
    if (tag === undefined) return textSpelling[match];
    const spelled = known && knownElements.has(tag) ? tagAsSerialised(tag, attributes!) : null;
    if (spelled === null) known = false;
    return spelled ?? match;
  });
  return known ? out : null;
}

const tagCache = new Map<string, string | null>();

function tagAsSerialised(tag: string, attributes: string): string | null {
  const key = `${tag} ${attributes}`;
  let spelled = tagCache.get(key);
  if (spelled === undefined) {
    spelled = spellTag(tag, attributes);
    // Highlighted code repeats few tags; unique ones (source lines, links) are not kept.
    if (!attributes.startsWith("data-") && !attributes.startsWith("href") && tagCache.size < 4096)
      tagCache.set(key, spelled);
  }
  return spelled;
}

function spellTag(tag: string, attributes: string): string | null {
  let out = `<${tag}`;
  let consumed = 0;
  for (const [whole, name, escaped] of attributes.matchAll(attributeInTag)) {
    consumed += whole.length;
    const address = addressAttributes.has(name);
    if (!address && !inertAttributes.has(name) && !dataAttribute.test(name)) return null;
    const value = escaped.replace(escapedInValue, (entity) => unescaped[entity]).trim();
    if (markupInValue.test(value)) continue;
    if (address && value !== "" && !allowedAddress.test(value.replace(addressWhiteSpace, ""))) {
      const dataImage =
        (name === "src" || name === "href") && value.startsWith("data:") && dataAddressElements.has(tag);
      if (!dataImage) continue;
    }
    out += ` ${name}="${escapeAttributeValue(value)}"`;
  }
  // Anything between the attributes other than the spaces markdown-it writes is not its own markup.
  if (attributes.replace(attributeInTag, "").trim() !== "" || consumed === 0) return null;
  return out + ">";
}

let serialiserEscapesAngles: boolean | undefined;

// Engines differ on whether "<" and ">" in attribute values are escaped.
function escapeAttributeValue(value: string): string {
  serialiserEscapesAngles ??= (() => {
    const probe = document.createElement("b");
    probe.setAttribute("title", "<>");
    return probe.outerHTML.includes("&lt;");
  })();
  let out = value
    .replace(/&/g, "&amp;")
    .replace(/"/g, "&quot;")
    .replace(/\u00a0/g, "&nbsp;");
  if (serialiserEscapesAngles) out = out.replace(/</g, "&lt;").replace(/>/g, "&gt;");
  return out;
}
