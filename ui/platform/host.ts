export async function appVersion(): Promise<string> {
  return "";
}
