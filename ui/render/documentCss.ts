// The one stylesheet of printed and exported documents: light colours on
// white whatever the application theme, in the user's editor font and size.

export interface DocumentStyleOptions {
  /** A CSS font-family list; blank means the default body font. */
  readonly fontFamily?: string;
  readonly fontSizePx?: number;
}

export interface DocumentCssOptions extends DocumentStyleOptions {
  /** Paper instead of screen and file: dark links, wrapped code lines. */
  readonly print?: boolean;
}

export const exportStyle = {
  bodyFont: '"Segoe UI", "Yu Gothic UI", system-ui, sans-serif',
  codeFont: '"Cascadia Code", "Consolas", monospace',
  fontSizePx: 15,
  lineHeight: 1.7,
  text: "#1a1a1a",
  muted: "#57606a",
  rule: "#d0d0d0",
  tableBorder: "#b8b8b8",
  tableHeader: "#f2f2f2",
  inlineCode: "#f2f2f2",
  codeBlock: "#f6f8fa",
  link: "#2563eb",
  page: "#ffffff",
} as const;

interface HeadingStyle {
  readonly fontSize: number;
  readonly lineHeight: number;
  readonly extra: readonly string[];
}

const underlined = [`border-bottom: 1px solid ${exportStyle.rule}`, "padding-bottom: .3em"];

const headingStyles: readonly HeadingStyle[] = [
  { fontSize: 1.9, lineHeight: 1.55, extra: underlined },
  { fontSize: 1.55, lineHeight: 1.55, extra: underlined },
  { fontSize: 1.3, lineHeight: 1.5, extra: [] },
  { fontSize: 1.15, lineHeight: 1.7, extra: [] },
  { fontSize: 1.05, lineHeight: 1.7, extra: [] },
  { fontSize: 1, lineHeight: 1.7, extra: [`color: ${exportStyle.muted}`] },
];

interface CssRule {
  /** Selectors relative to the scope; "" is the scope itself. */
  readonly selectors: readonly string[];
  readonly declarations: readonly string[];
}

/** A comment line, or a rule. */
type CssEntry = string | CssRule;

// A heading's vertical margin is one body line in its own font size.
function headingRule(style: HeadingStyle, level: number): CssRule {
  const margin = Math.round((exportStyle.lineHeight / style.fontSize) * 1000) / 1000;
  return {
    selectors: [`h${level}`],
    declarations: [
      `font-size: ${style.fontSize}em`,
      `line-height: ${style.lineHeight}`,
      `margin: ${margin}em 0`,
      "font-weight: 700",
      ...style.extra,
    ],
  };
}

function documentCssEntries(fontFamily: string, fontSizePx: number, print: boolean): readonly CssEntry[] {
  const block = `${exportStyle.lineHeight}em 0`;
  return [
    {
      selectors: [""],
      declarations: [
        `font-family: ${fontFamily}`,
        `font-size: ${fontSizePx}px`,
        `line-height: ${exportStyle.lineHeight}`,
        `color: ${exportStyle.text}`,
        `background: ${exportStyle.page}`,
      ],
    },
    { selectors: ["> :first-child"], declarations: ["margin-top: 0"] },
    { selectors: ["> :last-child"], declarations: ["margin-bottom: 0"] },
    ...headingStyles.map((style, index) => headingRule(style, index + 1)),
    { selectors: ["p"], declarations: [`margin: ${block}`] },
    { selectors: ["ul", "ol"], declarations: ["padding-left: 1.6em", `margin: ${block}`] },
    { selectors: ["li > ul", "li > ol"], declarations: ["margin: 0"] },
    { selectors: ["li > p:first-child"], declarations: ["margin-top: 0"] },
    { selectors: ["li > p:last-child"], declarations: ["margin-bottom: 0"] },
    {
      selectors: ["a"],
      declarations: [`color: ${print ? exportStyle.text : exportStyle.link}`, "text-decoration: underline"],
    },
    {
      selectors: ["blockquote"],
      declarations: [
        `margin: ${block}`,
        "padding: 0 0 0 .7em",
        `color: ${exportStyle.muted}`,
        `border-left: 3px solid ${exportStyle.rule}`,
      ],
    },
    { selectors: ["blockquote > :first-child"], declarations: ["margin-top: 0"] },
    { selectors: ["blockquote > :last-child"], declarations: ["margin-bottom: 0"] },
    {
      selectors: ["code"],
      declarations: [
        `font-family: ${exportStyle.codeFont}`,
        "font-size: .9em",
        `background: ${exportStyle.inlineCode}`,
        "padding: .05em .35em",
        "border-radius: 4px",
      ],
    },
    {
      selectors: ["pre", "pre.hljs"],
      declarations: [
        `margin: ${block}`,
        `background: ${exportStyle.codeBlock}`,
        "padding: .9em 1em",
        "border-radius: 6px",
        // Paper cannot scroll, so long code lines wrap there.
        ...(print ? ["white-space: pre-wrap", "word-break: break-word"] : ["overflow-x: auto"]),
      ],
    },
    { selectors: ["pre code"], declarations: ["background: transparent", "padding: 0", "font-size: .88em"] },
    { selectors: ["table"], declarations: ["border-collapse: collapse", "margin: 2.1em 0"] },
    {
      selectors: ["th", "td"],
      declarations: [
        `border: 1px solid ${exportStyle.tableBorder}`,
        "padding: .3em .7em",
        "font-size: .95em",
        "line-height: 1.5",
        "text-align: left",
        "vertical-align: top",
      ],
    },
    { selectors: ["th"], declarations: [`background: ${exportStyle.tableHeader}`, "font-weight: 700"] },
    { selectors: ["img"], declarations: ["max-width: 100%"] },
    {
      selectors: ["hr"],
      declarations: ["border: none", `border-top: 1px solid ${exportStyle.rule}`, "margin: 2.55em 0"],
    },
    { selectors: ['input[type="checkbox"]'], declarations: ["margin-right: .4em"] },
    "/* 紙とエクスポートは、アプリのテーマにかかわらず常にライト配色 */",
    { selectors: [".hljs-comment", ".hljs-quote"], declarations: ["color: #6a737d"] },
    {
      selectors: [".hljs-keyword", ".hljs-selector-tag", ".hljs-literal", ".hljs-type"],
      declarations: ["color: #d73a49"],
    },
    { selectors: [".hljs-string", ".hljs-attr"], declarations: ["color: #032f62"] },
    { selectors: [".hljs-number", ".hljs-symbol", ".hljs-bullet"], declarations: ["color: #005cc5"] },
    { selectors: [".hljs-title", ".hljs-section", ".hljs-name"], declarations: ["color: #6f42c1"] },
    { selectors: [".hljs-built_in", ".hljs-attribute"], declarations: ["color: #e36209"] },
  ];
}

// The font list lands inside a style element: characters that could end the
// declaration, the rule or the element are dropped.
function safeFontFamily(fontFamily: string | undefined): string {
  const cleaned = (fontFamily ?? "").replace(/[{}<>;\\]/g, "").trim();
  return cleaned === "" ? exportStyle.bodyFont : cleaned;
}

function safeFontSize(fontSizePx: number | undefined): number {
  return fontSizePx !== undefined && Number.isFinite(fontSizePx) && fontSizePx > 0
    ? fontSizePx
    : exportStyle.fontSizePx;
}

function ruleText(scope: string, rule: CssRule): string {
  const selector = rule.selectors.map((relative) => (relative === "" ? scope : `${scope} ${relative}`)).join(", ");
  return `${selector} { ${rule.declarations.join("; ")}; }`;
}

/** The document stylesheet with every rule under `scope`. */
export function buildDocumentCss(scope: string, options: DocumentCssOptions = {}): string {
  const entries = documentCssEntries(
    safeFontFamily(options.fontFamily),
    safeFontSize(options.fontSizePx),
    options.print === true,
  );
  return entries.map((entry) => (typeof entry === "string" ? entry : ruleText(scope, entry))).join("\n");
}

/** The print root's stylesheet, for print media only. */
export function buildPrintCss(options: DocumentStyleOptions = {}): string {
  const css = buildDocumentCss(".print-root", { ...options, print: true });
  return `@media print {\n${css}\n}`;
}

/** The stylesheet embedded in exported files. */
export function buildExportCss(options: DocumentStyleOptions = {}): string {
  const css = buildDocumentCss("body", { fontFamily: options.fontFamily, fontSizePx: options.fontSizePx });
  return `${css}\nbody { max-width: 800px; margin: 2rem auto; padding: 0 1.5rem; }`;
}
