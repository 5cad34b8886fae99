// Entry of the bundle that writes the benchmark's documents from Node.

export { benchLines } from "../editor/benchDocument";
