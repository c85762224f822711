#!/usr/bin/env bash
# The line the code holds: every C++ file formatted by clang-format, and clang-tidy's checks
# (.clang-tidy) clean on the program sources. Needs a configured default build (for
# compile_commands.json). `scripts/lint.sh --changed` looks only at files changed against main.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source_dirs='viewer|plugins|cli|tools|integral-setup|event-viewer'

if [ "${1:-}" = "--changed" ]; then
    base=$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD)
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' '*.c')
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "lint: nothing to look at"
    exit 0
fi

if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/scopra-format.$$; then
    grep -E '^[^ ].*(warning|error):' /tmp/scopra-format.$$ | sed 's/: warning:.*//' | sort -u >&2
    rm -f /tmp/scopra-format.$$
    echo "lint: the files above are not formatted (clang-format -i FILE)" >&2
    exit 1
fi
rm -f /tmp/scopra-format.$$

sources=()
for f in "${files[@]}"; do
    if [[ $f =~ ^($source_dirs)/.*\.cpp$ ]]; then
        sources+=("$root/$f")
    fi
done
if [ ${#sources[@]} -gt 0 ]; then
    pattern=$(printf '%s|' "${sources[@]}")
    run-clang-tidy -p build -quiet -j "$(nproc)" "^(${pattern%|})$" >/tmp/scopra-tidy.$$ 2>&1 ||
        { grep -E 'error:' /tmp/scopra-tidy.$$ | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
          rm -f /tmp/scopra-tidy.$$; echo "lint: clang-tidy found the faults above" >&2; exit 1; }
    rm -f /tmp/scopra-tidy.$$
fi
echo "lint: ${#files[@]} files formatted, ${#sources[@]} sources clean"
