// Saves the active file 1200 ms after the last change. Every change of the
// conditions restarts the wait, so a file is written once typing pauses.

export const autoSaveDelayMs = 1200;

export interface AutoSave {
  /** Cancels the wait and starts it again when `shouldRun` holds. */
  reconsider(): void;
  stop(): void;
}

export function createAutoSave(shouldRun: () => boolean, save: () => void): AutoSave {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;
  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return {
    reconsider() {
      cancel();
      if (stopped || !shouldRun()) return;
      timer = setTimeout(() => {
        timer = undefined;
        save();
      }, autoSaveDelayMs);
    },
    stop() {
      stopped = true;
      cancel();
    },
  };
}
