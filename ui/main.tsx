import { createRoot } from "react-dom/client";
import { App } from "./App";
import { keepCrashNoticeTranslated } from "./platform/crashNotice";

createRoot(document.getElementById("root")!).render(<App />);
keepCrashNoticeTranslated();
