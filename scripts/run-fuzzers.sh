#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a copy of its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir="$1"
seconds="${2:-10}"
shopt -s nullglob
for target in "$bin_dir"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work="build/fuzz/corpus-work/$name"
    rm -rf "$work" && mkdir -p "$work"
    if [ -d "fuzz/corpus/$name" ]; then
        cp -r "fuzz/corpus/$name/." "$work/"
    fi
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "$work" 2>"build/fuzz/$name.log" ||
        { tail -n 40 "build/fuzz/$name.log"; exit 1; }
done
