import { useId, type ReactNode } from "react";
import { LOCALES, LOCALE_NAMES, isLocale, localeBinding, type MessageKey } from "../../i18n";
import { fontChoices } from "../../editor";
import {
  layoutChoices,
  pageStyleChoices,
  stepFontSize,
  themeChoices,
  type Settings,
  type SettingsChoice,
} from "../settings";
import { ModalFrame, ModalHead } from "./ModalFrame";

export interface SettingsDialogProps {
  open: boolean;
  /** The live record. */
  settings: Settings;
  /** Receives the live record with one field replaced; the workspace passes `updateSettings`. */
  onChange(next: Settings): void;
  onClose(): void;
}

type Change = <K extends keyof Settings>(field: K, value: Settings[K]) => void;

/** Every control takes effect at once: there is no OK and no Cancel. */
export function SettingsDialog({ open, settings, onChange, onClose }: SettingsDialogProps) {
  const { t } = localeBinding();
  if (!open) return null;
  const change: Change = (field, value) => onChange({ ...settings, [field]: value });
  return (
    <ModalFrame label={t("settings.title")} className="settings-modal" onClose={onClose}>
      <ModalHead title={t("settings.title")} closeLabel={t("settings.close")} onClose={onClose} />
      <div className="settings-body">
        <p className="settings-note">{t("settings.subtitle")}</p>
        <LanguageSection />
        <DisplaySection settings={settings} change={change} />
        <EditSection settings={settings} change={change} />
        <ImageSection settings={settings} change={change} />
      </div>
      <div className="modal-foot">
        <button type="button" className="dialog-button" onClick={onClose}>
          {t("settings.close")}
        </button>
      </div>
    </ModalFrame>
  );
}

interface SectionProps {
  settings: Settings;
  change: Change;
}

function SectionTitle({ labelKey }: { labelKey: MessageKey }) {
  const { t } = localeBinding();
  return <h3 className="settings-section">{t(labelKey)}</h3>;
}

/** The language is kept apart from the settings record. */
function LanguageSection() {
  const { t, locale, setLocale } = localeBinding();
  return (
    <section>
      <SectionTitle labelKey="lang.section" />
      <select
        className="settings-select"
        aria-label={t("lang.section")}
        value={locale}
        onChange={(event) => {
          if (isLocale(event.target.value)) setLocale(event.target.value);
        }}
      >
        {LOCALES.map((code) => (
          <option key={code} value={code}>
            {LOCALE_NAMES[code]}
          </option>
        ))}
      </select>
    </section>
  );
}

function DisplaySection({ settings, change }: SectionProps) {
  const { t } = localeBinding();
  return (
    <section>
      <SectionTitle labelKey="settings.secDisplay" />
      <ChoiceRow
        labelKey="settings.appTheme"
        choices={themeChoices}
        value={settings.appTheme}
        onChoose={(id) => change("appTheme", id)}
      />
      <SettingsRow labelKey="menu.font">
        {(id) => (
          <>
            <select
              id={id}
              className="settings-select"
              value={settings.fontFamily}
              onChange={(event) => change("fontFamily", event.target.value)}
            >
              {fontChoices.map((font) => (
                <option key={font.value} value={font.value}>
                  {font.label}
                </option>
              ))}
            </select>
            <span className="settings-stepper">
              <button
                type="button"
                title={t("menu.fontSmaller")}
                aria-label={t("menu.fontSmaller")}
                onClick={() => change("fontSize", stepFontSize(settings.fontSize, -1))}
              >
                －
              </button>
              <span className="settings-stepper-value">{settings.fontSize}px</span>
              <button
                type="button"
                title={t("menu.fontLarger")}
                aria-label={t("menu.fontLarger")}
                onClick={() => change("fontSize", stepFontSize(settings.fontSize, 1))}
              >
                ＋
              </button>
            </span>
          </>
        )}
      </SettingsRow>
      <ChoiceRow
        labelKey="settings.defaultLayout"
        choices={layoutChoices}
        value={settings.defaultLayout}
        onChoose={(id) => change("defaultLayout", id)}
      />
      <ChoiceRow
        labelKey="menu.pageStyle"
        choices={pageStyleChoices}
        value={settings.pageStyle}
        onChoose={(id) => change("pageStyle", id)}
      />
      <Toggle
        labelKey="settings.lineNumbers"
        checked={settings.lineNumbers}
        onToggle={(on) => change("lineNumbers", on)}
      />
      <Toggle labelKey="settings.wordWrap" checked={settings.wordWrap} onToggle={(on) => change("wordWrap", on)} />
    </section>
  );
}

function EditSection({ settings, change }: SectionProps) {
  return (
    <section>
      <SectionTitle labelKey="settings.secEdit" />
      <Toggle
        labelKey="settings.autoSave"
        hintKey="settings.autoSaveHint"
        checked={settings.autoSave}
        onToggle={(on) => change("autoSave", on)}
      />
      <Toggle
        labelKey="menu.cleanAiPaste"
        checked={settings.cleanAiPaste}
        onToggle={(on) => change("cleanAiPaste", on)}
      />
    </section>
  );
}

/** Where pasted images go only matters while they are saved as files. */
function ImageSection({ settings, change }: SectionProps) {
  const { t } = localeBinding();
  const placementEnabled = settings.imageMode === "file";
  return (
    <section>
      <SectionTitle labelKey="settings.secImage" />
      <Radio
        group="imageMode"
        labelKey="settings.imageAsFile"
        hint={t("settings.imageAsFileHint")}
        checked={settings.imageMode === "file"}
        onChoose={() => change("imageMode", "file")}
      />
      <Radio
        group="imageMode"
        labelKey="settings.imageEmbed"
        hint={t("settings.imageEmbedHint")}
        checked={settings.imageMode === "embed"}
        onChoose={() => change("imageMode", "embed")}
      />
      <div className={placementEnabled ? "settings-sub" : "settings-sub disabled"}>
        <Radio
          group="imagePlacement"
          labelKey="settings.subfolder"
          hint="note.md → note/img-1.png"
          checked={settings.imagePlacement === "subfolder"}
          disabled={!placementEnabled}
          onChoose={() => change("imagePlacement", "subfolder")}
        />
        <Radio
          group="imagePlacement"
          labelKey="settings.sameFolder"
          hint="note.md → note-1.png"
          checked={settings.imagePlacement === "sameFolder"}
          disabled={!placementEnabled}
          onChoose={() => change("imagePlacement", "sameFolder")}
        />
      </div>
    </section>
  );
}

function SettingsRow({ labelKey, children }: { labelKey: MessageKey; children: (id: string) => ReactNode }) {
  const { t } = localeBinding();
  const id = useId();
  return (
    <div className="settings-row">
      <label htmlFor={id}>{t(labelKey)}</label>
      <div className="settings-row-controls">{children(id)}</div>
    </div>
  );
}

interface ChoiceRowProps {
  labelKey: MessageKey;
  choices: readonly SettingsChoice[];
  value: string;
  onChoose(id: string): void;
}

function ChoiceRow({ labelKey, choices, value, onChoose }: ChoiceRowProps) {
  const { t } = localeBinding();
  return (
    <SettingsRow labelKey={labelKey}>
      {(id) => (
        <select id={id} className="settings-select" value={value} onChange={(event) => onChoose(event.target.value)}>
          {choices.map((choice) => (
            <option key={choice.id} value={choice.id}>
              {t(choice.labelKey)}
            </option>
          ))}
        </select>
      )}
    </SettingsRow>
  );
}

interface ToggleProps {
  labelKey: MessageKey;
  hintKey?: MessageKey;
  checked: boolean;
  onToggle(on: boolean): void;
}

function Toggle({ labelKey, hintKey, checked, onToggle }: ToggleProps) {
  const { t } = localeBinding();
  return (
    <label className="settings-check">
      <input type="checkbox" checked={checked} onChange={(event) => onToggle(event.target.checked)} />
      <span>
        {t(labelKey)}
        {hintKey && <small className="settings-hint">{t(hintKey)}</small>}
      </span>
    </label>
  );
}

interface RadioProps {
  group: string;
  labelKey: MessageKey;
  /** Fixed example texts are not translated, so the caller gives the text itself. */
  hint: string;
  checked: boolean;
  disabled?: boolean;
  onChoose(): void;
}

function Radio({ group, labelKey, hint, checked, disabled = false, onChoose }: RadioProps) {
  const { t } = localeBinding();
  return (
    <label className="settings-check">
      <input type="radio" name={group} checked={checked} disabled={disabled} onChange={onChoose} />
      <span>
        {t(labelKey)}
        <small className="settings-hint">{hint}</small>
      </span>
    </label>
  );
}
