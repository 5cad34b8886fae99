// Where a pasted or dropped image goes: into the text as a data URL, or into a
// new file beside the document, linked by a path relative to it.

import { errorText, baseName, dirName, stripMarkdownExtension } from "../platform";
import { dataUrlOf, imageExtForMime, type PastedImage } from "./pasteImage";

export type ImagePlan =
  | { readonly kind: "embed" }
  | {
      readonly kind: "file";
      /** The folder the file is made in. */
      readonly dir: string;
      /** The file name before "-n.ext". */
      readonly stem: string;
      /** What goes before the file name in the link. */
      readonly prefix: string;
    };

/** The plan for an image pasted into the document at `docPath` (null: not saved yet). */
export function imagePlan(imageMode: string, imagePlacement: string, docPath: string | null): ImagePlan {
  if (imageMode === "embed" || docPath === null) return { kind: "embed" };
  const dir = dirName(docPath);
  const stem = stripMarkdownExtension(baseName(docPath));
  return imagePlacement === "subfolder"
    ? { kind: "file", dir: `${dir}/${stem}`, stem: "img", prefix: `${stem}/` }
    : { kind: "file", dir, stem, prefix: "" };
}

export interface ImageStoreServices {
  /** Makes a new file from the data and answers its bare name; rejects with the host's text. */
  saveImageFile(dir: string, stem: string, ext: string, dataBase64: string): Promise<string>;
  /** Shows a failure to the user. */
  showError(text: string): Promise<unknown>;
}

/** The Markdown that shows the stored image, or null when it could not be stored. */
export async function storePastedImage(
  image: PastedImage,
  plan: ImagePlan,
  services: ImageStoreServices,
): Promise<string | null> {
  if (plan.kind === "embed") return `![](${dataUrlOf(image)})`;
  try {
    const name = await services.saveImageFile(plan.dir, plan.stem, imageExtForMime(image.mime), image.base64);
    return `![](${plan.prefix}${name})`;
  } catch (error) {
    await services.showError(errorText(error)).catch(() => undefined);
    return null;
  }
}
