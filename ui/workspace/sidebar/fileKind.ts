export type FileKind = "md" | "image" | "other";

/** What a click on the file does: Markdown opens, an image is linked into the document. */
export function fileKind(name: string): FileKind {
  const lower = name.toLowerCase();
  if (/\.(md|markdown)$/.test(lower)) return "md";
  if (/\.(png|jpe?g|gif|webp|svg|bmp)$/.test(lower)) return "image";
  return "other";
}
