// The menu bar's content, built anew from its inputs whenever one of them
// changes: labels in the language in force, check marks and disabled states
// from the current values. The menu bar itself keeps no copy.

import { baseName } from "../platform";
import { LOCALES, LOCALE_NAMES, translate, type Locale, type MessageKey } from "../i18n";
import { fontChoices, shortcutLabel } from "../editor";
import { layoutChoices, pageStyleChoices, themeChoices, type Settings } from "./settings";

export type MenuEntry =
  | {
      readonly kind: "item";
      readonly id: string;
      readonly label: string;
      readonly accel?: string;
      readonly disabled: boolean;
    }
  | {
      readonly kind: "check";
      readonly id: string;
      readonly label: string;
      readonly checked: boolean;
      readonly disabled: boolean;
    }
  | { readonly kind: "sep" }
  | { readonly kind: "sub"; readonly label: string; readonly entries: readonly MenuEntry[] };

export interface Menu {
  readonly label: string;
  /** Upper-case letter that opens the menu together with Alt. */
  readonly accessKey: string;
  readonly entries: readonly MenuEntry[];
}

export interface MenuInputs {
  readonly settings: Settings;
  readonly locale: Locale;
  /** The sidebar's show-all choice. */
  readonly showAll: boolean;
  readonly recentFiles: readonly string[];
  /** False for a command whose action is not there, so its entry is shown disabled rather than doing nothing. */
  readonly isAvailable: (id: string) => boolean;
}

export function isSelectable(entry: MenuEntry): boolean {
  return entry.kind === "sub" || ((entry.kind === "item" || entry.kind === "check") && !entry.disabled);
}

const sep: MenuEntry = { kind: "sep" };

export function buildMenuModel(inputs: MenuInputs): readonly Menu[] {
  const { settings, isAvailable } = inputs;
  // An item shows the shortcut of its command, if the command has one.
  const item = (id: string, key: MessageKey): MenuEntry => {
    const accel = shortcutLabel(id);
    return { kind: "item", id, label: translate(key), ...(accel ? { accel } : {}), disabled: !isAvailable(id) };
  };
  const check = (id: string, label: string, checked: boolean, enabled = true): MenuEntry => ({
    kind: "check",
    id,
    label,
    checked,
    disabled: !enabled || !isAvailable(id),
  });
  const sub = (key: MessageKey, entries: readonly MenuEntry[]): MenuEntry => ({
    kind: "sub",
    label: translate(key),
    entries,
  });

  const recent: readonly MenuEntry[] = inputs.recentFiles.length
    ? [
        ...inputs.recentFiles.map((path): MenuEntry => ({
          kind: "item",
          id: `recent:${path}`,
          label: baseName(path),
          disabled: !isAvailable(`recent:${path}`),
        })),
        sep,
        item("clear_recent", "menu.clearRecent"),
      ]
    : [{ kind: "item", id: "recent_none", label: translate("menu.recentNone"), disabled: true }];

  const placementEnabled = settings.imageMode === "file";

  return [
    {
      label: translate("menu.file"),
      accessKey: "F",
      entries: [
        item("new_file", "menu.new"),
        item("open_file", "menu.openFile"),
        item("open_folder", "menu.openFolder"),
        sub("menu.recent", recent),
        sep,
        item("save", "menu.save"),
        item("save_as", "menu.saveAs"),
        sep,
        item("print", "menu.print"),
        item("save_pdf", "menu.savePdf"),
        item("export_html", "menu.exportHtml"),
        item("export_word", "menu.exportWord"),
        sep,
        item("quit", "menu.quit"),
      ],
    },
    {
      label: translate("menu.edit"),
      accessKey: "E",
      entries: [
        item("undo", "menu.undo"),
        item("redo", "menu.redo"),
        sep,
        item("cut", "menu.cut"),
        item("copy", "menu.copy"),
        item("paste", "menu.paste"),
        sep,
        item("select_all", "menu.selectAll"),
        sep,
        item("find", "menu.find"),
        item("replace", "menu.replace"),
        item("goto_line", "menu.gotoLine"),
        sep,
        item("insert_datetime", "menu.insertDatetime"),
      ],
    },
    {
      label: translate("menu.view"),
      accessKey: "V",
      entries: [
        sub(
          "layout.viewMode",
          layoutChoices.map((c) => check(`layout_${c.id}`, translate(c.labelKey), settings.defaultLayout === c.id)),
        ),
        sep,
        sub(
          "menu.appStyle",
          themeChoices.map((c) => check(`app_theme_${c.id}`, translate(c.labelKey), settings.appTheme === c.id)),
        ),
        sub("menu.font", [
          ...fontChoices.map((c) => check(`font:${c.value}`, c.label, settings.fontFamily === c.value)),
          sep,
          item("font_larger", "menu.fontLarger"),
          item("font_smaller", "menu.fontSmaller"),
        ]),
        sub(
          "menu.pageStyle",
          pageStyleChoices.map((c) => check(`page_style:${c.id}`, translate(c.labelKey), settings.pageStyle === c.id)),
        ),
        sep,
        item("zoom_in", "menu.zoomIn"),
        item("zoom_out", "menu.zoomOut"),
        item("zoom_reset", "menu.zoomReset"),
        sep,
        check("toggle_line_numbers", translate("menu.lineNumbers"), settings.lineNumbers),
        check("toggle_word_wrap", translate("menu.wordWrap"), settings.wordWrap),
        sep,
        check("show_all", translate("menu.showAll"), inputs.showAll),
        sep,
        check("toggle_sidebar", translate("menu.sidebar"), settings.sidebarVisible),
      ],
    },
    {
      label: translate("menu.settings"),
      accessKey: "S",
      entries: [
        item("open_settings", "settings.open"),
        sep,
        sub(
          "menu.language",
          LOCALES.map((locale) => check(`set_locale:${locale}`, LOCALE_NAMES[locale], inputs.locale === locale)),
        ),
        sep,
        check("auto_save", translate("menu.autoSave"), settings.autoSave),
        check("toggle_clean_ai", translate("menu.cleanAiPaste"), settings.cleanAiPaste),
        sep,
        check("image_mode_file", translate("menu.imageModeFile"), settings.imageMode === "file"),
        check("image_mode_embed", translate("menu.imageModeEmbed"), settings.imageMode === "embed"),
        sep,
        check(
          "image_place_subfolder",
          translate("menu.imagePlaceSubfolder"),
          settings.imagePlacement === "subfolder",
          placementEnabled,
        ),
        check(
          "image_place_same",
          translate("menu.imagePlaceSame"),
          settings.imagePlacement === "sameFolder",
          placementEnabled,
        ),
      ],
    },
    {
      label: translate("menu.help"),
      accessKey: "H",
      entries: [item("help_markdown", "menu.helpMarkdown"), sep, item("about", "menu.about")],
    },
  ];
}
