import { createRoot } from "react-dom/client";
import { App } from "./App";
import { keepCrashNoticeTranslated } from "./workspace/crashNotice";

createRoot(document.getElementById("root")!).render(<App />);
keepCrashNoticeTranslated();
