import type { LocaleTexts } from "../locales";

// Files changed or deleted on disk by another program.
export const diskMessages = {
  "disk.changedNotice": {
    ja: "「{name}」が他のプログラムによってディスク上で変更されました。未保存の編集はこのまま残っています。",
    en: "“{name}” was changed on disk by another program. Your unsaved edits are still here.",
    es: "Otro programa ha cambiado «{name}» en el disco. Tus cambios sin guardar siguen aquí.",
    zh: "“{name}”已被其他程序在磁盘上修改。您未保存的编辑仍保留在此。",
  },
  "disk.reload": {
    ja: "ディスクから再読み込み",
    en: "Reload from disk",
    es: "Volver a cargar del disco",
    zh: "从磁盘重新加载",
  },
  "disk.keepMine": {
    ja: "自分の編集を残す",
    en: "Keep mine",
    es: "Conservar los míos",
    zh: "保留我的版本",
  },
  "disk.compare": {
    ja: "比較",
    en: "Compare",
    es: "Comparar",
    zh: "比较",
  },
  "disk.confirmOverwrite": {
    ja: "「{name}」はディスク上で他のプログラムによって変更されています。この内容で上書きしますか？",
    en: "“{name}” was changed on disk by another program. Overwrite it with your version?",
    es: "Otro programa ha cambiado «{name}» en el disco. ¿Sobrescribirlo con tu versión?",
    zh: "“{name}”已被其他程序在磁盘上修改。要用您的版本覆盖它吗？",
  },
  "disk.diskVersion": {
    ja: "{name}（ディスク上）",
    en: "{name} (on disk)",
    es: "{name} (en el disco)",
    zh: "{name}（磁盘上）",
  },
  "disk.changed": {
    ja: "ディスク上で変更あり",
    en: "Changed on disk",
    es: "Cambiado en el disco",
    zh: "磁盘上已更改",
  },
  "disk.deleted": {
    ja: "ディスク上で削除済み",
    en: "Deleted on disk",
    es: "Eliminado del disco",
    zh: "已从磁盘删除",
  },
} satisfies Record<string, LocaleTexts>;
