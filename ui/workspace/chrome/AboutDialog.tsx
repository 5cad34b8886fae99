import { useEffect, useState } from "react";
import { localeBinding } from "../../i18n";
import { appVersion } from "../../platform";
import { ModalFrame } from "./ModalFrame";

export interface AboutDialogProps {
  open: boolean;
  onClose(): void;
}

/** The version is asked for afresh at every opening; without an answer its line is left out. */
function useAppVersion(): string {
  const [version, setVersion] = useState("");
  useEffect(() => {
    let shown = true;
    appVersion().then(
      (value) => {
        if (shown) setVersion(typeof value === "string" ? value : "");
      },
      () => undefined,
    );
    return () => {
      shown = false;
    };
  }, []);
  return version;
}

export function AboutDialog({ open, onClose }: AboutDialogProps) {
  return open ? <AboutBox onClose={onClose} /> : null;
}

function AboutBox({ onClose }: { onClose(): void }) {
  const { t } = localeBinding();
  const version = useAppVersion();
  return (
    <ModalFrame label="verdel" className="about-modal" onClose={onClose}>
      <div className="about-name">verdel</div>
      <p className="about-tagline">{t("about.tagline")}</p>
      {version !== "" && <p className="about-version">{t("about.version", { v: version })}</p>}
      <p className="about-privacy">{t("about.privacy")}</p>
      <p className="about-built-with">{t("about.builtWith")}</p>
      <p className="about-credit">Made by the verdel developers</p>
      <button type="button" className="dialog-button" onClick={onClose}>
        {t("about.close")}
      </button>
    </ModalFrame>
  );
}
