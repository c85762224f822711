#!/usr/bin/env bash
# The headless job on the sample archive: check every checksum and print a summary.
set -uo pipefail
program="${1:-build/program}"
cli="$program/scopra-cli"
data="$program/Data"
mapfile -d '' files < <(find "$data" -type f -iname '*.txt' -print0 | sort -z)
echo "Archive: $data (${#files[@]} protocols)"
out=$("$cli" check "${files[@]}")
status=$?
printf '%s\n' "$out" | awk -F'\t' '{n[$1]++} END {
    printf "Checksums: %d ok, %d changed, %d without checksum\n", n["ok"], n["changed"], n["none"] }'
printf '%s\n' "$out" | awk -F'\t' '$1 == "changed" { print "  changed: " $2 }'
exit $(( status > 1 ? status : 0 ))
