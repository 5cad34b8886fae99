// The working folder's tree as the host lists it.

export interface TreeNode {
  readonly name: string;
  readonly path: string;
  readonly is_dir: boolean;
  /** Null for anything that is not a folder. */
  readonly children: readonly TreeNode[] | null;
}

export const showAllKey = "showAll";

/** The sidebar's show-all choice as stored: "1" means on. */
export function readShowAll(storage: Pick<Storage, "getItem"> | null): boolean {
  try {
    return storage?.getItem(showAllKey) === "1";
  } catch {
    return false;
  }
}

export function storeShowAll(storage: Pick<Storage, "setItem"> | null, showAll: boolean): void {
  try {
    storage?.setItem(showAllKey, showAll ? "1" : "0");
  } catch {
    // Kept for this run only.
  }
}
