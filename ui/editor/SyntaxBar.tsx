import { type KeyboardEvent, useEffect, useRef, useState } from "react";
import { localeBinding } from "../i18n";
import type { SyntaxTarget } from "./formatState";
import "../styles/toolbar.css";

export interface SyntaxBarProps {
  readonly target: SyntaxTarget;
  /// Replaces the target's range by the edited text.
  readonly onCommit: (target: SyntaxTarget, text: string) => void;
}

/// A one-line field showing the raw Markdown of the construct at the caret,
/// where it can be edited directly.
export function SyntaxBar({ target, onCommit }: SyntaxBarProps) {
  const { t } = localeBinding();
  const [value, setValue] = useState(target.text);
  const [focused, setFocused] = useState(false);
  // Set once an edit has been committed or cancelled, so that the focus
  // loss that follows Enter or Escape does not commit again.
  const committed = useRef(false);

  // New targets never overwrite what the user is typing.
  useEffect(() => {
    if (!focused) setValue(target.text);
  }, [target, focused]);

  const commit = () => {
    if (committed.current) return;
    committed.current = true;
    if (value !== target.text) onCommit(target, value);
  };

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // Enter and Escape also confirm or cancel an input method's conversion,
    // which must not end the edit.
    if (event.nativeEvent.isComposing) return;
    if (event.key === "Enter") {
      event.preventDefault();
      commit();
      event.currentTarget.blur();
    } else if (event.key === "Escape") {
      event.preventDefault();
      committed.current = true;
      setValue(target.text);
      event.currentTarget.blur();
    }
  };

  return (
    <div className="syntax-bar">
      <span className="syntax-bar-label" title={t("syntaxbar.labelTitle")}>
        <span className="syntax-bar-fx">ƒx</span>
        {t("syntaxbar.label")}
      </span>
      <input
        className="syntax-bar-input"
        spellCheck={false}
        placeholder={t("syntaxbar.placeholder")}
        value={value}
        onChange={(event) => setValue(event.target.value)}
        onFocus={() => {
          committed.current = false;
          setFocused(true);
        }}
        onBlur={() => {
          commit();
          setFocused(false);
        }}
        onKeyDown={keyDown}
      />
    </div>
  );
}
