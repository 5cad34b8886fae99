// The working folder's tree as the host lists it.

export type { TreeNode } from "../platform";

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
