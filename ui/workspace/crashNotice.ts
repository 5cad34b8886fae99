import { subscribeLocale, translate } from "../i18n";
import { setCrashNotice } from "../platform";

// The host has no dictionary of its own: it shows these texts when the page
// crashes again soon after being reloaded.
function sendCrashNotice(): void {
  setCrashNotice({
    title: translate("host.crashTitle"),
    message: translate("host.crashMessage"),
    reload: translate("host.crashReload"),
    quit: translate("host.crashQuit"),
  }).catch(() => {
    // Outside the program (no host) there is nothing to tell.
  });
}

/** Keeps the host's crash message in the language of the page. */
export function keepCrashNoticeTranslated(): void {
  sendCrashNotice();
  subscribeLocale(sendCrashNotice);
}
