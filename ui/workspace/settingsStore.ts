// Holds the live settings record for the workspace. The first change by the
// user wins over the settings file, which is read late, after the first paint.

import { useSyncExternalStore } from "react";
import { localStore } from "../platform";
import {
  hostSettingsFile,
  persistSettings,
  readSettingsFile,
  readStoredSettings,
  serializeSettings,
  writeStorage,
  type Settings,
  type SettingsFile,
  type SettingsStorage,
} from "./settings";

export interface SettingsStore {
  get(): Settings;
  subscribe(listener: () => void): () => void;
  /** The one way to change settings; `next` is built from the latest `get()`. Writes both stores every time. */
  update(next: Settings): void;
  /** Reads the settings file once per store and adopts it unless the user has changed something since. */
  adoptSettingsFile(): Promise<void>;
}

export function createSettingsStore(
  storage: SettingsStorage | null = localStore(),
  file: SettingsFile = hostSettingsFile,
): SettingsStore {
  let live = readStoredSettings(storage);
  let touched = false;
  let adoption: Promise<void> | null = null;
  const listeners = new Set<() => void>();

  const publish = (next: Settings) => {
    live = next;
    for (const listener of listeners) listener();
  };

  const adopt = async () => {
    const record = await readSettingsFile(file);
    if (!record || touched) return;
    publish(record);
    // Only local storage: the file already holds this record.
    writeStorage(storage, serializeSettings(record));
  };

  return {
    get: () => live,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    update(next) {
      touched = true;
      publish(next);
      persistSettings(next, storage, file);
    },
    adoptSettingsFile() {
      adoption ??= adopt();
      return adoption;
    },
  };
}

export function useSettings(store: SettingsStore): Settings {
  return useSyncExternalStore(store.subscribe, store.get);
}
