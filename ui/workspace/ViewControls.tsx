// Small controls that write a view preference: the font and text zoom at the
// right end of the toolbar, the view mode in the tab strip.

import { useEffect, type ChangeEvent, type MouseEvent } from "react";
import { localeBinding } from "../i18n";
import { fontChoices } from "../editor";
import { layoutChoices } from "./settings";
import { wheelZoomStep } from "./textZoom";

// The zoom buttons keep the editor's focus.
const keepFocus = (event: MouseEvent) => event.preventDefault();

// A drop-down gives the keyboard back once a choice is made: left focused,
// the next letters typed would choose again instead of reaching the text.
function choose(event: ChangeEvent<HTMLSelectElement>, onChange: (value: string) => void): void {
  event.currentTarget.blur();
  onChange(event.target.value);
}

export interface FontSelectProps {
  readonly value: string;
  onChange(fontFamily: string): void;
}

export function FontSelect({ value, onChange }: FontSelectProps) {
  const { t } = localeBinding();
  return (
    <select
      className="theme-select font-select"
      title={t("menu.font")}
      value={value}
      onChange={(e) => choose(e, onChange)}
    >
      {fontChoices.map((choice) => (
        <option key={choice.value} value={choice.value}>
          {choice.label}
        </option>
      ))}
    </select>
  );
}

export interface ZoomControlProps {
  readonly zoom: number;
  onStep(delta: number): void;
}

export function ZoomControl({ zoom, onStep }: ZoomControlProps) {
  const { t } = localeBinding();
  return (
    <span className="zoom-control" title={t("status.zoomTitle")}>
      <button type="button" onMouseDown={keepFocus} onClick={() => onStep(-0.1)}>
        －
      </button>
      <span className="zoom-value">{Math.round(zoom * 100)}%</span>
      <button type="button" onMouseDown={keepFocus} onClick={() => onStep(0.1)}>
        ＋
      </button>
    </span>
  );
}

export interface LayoutSelectProps {
  readonly value: string;
  onChange(layout: string): void;
}

export function LayoutSelect({ value, onChange }: LayoutSelectProps) {
  const { t } = localeBinding();
  return (
    <select
      className="theme-select view-select"
      title={t("layout.viewMode")}
      value={value}
      onChange={(e) => choose(e, onChange)}
    >
      {layoutChoices.map((choice) => (
        <option key={choice.id} value={choice.id}>
          {t(choice.labelKey)}
        </option>
      ))}
    </select>
  );
}

/** Ctrl with the wheel anywhere in the window steps the text zoom instead of scrolling. */
export function useCtrlWheelZoom(onStep: (delta: number) => void): void {
  useEffect(() => {
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey) return;
      event.preventDefault();
      const step = wheelZoomStep(event.deltaY);
      if (step !== 0) onStep(step);
    };
    window.addEventListener("wheel", onWheel, { passive: false });
    return () => window.removeEventListener("wheel", onWheel);
  }, [onStep]);
}
