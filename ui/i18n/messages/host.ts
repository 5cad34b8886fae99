import type { LocaleTexts } from "../locales";

// Texts the native host shows on the page's behalf.
export const hostMessages = {
  "host.crashTitle": {
    ja: "Verdel",
    en: "Verdel",
    es: "Verdel",
    zh: "Verdel",
  },
  "host.crashMessage": {
    ja: "画面が 1 分以内に 2 度停止しました。保存していない文章はセッションに残っています。再読み込みしますか？",
    en: "The window's page stopped twice within a minute. Unsaved text is kept in the session. Reload it?",
    es: "La página de la ventana se detuvo dos veces en un minuto. El texto sin guardar se conserva en la sesión. ¿Recargarla?",
    zh: "窗口页面在一分钟内两次停止。未保存的文本保留在会话中。要重新加载吗？",
  },
  "host.crashReload": {
    ja: "再読み込み",
    en: "Reload",
    es: "Recargar",
    zh: "重新加载",
  },
  "host.crashQuit": {
    ja: "終了",
    en: "Quit",
    es: "Salir",
    zh: "退出",
  },
} satisfies Record<string, LocaleTexts>;
