import { useEffect, useState } from "react";
import { localeBinding } from "../../i18n";
import { closeWindow, isWindowMaximized, listen, minimizeWindow, toggleMaximizeWindow } from "../../platform";

// A failed window operation leaves the buttons as they are.
const ignore = () => undefined;

/** Whether the window is maximised, read when the controls appear and after every resize. */
function useWindowMaximised(): boolean {
  const [maximised, setMaximised] = useState(false);
  useEffect(() => {
    let latestRequest = 0;
    let mounted = true;
    const read = () => {
      const request = ++latestRequest;
      isWindowMaximized().then((value) => {
        // An older answer must not undo a newer one.
        if (mounted && request === latestRequest) setMaximised(value === true);
      }, ignore);
    };
    read();
    const stopListening = listen("window-resized", read);
    return () => {
      mounted = false;
      stopListening();
    };
  }, []);
  return maximised;
}

export function WindowControls() {
  const { t } = localeBinding();
  const maximised = useWindowMaximised();
  const maximiseLabel = t(maximised ? "win.restore" : "win.maximize");
  return (
    <div className="window-controls">
      <button
        type="button"
        className="window-button"
        title={t("win.minimize")}
        aria-label={t("win.minimize")}
        onClick={() => minimizeWindow().catch(ignore)}
      >
        <MinimiseIcon />
      </button>
      <button
        type="button"
        className="window-button"
        title={maximiseLabel}
        aria-label={maximiseLabel}
        onClick={() => toggleMaximizeWindow().catch(ignore)}
      >
        {maximised ? <RestoreIcon /> : <MaximiseIcon />}
      </button>
      <button
        type="button"
        className="window-button window-close"
        title={t("tab.close")}
        aria-label={t("tab.close")}
        onClick={() => closeWindow().catch(ignore)}
      >
        <CloseIcon />
      </button>
    </div>
  );
}

// Strokes are drawn on half pixels so that 1 px lines stay sharp.

function MinimiseIcon() {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <rect x="0" y="4.5" width="10" height="1" fill="currentColor" />
    </svg>
  );
}

function MaximiseIcon() {
  return (
    <svg width="9" height="9" viewBox="0 0 9 9" aria-hidden="true">
      <rect x="0.5" y="0.5" width="8" height="8" fill="none" stroke="currentColor" />
    </svg>
  );
}

function RestoreIcon() {
  return (
    <svg width="9" height="9" viewBox="0 0 9 9" aria-hidden="true">
      <rect x="2.5" y="0.5" width="6" height="6" fill="none" stroke="currentColor" />
      <rect x="0.5" y="2.5" width="6" height="6" className="window-icon-front" stroke="currentColor" />
    </svg>
  );
}

function CloseIcon() {
  return (
    <svg width="9" height="9" viewBox="0 0 9 9" aria-hidden="true">
      <path d="M0 0L9 9M9 0L0 9" stroke="currentColor" strokeWidth="1" />
    </svg>
  );
}
