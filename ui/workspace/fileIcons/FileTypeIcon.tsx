import { memo } from "react";
import { drawings } from "./drawings";
import { iconKeyFor } from "./iconKeys";

export interface FileTypeIconProps {
  /** A file name or a full path. */
  name: string;
  isDir?: boolean;
  /** For a folder: whether it is shown expanded. */
  open?: boolean;
  size?: number;
}

export function iconKeyOf(name: string, isDir: boolean, open: boolean): string {
  if (isDir) return open ? "folder-open" : "folder";
  return iconKeyFor(name);
}

/** A square drawing of the file's type, for tree rows and tabs. */
export const FileTypeIcon = memo(function FileTypeIcon({
  name,
  isDir = false,
  open = false,
  size = 16,
}: FileTypeIconProps) {
  const key = iconKeyOf(name, isDir, open);
  return (
    <span className="file-type-icon" data-icon={key} style={{ width: size, height: size }} aria-hidden="true">
      <svg viewBox="0 0 32 32" width={size} height={size}>
        {drawings[key]}
      </svg>
    </span>
  );
});
