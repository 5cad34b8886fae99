import { useState } from "react";
import { createSettingsStore, Workspace } from "./workspace";

// The settings are read from local storage before the first paint.
export function App() {
  const [settingsStore] = useState(() => createSettingsStore());
  return <Workspace settingsStore={settingsStore} />;
}
