#!/usr/bin/env bash
# The headless job on the sample archive: check every checksum, search the archive, print
# a summary, and write the three reports of the archive as PDF (into REPORTS, default
# PROGRAM/Reports).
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

# The reports: one page per protocol, the overview list, and the curve family of the
# component with the most protocols.
reports="${REPORTS:-$program/Reports}"
mkdir -p "$reports"
component=$("$cli" search --data "$data" --format tsv |
    awk -F'\t' '{ split($2, p, "/"); n[p[3]]++ } END { for (c in n) if (n[c] > best) { best = n[c]; top = c }; print top }')
mapfile -t family < <("$cli" search --data "$data" --component "$component")
echo
echo "Reports:"
report_status=0
"$cli" print --kind page --pdf "$reports/Messprotokolle.pdf" "${files[@]}" || report_status=1
"$cli" print --kind list --pdf "$reports/Uebersicht.pdf" "${files[@]}" || report_status=1
if (( ${#family[@]} > 0 )); then
    "$cli" print --kind family --pdf "$reports/Kurvenschar.pdf" "${family[@]}" || report_status=1
fi
for pdf in "$reports"/Messprotokolle.pdf "$reports"/Uebersicht.pdf "$reports"/Kurvenschar.pdf; do
    [[ -f "$pdf" ]] || continue
    pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
    [[ "$pages" == 1 ]] && unit=page || unit=pages
    printf '  %s (%s %s)\n' "$pdf" "$pages" "$unit"
done
echo "  family: component \"$component\" (${#family[@]} protocols)"
(( report_status == 0 )) || echo "  some reports could not be written" >&2
exit $(( status > 1 ? status : report_status ))
