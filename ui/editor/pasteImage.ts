// Pasted and dropped images as the page holds them: the type and the bytes in
// Base64, whether they came from the engine's file list or from the host.

export interface PastedImage {
  /** The MIME type, e.g. "image/png". */
  readonly mime: string;
  readonly base64: string;
}

const knownExtensions: Readonly<Record<string, string>> = {
  "image/png": "png",
  "image/jpeg": "jpg",
  "image/gif": "gif",
  "image/webp": "webp",
  "image/svg+xml": "svg",
  "image/bmp": "bmp",
};

/** The file extension an image of this type is saved with. */
export function imageExtForMime(mime: string): string {
  if (Object.hasOwn(knownExtensions, mime)) return knownExtensions[mime];
  const subtype = mime.slice(mime.indexOf("/") + 1).replace("+xml", "");
  return mime.includes("/") && subtype !== "" ? subtype : "png";
}

/** The first file whose type is an image type. */
export function firstImageFile(files: FileList | readonly File[] | null | undefined): File | null {
  return Array.from(files ?? []).find((file) => file.type.startsWith("image/")) ?? null;
}

/** The image of a data URL: the type before the first ";", the data after the first ",". */
export function imageFromDataUrl(url: string): PastedImage {
  const comma = url.indexOf(",");
  const header = url.slice(0, comma < 0 ? url.length : comma);
  const semicolon = header.indexOf(";");
  return {
    mime: header.slice("data:".length, semicolon < 0 ? header.length : semicolon),
    base64: comma < 0 ? "" : url.slice(comma + 1),
  };
}

export function dataUrlOf(image: PastedImage): string {
  return `data:${image.mime};base64,${image.base64}`;
}

/** Reads a file the engine handed over; rejects when it cannot be read. */
export function readImageFile(file: Blob): Promise<PastedImage> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(imageFromDataUrl(String(reader.result)));
    reader.onerror = () => reject(reader.error ?? new Error("the file could not be read"));
    reader.readAsDataURL(file);
  });
}

const imageFileName = /\.(?:png|jpe?g|gif|webp|svg|bmp|ico|avif)$/i;

/**
 * The first local image file named in a drop's address list ("text/uri-list":
 * one address a line, "#" lines are comments), as a path; null when none is.
 */
export function firstImagePath(uriList: string): string | null {
  for (const line of uriList.split(/\r?\n/)) {
    const address = line.trim();
    if (address === "" || address.startsWith("#")) continue;
    let url: URL;
    try {
      url = new URL(address);
    } catch {
      continue;
    }
    if (url.protocol !== "file:" || (url.host !== "" && url.host !== "localhost")) continue;
    let path: string;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      continue;
    }
    if (imageFileName.test(path)) return path;
  }
  return null;
}
