// Writes the session 800 ms after the last change, and once more when the
// window closes. Nothing is written before the start-up restore attempt is
// over, so a stored session is never replaced by the bare start-up tab before
// it has been read back.

export const sessionDelayMs = 800;

export interface SessionWriter {
  /** Restarts the 800 ms wait. */
  changed(): void;
  /** The restore attempt is over: writes may start. */
  release(): void;
  /** Cancels the wait and writes the snapshot of this moment, or of the moment writes are released. */
  writeFinal(): Promise<void>;
  stop(): void;
}

export function createSessionWriter(
  snapshot: () => string,
  write: (contents: string) => Promise<unknown>,
): SessionWriter {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let held = true;
  let owed = false;
  let stopped = false;
  let releaseWrites!: () => void;
  const released = new Promise<void>((resolve) => (releaseWrites = resolve));

  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  const writeNow = () =>
    write(snapshot()).then(
      () => undefined,
      // The next change tries again.
      () => undefined,
    );
  const fire = () => {
    timer = undefined;
    if (held) owed = true;
    else void writeNow();
  };

  return {
    changed() {
      if (stopped) return;
      cancel();
      timer = setTimeout(fire, sessionDelayMs);
    },
    release() {
      held = false;
      releaseWrites();
      if (!owed) return;
      owed = false;
      if (!stopped && timer === undefined) timer = setTimeout(fire, sessionDelayMs);
    },
    async writeFinal() {
      stopped = true;
      cancel();
      await released;
      await writeNow();
    },
    stop() {
      stopped = true;
      cancel();
    },
  };
}
