// The host rejects with its error text; other failures are thrown values of
// any kind. Both reach the user as one text.

/** The text of a failure from the host, or of any other thrown value. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
