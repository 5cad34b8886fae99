// Command ids that change settings, as pure steps from the live record to the
// next one. Values that arrive through a prefix are stored unchecked: only
// the menu makes such ids.

import { stepFontSize, type Settings } from "./settings";

type SettingsStep = (settings: Settings) => Settings;

const fixedCommands: Readonly<Record<string, SettingsStep>> = {
  toggle_line_numbers: (s) => ({ ...s, lineNumbers: !s.lineNumbers }),
  toggle_word_wrap: (s) => ({ ...s, wordWrap: !s.wordWrap }),
  layout_live: (s) => ({ ...s, defaultLayout: "live" }),
  layout_source: (s) => ({ ...s, defaultLayout: "source" }),
  layout_both: (s) => ({ ...s, defaultLayout: "both" }),
  font_larger: (s) => ({ ...s, fontSize: stepFontSize(s.fontSize, 1) }),
  font_smaller: (s) => ({ ...s, fontSize: stepFontSize(s.fontSize, -1) }),
  toggle_sidebar: (s) => ({ ...s, sidebarVisible: !s.sidebarVisible }),
  auto_save: (s) => ({ ...s, autoSave: !s.autoSave }),
  toggle_clean_ai: (s) => ({ ...s, cleanAiPaste: !s.cleanAiPaste }),
  image_mode_file: (s) => ({ ...s, imageMode: "file" }),
  image_mode_embed: (s) => ({ ...s, imageMode: "embed" }),
  image_place_subfolder: (s) => ({ ...s, imagePlacement: "subfolder" }),
  image_place_same: (s) => ({ ...s, imagePlacement: "sameFolder" }),
};

const prefixedCommands: readonly (readonly [string, (s: Settings, value: string) => Settings])[] = [
  ["app_theme_", (s, value) => ({ ...s, appTheme: value })],
  ["font:", (s, value) => ({ ...s, fontFamily: value })],
  ["page_style:", (s, value) => ({ ...s, pageStyle: value })],
];

/** The record after command `id`, or null when the id does not change settings. */
export function settingsAfterCommand(settings: Settings, id: string): Settings | null {
  if (Object.hasOwn(fixedCommands, id)) return fixedCommands[id](settings);
  for (const [prefix, apply] of prefixedCommands) {
    if (id.startsWith(prefix)) return apply(settings, id.slice(prefix.length));
  }
  return null;
}
