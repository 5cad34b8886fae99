// Reading the go-to-line field.

/**
 * The line to go to, or null when the text does not start with a number.
 * The text is read like a decimal integer with an optional sign; whatever
 * follows the leading digits is ignored. The result is kept within the document.
 */
export function lineToGo(text: string, maxLine: number): number | null {
  const n = Number.parseInt(text, 10);
  if (Number.isNaN(n)) return null;
  return Math.min(Math.max(1, maxLine), Math.max(1, n));
}
