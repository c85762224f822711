#!/usr/bin/env bash
# The line the code holds: every C++ file formatted by clang-format, and clang-tidy's checks
# (.clang-tidy) clean on the program sources. Needs a configured default build (for
# compile_commands.json).
#
#   scripts/lint.sh            formatting of every file; clang-tidy on every source whose input
#                              changed since it last passed (the test command's way)
#   scripts/lint.sh --all      formatting and clang-tidy on every file, passed before or not
#   scripts/lint.sh --changed  formatting of the files changed against main, clang-tidy as
#                              without an option (while you work)
#
# clang-tidy's passes are kept by the hash of what it reads (the preprocessed source with every
# header, the flags, .clang-tidy, its version) in the user's cache folder, so a source is looked
# at again exactly when something it reads changed, in any checkout (scripts/tidy-cached.py).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dirs='viewer|plugins|cli|tools|integral-setup|event-viewer'
mode="${1:-}"
case "$mode" in
    "" | --all | --changed) ;;
    *) echo "usage: scripts/lint.sh [--all | --changed]" >&2; exit 2 ;;
esac

is_source() { [[ $1 =~ ^($source_dirs)/.*\.cpp$ ]]; }

if [ "$mode" = "--changed" ]; then
    main_base=$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD)
    mapfile -t files < <(git diff --name-only --diff-filter=d "$main_base" -- '*.cpp' '*.h' '*.c')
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
mapfile -t all_files < <(git ls-files '*.cpp')
for f in "${all_files[@]}"; do
    if is_source "$f" && [ -f "$f" ]; then
        sources+=("$f")
    fi
done
if [ ${#sources[@]} -gt 0 ]; then
    cache_option=()
    if [ "$mode" = "--all" ]; then
        cache_option=(--no-cache)
    fi
    scripts/tidy-cached.py "${cache_option[@]}" build "${sources[@]}" ||
        { echo "lint: clang-tidy found the faults above" >&2; exit 1; }
fi
echo "lint: ${#files[@]} files formatted, ${#sources[@]} sources clean"
