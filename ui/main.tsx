import { createRoot } from "react-dom/client";
import { App } from "./App";
import { keepCrashNoticeTranslated } from "./workspace/crashNotice";
import { reportFailure } from "./platform/errors";
import { setViewZoom } from "./platform/host";
import { localStore } from "./platform/storage";
import { readViewZoom } from "./workspace/textZoom";

// The web view's own zoom is set once, before anything is drawn, and never changed afterwards.
setViewZoom(readViewZoom(localStore())).catch((error: unknown) =>
  reportFailure({ background: "the view zoom was not set" }, error),
);

createRoot(document.getElementById("root")!).render(<App />);
keepCrashNoticeTranslated();
