import { createRoot } from "react-dom/client";
import { App } from "./App";
import { installAutomationHook } from "./editor";
import { keepCrashNoticeTranslated, readViewZoom } from "./workspace";
import { reportFailure, setViewZoom, localStore } from "./platform";

// The web view's own zoom is set once, before anything is drawn, and never changed afterwards.
setViewZoom(readViewZoom(localStore())).catch((error: unknown) =>
  reportFailure({ background: "the view zoom was not set" }, error),
);

installAutomationHook();
createRoot(document.getElementById("root")!).render(<App />);
keepCrashNoticeTranslated();
