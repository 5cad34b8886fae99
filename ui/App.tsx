import { useState } from "react";
import { createSettingsStore } from "./workspace/settingsStore";
import { Workspace } from "./workspace/Workspace";

// The settings are read from local storage before the first paint.
export function App() {
  const [settingsStore] = useState(() => createSettingsStore());
  return <Workspace settingsStore={settingsStore} />;
}
