// Entry of the benchmark bundle injected into the running program's page.

import { runRenderBenchmark } from "./renderBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = { runRenderBenchmark };
