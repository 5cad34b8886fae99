#!/usr/bin/env bash
# Lint and format checks: ESLint and Prettier for the TypeScript and scripts,
# clang-format for the host. With --fix, rewrites the files instead.
set -uo pipefail
cd "$(dirname "$0")/.."
fix=${1:-}
status=0
web=(ui tests/ui tests/shared e2e bench eslint.config.js vite.config.ts vitest.config.ts)
mapfile -t cpp < <(git ls-files 'src/*.cpp' 'src/*.hpp' 'tests/core/*.cpp' 'tests/core/*.hpp' 'bench/*.cpp' 'bench/*.hpp' 'e2e/*.cpp')
if [ "$fix" = "--fix" ]; then
  npx prettier --log-level warn --write "${web[@]}" || status=1
  npx eslint --fix "${web[@]}" || status=1
  clang-format -i "${cpp[@]}" || status=1
else
  npx eslint "${web[@]}" || status=1
  npx prettier --log-level warn --check "${web[@]}" || status=1
  clang-format --dry-run --Werror "${cpp[@]}" || status=1
  npx tsc --noEmit -p tsconfig.tools.json || status=1
  npx tsc -p tsconfig.e2e.json || status=1
fi
exit $status
