// The editor's font list; the first is its default.

export interface FontChoice {
  readonly label: string;
  readonly value: string;
}

// The labels are shown as they are in every language.
export const fontChoices: readonly FontChoice[] = [
  { label: "Segoe UI（既定）", value: '"Segoe UI", system-ui, -apple-system, sans-serif' },
  { label: "游ゴシック", value: '"Yu Gothic UI", "Yu Gothic", sans-serif' },
  { label: "メイリオ", value: "Meiryo, sans-serif" },
  { label: "BIZ UDPゴシック", value: '"BIZ UDPGothic", sans-serif' },
  { label: "MS ゴシック（等幅）", value: '"MS Gothic", monospace' },
  { label: "游明朝", value: '"Yu Mincho", "YuMincho", serif' },
  { label: "Consolas（等幅）", value: 'Consolas, "Courier New", monospace' },
  { label: "Cascadia Code（等幅）", value: '"Cascadia Code", "Cascadia Mono", monospace' },
];
