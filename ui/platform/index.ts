// The platform folder's public surface: the one bridge to the host (its
// commands, window services and events, typed by hostApi), the failure rule,
// path helpers and local storage.

export * from "./host";
export type * from "./hostApi";
export { errorText, reportFailure, type ErrorBox, type StartedBy } from "./errors";
export * from "./paths";
export { localStore } from "./storage";
