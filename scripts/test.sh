#!/usr/bin/env bash
# All tests: the build with warnings as errors, formatting and static analysis
# (scripts/lint.sh), the full suite, the Debian package's check, the Qt-free tests once more
# under the sanitizers, and a short run of every fuzz target on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
scripts/lint.sh
ctest --preset default
scripts/check-package.sh

scripts/build.sh asan
ctest --preset asan

scripts/build.sh fuzz
scripts/run-fuzzers.sh build/fuzz/fuzz "${FUZZ_SECONDS:-10}"
echo "test: all passed"
