#!/usr/bin/env bash
# Runs every suite, even after a failure, and fails if any of them failed.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()
suite() {
  local name=$1
  shift
  echo "==> $name"
  "$@" || failed+=("$name")
}
suite "host unit tests" ctest --test-dir build --output-on-failure -j2
suite "page type check" npx tsc --noEmit -p tsconfig.json
suite "page unit tests" npx vitest run
suite "lint, format and folder boundaries" tools/lint.sh
suite "end-to-end tests" e2e/run.sh
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
