// Entry of the benchmark bundle injected into the running program's page.

import { lengths, prepareBare, prepareProgram, takeLatencies } from "./keysBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = {
  lengths,
  prepareBare,
  prepareProgram,
  takeLatencies,
};
