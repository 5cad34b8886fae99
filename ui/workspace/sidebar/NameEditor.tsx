import { useEffect, useRef, type KeyboardEvent } from "react";
import { localeBinding } from "../../i18n";
import { rowIndent } from "./treeLayout";

export interface NameEditorProps {
  depth: number;
  initial: string;
  /** The text exactly as typed; `byKey` tells whether Enter did it. */
  onCommit(text: string): void;
  /** `byKey` is true for Escape, false when the field lost the focus. */
  onCancel(byKey: boolean): void;
}

/** The one-line field of a new or renamed entry, in the tree row it stands for. */
export function NameEditor({ depth, initial, onCommit, onCancel }: NameEditorProps) {
  const { t } = localeBinding();
  const input = useRef<HTMLInputElement>(null);
  // Enter, Escape and the blur that follows them must not act twice.
  const settled = useRef(false);

  useEffect(() => {
    const field = input.current;
    if (!field) return;
    field.focus();
    field.select();
  }, []);

  const settle = (action: () => void) => {
    if (settled.current) return;
    settled.current = true;
    action();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // The tree's own keys do not apply while a name is typed.
    event.stopPropagation();
    // Enter and Escape also end an input-method composition; that is not the name's end.
    if (event.nativeEvent.isComposing) return;
    if (event.key === "Enter") {
      event.preventDefault();
      const text = event.currentTarget.value;
      settle(() => onCommit(text));
    } else if (event.key === "Escape") {
      event.preventDefault();
      settle(() => onCancel(true));
    }
  };

  return (
    <div
      className="tree-row name-editor"
      style={{ paddingLeft: rowIndent(depth) }}
      onClick={(event) => event.stopPropagation()}
      onMouseDown={(event) => event.stopPropagation()}
    >
      <input
        ref={input}
        type="text"
        className="name-editor-input"
        defaultValue={initial}
        placeholder={t("sidebar.fileNamePlaceholder")}
        spellCheck={false}
        onKeyDown={onKeyDown}
        onBlur={() => settle(() => onCancel(false))}
      />
    </div>
  );
}
