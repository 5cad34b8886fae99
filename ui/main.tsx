import { createRoot } from "react-dom/client";
import { App } from "./App";
import { installAutomationHook } from "./editor/automationHook";
import { keepCrashNoticeTranslated } from "./workspace/crashNotice";
import { setViewZoom } from "./platform/host";
import { localStore } from "./platform/storage";
import { readViewZoom } from "./workspace/textZoom";

// The web view's own zoom is set once, before anything is drawn, and never changed afterwards.
setViewZoom(readViewZoom(localStore())).catch((error: unknown) => console.error("the view zoom was not set", error));

installAutomationHook();
createRoot(document.getElementById("root")!).render(<App />);
keepCrashNoticeTranslated();
