/// Takes the focus from a text field outside the editor (the syntax bar),
/// so that the field commits its edit before a button or widget that keeps
/// the focus where it is changes the text the edit was aimed at.
export function leaveTextField(editor?: Element): void {
  const focused = document.activeElement;
  if (focused instanceof HTMLInputElement && !editor?.contains(focused)) focused.blur();
}
