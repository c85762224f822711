#!/usr/bin/env bash
# All tests: the build with warnings as errors, formatting and static analysis
# (scripts/lint.sh), the full suite, the Debian package's check, the suite but a few window
# tests once more under the address and undefined-behaviour sanitizers, the threaded code's
# tests under ThreadSanitizer, and a short run of every fuzz target on its seed corpus. Each
# step's time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
    local name="$1" started=$SECONDS
    shift
    "$@"
    echo "test: $name took $((SECONDS - started)) s"
}

step "build" scripts/build.sh default
step "lint" scripts/lint.sh
step "suite" scripts/with-postgres.sh ctest --preset default
step "package" scripts/check-package.sh

step "asan build" scripts/build.sh asan
step "asan suite" ctest --preset asan

step "tsan build" scripts/build.sh tsan
step "tsan tests" ctest --preset tsan

step "fuzz build" scripts/build.sh fuzz
step "fuzz" scripts/run-fuzzers.sh build/fuzz/fuzz "${FUZZ_SECONDS:-10}"
echo "test: all passed in $SECONDS s"
