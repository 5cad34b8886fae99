import { useEffect, useRef, useState } from "react";
import { localeBinding } from "../i18n";
import { encodingSections, encodingSummary, type Eol } from "./codec";
import "../styles/encoding-chooser.css";

export interface EncodingChooserProps {
  eol: Eol;
  bom: boolean;
  /** Called for every choice, also one that is already active. */
  onChange: (eol: Eol, bom: boolean) => void;
}

export function EncodingChooser({ eol, bom, onChange }: EncodingChooserProps) {
  const { t } = localeBinding();
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOnOutsidePress = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    document.addEventListener("mousedown", closeOnOutsidePress);
    window.addEventListener("keydown", closeOnEscape);
    return () => {
      document.removeEventListener("mousedown", closeOnOutsidePress);
      window.removeEventListener("keydown", closeOnEscape);
    };
  }, [open]);

  return (
    <div className="enc-chooser" ref={root}>
      <button
        type="button"
        className="enc-chooser-button"
        title={t("enc.title")}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((wasOpen) => !wasOpen)}
      >
        {encodingSummary(eol, bom)}
      </button>
      {open && (
        <div className="enc-popup" role="menu" aria-label={t("enc.title")}>
          {encodingSections(eol, bom).map((section) => (
            <div className="enc-popup-section" role="group" key={section.headingKey}>
              <div className="enc-popup-heading">{t(section.headingKey)}</div>
              {section.choices.map((choice) => (
                <button
                  type="button"
                  role="menuitemradio"
                  aria-checked={choice.active}
                  className={choice.active ? "enc-popup-item active" : "enc-popup-item"}
                  key={choice.labelKey ?? choice.text}
                  onClick={() => onChange(choice.eol, choice.bom)}
                >
                  {choice.labelKey === null ? choice.text : t(choice.labelKey)}
                </button>
              ))}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
