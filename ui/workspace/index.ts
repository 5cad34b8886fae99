// The workspace folder's public surface: what the page's entry mounts and
// sets up before the first paint.

export { keepCrashNoticeTranslated } from "./crashNotice";
export { createSettingsStore } from "./settingsStore";
export { readViewZoom } from "./textZoom";
export { Workspace } from "./Workspace";
