// Failures reach the user by one rule: what the user started ends in an
// error box with the failure's own text; work the program does on its own
// (watching, listing, writing the session) goes to the console, so a failing
// disk does not raise a box per background look.

/** The text of a failure: an Error's message (the host's text, as it wrote it), or any other thrown value. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

export type ErrorBox = (message: string, options: { title: string; kind: "error" }) => Promise<unknown>;

/** Who started the work that failed. */
export type StartedBy =
  /** The user: an error box with this title shows the failure's text, under `lead` when there is one. */
  | { readonly box: ErrorBox; readonly title: string; readonly lead?: string }
  /** The program: the console, under this description. */
  | { readonly background: string };

/** Reports a failure by who started the work; never rejects (a box that cannot be shown goes to the console). */
export async function reportFailure(startedBy: StartedBy, error: unknown): Promise<void> {
  if ("background" in startedBy) {
    console.error(startedBy.background, error);
    return;
  }
  const text = errorText(error);
  const message = startedBy.lead !== undefined ? `${startedBy.lead}\n${text}` : text;
  await startedBy
    .box(message, { title: startedBy.title, kind: "error" })
    .catch((boxError: unknown) => console.error("the error box failed:", message, boxError));
}
