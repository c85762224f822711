#!/usr/bin/env bash
# The headless job on the sample archive: check every checksum, search the archive, and
# print a summary.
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

echo
echo "Search over all dates, by result:"
"$cli" search --data "$data" --format tsv |
    awk -F'\t' '{ n[$4 == "" ? "(none)" : $4]++; days[substr($3, 1, 10)]++ }
        END { for (r in n) printf "  %-6s %d\n", r, n[r]; printf "  on %d days\n", length(days) }'
echo "Parts with a bad plug-in verdict:"
"$cli" search --data "$data" --result plugin-nio --format tsv |
    awk -F'\t' '{ printf "  %s  %s\n", $3, $1 }'
exit $(( status > 1 ? status : 0 ))
