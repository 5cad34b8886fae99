// Entry of the benchmark bundle injected into the running program's page.

import { runEditorBenchmark } from "./editorBench";
import { runProgramBenchmark, runScalingBenchmark } from "./programBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = {
  runEditorBenchmark,
  runProgramBenchmark,
  runScalingBenchmark,
};
