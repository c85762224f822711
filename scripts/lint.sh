#!/usr/bin/env bash
# The line the code holds: every C++ file formatted by clang-format, and clang-tidy's checks
# (.clang-tidy) clean on the program sources. Needs a configured default build (for
# compile_commands.json).
#
#   scripts/lint.sh            formatting of every file; clang-tidy on the sources changed since
#                              the last commit it passed on (the test command's way)
#   scripts/lint.sh --all      formatting and clang-tidy on every file
#   scripts/lint.sh --changed  both on the files changed against main (while you work)
#
# The commit clang-tidy last passed on is kept in the user's cache folder, one file per
# checkout, with the compile commands of that run, and only when the checkout had no changes
# beyond it. Since then, a changed source is checked again, and so is every source that
# includes a changed header (from the default build's dependency records) or whose compile
# command changed. Every source is checked without such a commit, when it is not an ancestor
# of HEAD, or when .clang-tidy or clang-tidy itself changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source_dirs='viewer|plugins|cli|tools|integral-setup|event-viewer'
mode="${1:-}"
case "$mode" in
    "" | --all | --changed) ;;
    *) echo "usage: scripts/lint.sh [--all | --changed]" >&2; exit 2 ;;
esac

cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/scopra"
record="$cache_dir/lint-passed-$(printf '%s' "$root" | sha1sum | cut -c1-12)"
tidy_version=$(clang-tidy --version | tr '\n' ' ')

is_source() { [[ $1 =~ ^($source_dirs)/.*\.cpp$ ]]; }

# Every source whose object depends on one of the given headers, as ninja recorded it when
# the default build compiled it. Fails when the records are missing.
sources_including() {
    local deps
    deps=$(ninja -C build -t deps 2>/dev/null) || return 1
    [ -n "$deps" ] || return 1
    printf '%s\n' "$deps" | awk -v root="$root/" -v headers="$(printf '%s\n' "$@")" '
        BEGIN { n = split(headers, list, "\n"); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
        /^[^ ]/ { source = ""; next }
        /^ / {
            path = $1
            sub("^" root, "", path)
            if (source == "") { source = path; next }
            if (path in wanted) print source
        }' | sort -u
}

# The sources whose compile command differs from the one kept with the record (a missing
# record: fails).
sources_recompiled() {
    [ -f "$record.commands" ] || return 1
    python3 - "$record.commands" build/compile_commands.json "$root/" <<'PY'
import json, sys
def commands(path):
    with open(path) as f:
        return {e["file"]: (e["directory"], e.get("command") or e.get("arguments")) for e in json.load(f)}
old, new, root = commands(sys.argv[1]), commands(sys.argv[2]), sys.argv[3]
for source, command in new.items():
    if old.get(source) != command and source.startswith(root):
        print(source[len(root):])
PY
}

# The files to look at: all, those changed against main, or those changed since the
# recorded commit (empty `base`: all).
base=""
if [ "$mode" = "" ] && [ -f "$record" ]; then
    recorded_commit=$(sed -n 1p "$record")
    recorded_version=$(sed -n 2p "$record")
    if [ "$recorded_version" = "$tidy_version" ] &&
        git merge-base --is-ancestor "$recorded_commit" HEAD 2>/dev/null; then
        base=$recorded_commit
    fi
fi
mapfile -t all_files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "$mode" = "--changed" ]; then
    main_base=$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD)
    mapfile -t files < <(git diff --name-only --diff-filter=d "$main_base" -- '*.cpp' '*.h' '*.c')
    tidy_files=("${files[@]}")
else
    files=("${all_files[@]}")
    tidy_files=("${all_files[@]}")
    if [ -n "$base" ]; then
        mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" --
                                 git ls-files --others --exclude-standard; } | sort -u)
        tidy_files=()
        headers=()
        everything=false
        for f in "${changed[@]}"; do
            case "$f" in
                .clang-tidy) everything=true ;;
                *.h) headers+=("$f") ;;
                *.cpp) tidy_files+=("$f") ;;
            esac
        done
        if [ ${#headers[@]} -gt 0 ] && ! $everything; then
            if including=$(sources_including "${headers[@]}"); then
                mapfile -t -O ${#tidy_files[@]} tidy_files < <(printf '%s\n' "$including")
            else
                everything=true
            fi
        fi
        if ! $everything; then
            if recompiled=$(sources_recompiled); then
                mapfile -t -O ${#tidy_files[@]} tidy_files < <(printf '%s\n' "$recompiled")
            else
                everything=true
            fi
        fi
        if $everything; then
            tidy_files=("${all_files[@]}")
        fi
    fi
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
for f in "${tidy_files[@]}"; do
    if is_source "$f" && [ -f "$f" ]; then
        sources+=("$root/$f")
    fi
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep -v '^$' | sort -u)
if [ ${#sources[@]} -gt 0 ]; then
    pattern=$(printf '%s|' "${sources[@]}")
    run-clang-tidy -p build -quiet -j "$(nproc)" "^(${pattern%|})$" >/tmp/scopra-tidy.$$ 2>&1 ||
        { grep -E 'error:' /tmp/scopra-tidy.$$ | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
          rm -f /tmp/scopra-tidy.$$; echo "lint: clang-tidy found the faults above" >&2; exit 1; }
    rm -f /tmp/scopra-tidy.$$
fi

# Everything clang-tidy looks at is clean at HEAD when the checkout holds nothing else.
if [ "$mode" != "--changed" ] && [ -z "$(git status --porcelain --untracked-files=normal)" ]; then
    mkdir -p "$cache_dir"
    cp build/compile_commands.json "$record.commands.$$"
    printf '%s\n%s\n' "$(git rev-parse HEAD)" "$tidy_version" >"$record.$$"
    mv -f "$record.commands.$$" "$record.commands"
    mv -f "$record.$$" "$record"
fi
since=""
if [ "$mode" = "" ] && [ -n "$base" ]; then
    since=" (changed since ${base:0:12})"
fi
echo "lint: ${#files[@]} files formatted, ${#sources[@]} sources clean$since"
