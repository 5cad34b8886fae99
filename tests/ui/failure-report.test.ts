import { afterEach, describe, expect, it, vi } from "vitest";
import { reportFailure } from "../../ui/platform/errors";

afterEach(() => vi.restoreAllMocks());

describe("reportFailure", () => {
  it.each([
    ["an Error's message", new Error("Permission denied (os error 13)"), undefined, "Permission denied (os error 13)"],
    ["a thrown text as it is", "disk full", undefined, "disk full"],
    [
      "the failure under its lead",
      new Error("No such file (os error 2)"),
      "Could not open /a.md",
      "Could not open /a.md\nNo such file (os error 2)",
    ],
  ])("shows what the user started in an error box: %s", async (_case, error, lead, message) => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const box = vi.fn(async () => "Ok");
    await reportFailure({ box, title: "Could not save", ...(lead ? { lead } : {}) }, error);
    expect(box.mock.calls).toEqual([[message, { title: "Could not save", kind: "error" }]]);
    expect(log).not.toHaveBeenCalled();
  });

  it("writes background failures to the console only, and a box that cannot be shown as well", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const failure = new Error("Input/output error (os error 5)");
    await reportFailure({ background: "could not watch /d/a.md" }, failure);
    expect(log.mock.calls).toEqual([["could not watch /d/a.md", failure]]);

    const broken = new Error("no display");
    await expect(
      reportFailure({ box: () => Promise.reject(broken), title: "Could not save" }, failure),
    ).resolves.toBeUndefined();
    expect(log.mock.calls[1]).toEqual(["the error box failed:", "Input/output error (os error 5)", broken]);
  });
});
