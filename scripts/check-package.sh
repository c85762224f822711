#!/usr/bin/env bash
# Checks the Debian package: contents, metadata, lintian, and the programs run from an
# unpacked copy (a scratch root, nothing is installed on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -1)
fail() { echo "check-package: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
for path in ./usr/lib/scopra/Scopra ./usr/lib/scopra/scopra-cli ./usr/lib/scopra/Scopra.mld \
    ./usr/lib/scopra/Help/Help00.html ./usr/lib/scopra/Plug-In/Excel.dcp \
    ./usr/lib/scopra/Plug-In/Integral.so ./usr/lib/scopra/Plug-In/Integral.ini \
    ./usr/lib/scopra/Plug-In/Setup ./usr/lib/scopra/Message ./usr/lib/scopra/Help/Help06.html \
    ./usr/share/applications/com.ostrak.Scopra.desktop \
    ./usr/share/icons/hicolor/scalable/apps/com.ostrak.Scopra.svg \
    ./usr/share/metainfo/com.ostrak.Scopra.metainfo.xml \
    ./usr/share/man/man1/scopra-cli.1.gz ./usr/share/bash-completion/completions/scopra-cli \
    "./usr/bin/scopra -> ../lib/scopra/Scopra" "./usr/bin/scopra-cli -> ../lib/scopra/scopra-cli"; do
    grep -qxF -- "$path" <<<"$contents" || fail "missing in the package: $path"
done
for absent in Scopra.ini Data/; do
    if grep -q "/usr/lib/scopra/$absent" <<<"$contents"; then fail "must not be packaged: $absent"; fi
done

info=$(dpkg-deb -I "$deb")
for field in "Package: scopra" "Depends: .*libqt6widgets6" "Depends: .*fonts-liberation2"; do
    grep -q "^ $field" <<<"$info" || fail "control field missing: $field"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
desktop-file-validate "$scratch/usr/share/applications/com.ostrak.Scopra.desktop"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic \
        "$scratch/usr/share/metainfo/com.ostrak.Scopra.metainfo.xml" >/dev/null ||
        fail "appstream metainfo does not validate"
fi
if command -v lintian >/dev/null; then
    errors=$(lintian "$deb" 2>/dev/null | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian errors:"$'\n'"$errors"
fi
man -l "$scratch/usr/share/man/man1/scopra-cli.1.gz" >/dev/null 2>&1 || fail "man page does not render"

# The programs from the unpacked tree: through the bin link, finding their folder.
cli="$scratch/usr/bin/scopra-cli"
"$cli" --help | grep -q "usage: scopra-cli" || fail "scopra-cli --help"
dump=$("$cli" dump tests/data/protocol/full.txt)
grep -q '"basics"' <<<"$dump" || fail "scopra-cli dump from the package"
echo "check-package: $deb is fine"
