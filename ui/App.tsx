import { useEffect, useState } from "react";
import { appVersion } from "./platform/host";

export function App() {
  const [version, setVersion] = useState("");
  useEffect(() => {
    appVersion().then(setVersion, () => setVersion(""));
  }, []);
  return (
    <main className="app-root">
      <h1>Verdel</h1>
      <p data-testid="version">{version}</p>
    </main>
  );
}
