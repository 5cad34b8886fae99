// A test reporter that writes one line per failed top-level test: its file,
// a tab, and a name pattern that matches that test alone.

const pattern = (name) => "^" + name.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&") + "$";

export default async function* failedTests(source) {
  for await (const event of source) {
    if (event.type !== "test:fail" || event.data.nesting !== 0) continue;
    const { file, name } = event.data;
    // A file that failed as a whole (it did not load, or its process died) is run again whole.
    yield `${file}\t${name === file ? "" : pattern(name)}\n`;
  }
}
