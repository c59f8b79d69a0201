#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (the repository's .clang-format,
# clang-format 14) makes of it; prints the places. `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 -r -P "$(nproc)" -n 50 clang-format --dry-run -Werror
