// Entry of the benchmark bundle injected into the running program's page.

import { runLiveBenchmark } from "./liveBench";

(globalThis as unknown as { verdelBench: object }).verdelBench = { runLiveBenchmark };
