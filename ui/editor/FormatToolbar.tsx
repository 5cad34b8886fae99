import { type MouseEvent, type ReactNode, useEffect, useRef, useState } from "react";
import { localeBinding, type MessageKey, translate } from "../i18n";
import { type FormatName, headingLevelOf } from "./formatState";
import { leaveTextField } from "./leaveTextField";
import { type ToolbarDensity, useToolbarDensity } from "./toolbarFit";
import type { MarkdownCommand } from "./markdownCommands";
import { keyLabel, shortcutLabel } from "./commandKeys";
import { formatKeyCommands } from "./editorKeymap";
import "../styles/toolbar.css";

export interface FormatToolbarProps {
  /// Runs a formatting command on the main pane.
  readonly onRun: (command: MarkdownCommand) => void;
  /// Dispatches a command id (file and export buttons).
  readonly onFile: (id: string) => void;
  readonly activeFormats: ReadonlySet<FormatName>;
  /// Placed at the right end of the toolbar.
  readonly right?: ReactNode;
}

// Buttons never take the focus, so the editor keeps its selection; a
// syntax-bar edit in progress is committed before the command runs.
const keepFocus = (event: MouseEvent) => {
  event.preventDefault();
  leaveTextField();
};

function Icon({ children }: { children: ReactNode }) {
  return (
    <svg
      width="20"
      height="20"
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.8"
      strokeLinecap="round"
      strokeLinejoin="round"
    >
      {children}
    </svg>
  );
}

function Glyph({ children, slant }: { children: string; slant?: boolean }) {
  return (
    <text
      x="12"
      y="18"
      textAnchor="middle"
      fontSize="17"
      fontWeight="700"
      fontStyle={slant ? "italic" : "normal"}
      fontFamily="Georgia, serif"
      fill="currentColor"
      stroke="none"
    >
      {children}
    </text>
  );
}

const icons = {
  bullet: (
    <Icon>
      <circle cx="5" cy="7" r="1.2" fill="currentColor" />
      <circle cx="5" cy="12" r="1.2" fill="currentColor" />
      <circle cx="5" cy="17" r="1.2" fill="currentColor" />
      <path d="M9.5 7H20M9.5 12H20M9.5 17H20" />
    </Icon>
  ),
  ordered: (
    <Icon>
      <path d="M4 5.5l1.5-1v5M4 9.5h3" strokeWidth="1.4" />
      <path d="M4 14.5a1.5 1.5 0 0 1 3 0c0 1-3 2.5-3 4h3" strokeWidth="1.4" />
      <path d="M10.5 7H20M10.5 17H20" />
    </Icon>
  ),
  check: (
    <Icon>
      <rect x="3.5" y="4.5" width="6" height="6" rx="1.2" />
      <path d="M4.8 7.6l1.4 1.4 2.3-2.8" strokeWidth="1.4" />
      <rect x="3.5" y="13.5" width="6" height="6" rx="1.2" />
      <path d="M12.5 7.5H20M12.5 16.5H20" />
    </Icon>
  ),
  bold: (
    <Icon>
      <Glyph>B</Glyph>
    </Icon>
  ),
  italic: (
    <Icon>
      <path d="M10 4.5h7M7 19.5h7M14 4.5l-4 15" />
    </Icon>
  ),
  strike: (
    <Icon>
      <Glyph>S</Glyph>
      <path d="M4 12.5h16" />
    </Icon>
  ),
  code: (
    <Icon>
      <path d="M8 7l-5 5 5 5M16 7l5 5-5 5M13.5 5l-3 14" />
    </Icon>
  ),
  quote: (
    <Icon>
      <path d="M10 7.5c-3 .8-4.5 3-4.5 6.5v3.5H10V13H7.2M18.5 7.5c-3 .8-4.5 3-4.5 6.5v3.5h4.5V13h-2.8" />
    </Icon>
  ),
  link: (
    <Icon>
      <path d="M10 14a4 4 0 0 0 5.7 0l3.3-3.3a4 4 0 0 0-5.7-5.7l-1.2 1.2" />
      <path d="M14 10a4 4 0 0 0-5.7 0L5 13.3a4 4 0 0 0 5.7 5.7l1.2-1.2" />
    </Icon>
  ),
  image: (
    <Icon>
      <rect x="3" y="4.5" width="18" height="15" rx="2" />
      <circle cx="8.5" cy="9.5" r="1.6" />
      <path d="M3.5 17.5l5-5 4 4 2.5-2.5 5.5 5" />
    </Icon>
  ),
  table: (
    <Icon>
      <rect x="3" y="4.5" width="18" height="15" rx="1.5" />
      <path d="M3 9.5h18M3 14.5h18M9 4.5v15M15 4.5v15" />
    </Icon>
  ),
  hr: (
    <Icon>
      <path d="M3 12h18" />
    </Icon>
  ),
  codeblock: (
    <Icon>
      <rect x="2.5" y="3.5" width="19" height="17" rx="4" />
      <path d="M10 9l-3 3 3 3M14 9l3 3-3 3" />
    </Icon>
  ),
};

interface FileButton {
  readonly kind: "file";
  readonly label: MessageKey;
  readonly emoji: string;
  readonly id: string;
}

type FormatKey = keyof typeof formatKeyCommands;

interface ToggleButton {
  readonly kind: "toggle";
  readonly label: MessageKey;
  readonly icon: ReactNode;
  /** The formatting key whose command the button runs and whose shortcut it shows. */
  readonly key: FormatKey;
  readonly lit?: FormatName;
}

type ToolbarItem = FileButton | ToggleButton | { readonly kind: "separator" } | { readonly kind: "heading" };

const separator = { kind: "separator" } as const;

const file = (label: MessageKey, emoji: string, id: string): FileButton => ({ kind: "file", label, emoji, id });

const toggle = (label: MessageKey, icon: ReactNode, key: FormatKey, lit?: FormatName): ToggleButton => ({
  kind: "toggle",
  label,
  icon,
  key,
  lit,
});

const items: readonly ToolbarItem[] = [
  file("tbl.new", "📄", "new_file"),
  file("tbl.open", "📂", "open_file"),
  file("tbl.folder", "🗂️", "open_folder"),
  file("tbl.save", "💾", "save"),
  file("tbl.saveAs", "💾", "save_as"),
  separator,
  file("tbl.print", "🖨️", "print"),
  file("tbl.pdf", "📕", "save_pdf"),
  file("tbl.html", "🌐", "export_html"),
  file("tbl.word", "📘", "export_word"),
  separator,
  { kind: "heading" },
  toggle("tbl.bullet", icons.bullet, "bullet", "bullet"),
  toggle("tbl.ordered", icons.ordered, "ordered", "ordered"),
  toggle("tbl.check", icons.check, "check", "check"),
  separator,
  toggle("tbl.bold", icons.bold, "bold", "bold"),
  toggle("tbl.italic", icons.italic, "italic", "italic"),
  toggle("tbl.strike", icons.strike, "strike", "strike"),
  toggle("tbl.code", icons.code, "code", "code"),
  separator,
  toggle("tbl.quote", icons.quote, "quote", "quote"),
  toggle("tbl.link", icons.link, "link", "link"),
  toggle("tbl.image", icons.image, "image", "image"),
  separator,
  toggle("tbl.table", icons.table, "table", "table"),
  toggle("tbl.hr", icons.hr, "rule"),
  toggle("tbl.codeblock", icons.codeblock, "codeblock", "codeblock"),
];

/// A button's tooltip: its shortcut beside a visible label; once the labels
/// give way to icons alone, the label itself with the shortcut.
function tooltip(density: ToolbarDensity, label: string, shortcut?: string): string | undefined {
  if (density !== "icons") return shortcut;
  return shortcut ? translate("tbl.withKey", { label, key: shortcut }) : label;
}

// The drop-down's entries from "body" to level 6, each with the key that sets it.
const headingEntries = [
  ["toolbar.bodyItem", "body_text"],
  ["toolbar.h1", "heading_1"],
  ["toolbar.h2", "heading_2"],
  ["toolbar.h3", "heading_3"],
  ["toolbar.h4", "heading_4"],
  ["toolbar.h5", "heading_5"],
  ["toolbar.h6", "heading_6"],
] as const;

const headingKeys = `${keyLabel("heading_1")} … ${keyLabel("heading_6")} / ${keyLabel("body_text")}`;

interface HeadingMenuProps {
  readonly level: number;
  readonly density: ToolbarDensity;
  readonly onRun: (command: MarkdownCommand) => void;
}

function HeadingMenu({ level, density, onRun }: HeadingMenuProps) {
  const { t } = localeBinding();
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const pressed = (event: globalThis.MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const key = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    document.addEventListener("mousedown", pressed);
    document.addEventListener("keydown", key);
    return () => {
      document.removeEventListener("mousedown", pressed);
      document.removeEventListener("keydown", key);
    };
  }, [open]);

  const entry = ([label, key]: (typeof headingEntries)[number], entryLevel: number) => (
    <button
      key={entryLevel}
      type="button"
      role="menuitem"
      className={entryLevel === level ? "tb-menu-item active" : "tb-menu-item"}
      onMouseDown={keepFocus}
      onClick={() => onRun(formatKeyCommands[key])}
    >
      {t(label, { key: keyLabel(key) })}
    </button>
  );

  return (
    <div className="tb-menu" ref={root}>
      <button
        type="button"
        className="tb-btn tb-menu-trigger"
        title={tooltip(density, t("tbl.heading"), headingKeys)}
        aria-label={density === "icons" ? t("tbl.heading") : undefined}
        aria-haspopup="menu"
        aria-expanded={open}
        onMouseDown={keepFocus}
        onClick={() => setOpen(!open)}
      >
        <span className="tb-ico">
          <span className="tb-menu-label">{level ? `H${level}` : t("toolbar.body")}</span>
          <span className="tb-menu-caret">▾</span>
        </span>
        <span className="tb-key">{t("tbl.heading")}</span>
      </button>
      {open && (
        <div className="tb-menu-pop" role="menu" onClick={() => setOpen(false)}>
          {headingEntries.map(entry)}
        </div>
      )}
    </div>
  );
}

/// File and export buttons, the heading drop-down and the format toggles,
/// lit by the formats at the caret.
export function FormatToolbar({ onRun, onFile, activeFormats, right }: FormatToolbarProps) {
  const { t, locale } = localeBinding();
  const level = headingLevelOf(activeFormats);
  const bar = useRef<HTMLDivElement>(null);
  const density = useToolbarDensity(bar, `${locale} ${level}`);
  return (
    <div ref={bar} className={`format-toolbar compact tb-${density}`} role="toolbar">
      {items.map((item, i) => {
        switch (item.kind) {
          case "separator":
            return <span key={i} className="tb-sep" aria-hidden="true" />;
          case "heading":
            return <HeadingMenu key={i} level={level} density={density} onRun={onRun} />;
          case "file":
            return (
              <button
                key={i}
                type="button"
                className="tb-btn tb-file"
                title={tooltip(density, t(item.label), shortcutLabel(item.id))}
                aria-label={t(item.label)}
                onMouseDown={keepFocus}
                onClick={() => onFile(item.id)}
              >
                <span className="tb-emoji" aria-hidden="true">
                  {item.emoji}
                </span>
                <span className="tb-key">{t(item.label)}</span>
              </button>
            );
          case "toggle": {
            const lit = item.lit !== undefined && activeFormats.has(item.lit);
            return (
              <button
                key={i}
                type="button"
                className={lit ? "tb-btn active" : "tb-btn"}
                title={tooltip(density, t(item.label), keyLabel(item.key))}
                aria-label={t(item.label)}
                aria-pressed={lit}
                onMouseDown={keepFocus}
                onClick={() => onRun(formatKeyCommands[item.key])}
              >
                <span className="tb-ico" aria-hidden="true">
                  {item.icon}
                </span>
                <span className="tb-key">{t(item.label)}</span>
              </button>
            );
          }
        }
      })}
      <div className="tb-right">{right}</div>
    </div>
  );
}
