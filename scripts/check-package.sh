#!/usr/bin/env bash
# Checks the Debian package: contents, metadata, lintian, the desktop integration (desktop
# entries, MIME type, manual pages, conffiles), and the programs run from an unpacked copy (a
# scratch root, nothing is installed on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -1)
fail() { echo "check-package: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
for path in ./usr/lib/scopra/Scopra ./usr/lib/scopra/scopra-cli ./usr/lib/scopra/Scopra.mld \
    ./usr/lib/scopra/scopra-cli-draw.so ./usr/lib/scopra/scopra-index-postgres.so \
    ./usr/lib/scopra/Help/Help00.html ./usr/lib/scopra/Plug-In/Excel.dcp \
    ./usr/lib/scopra/Plug-In/Integral.so ./usr/lib/scopra/Plug-In/Setup \
    ./usr/lib/scopra/Message ./usr/lib/scopra/Help/Help06.html \
    ./etc/scopra/Excel.ini ./etc/scopra/Integral.ini \
    ./usr/share/applications/com.ostrak.Scopra.desktop \
    ./usr/share/applications/com.ostrak.Scopra.Message.desktop \
    ./usr/share/icons/hicolor/scalable/apps/com.ostrak.Scopra.svg \
    ./usr/share/mime/packages/scopra.xml \
    ./usr/share/metainfo/com.ostrak.Scopra.metainfo.xml \
    ./usr/share/man/man1/scopra.1.gz ./usr/share/man/man1/scopra-cli.1.gz \
    ./usr/share/man/man1/scopra-message.1.gz ./usr/share/man/man1/scopra-integral-setup.1.gz \
    ./usr/share/bash-completion/completions/scopra-cli \
    "./usr/bin/scopra -> ../lib/scopra/Scopra" "./usr/bin/scopra-cli -> ../lib/scopra/scopra-cli" \
    "./usr/bin/scopra-message -> ../lib/scopra/Message" \
    "./usr/bin/scopra-integral-setup -> ../lib/scopra/Plug-In/Setup"; do
    grep -qxF -- "$path" <<<"$contents" || fail "missing in the package: $path"
done
# Nothing a user or an administrator changes lies in the program folder, which upgrades
# replace: the settings are the user's, the plug-ins' defaults are conffiles in /etc/scopra.
for absent in Scopra.ini Data/ Plug-In/Excel.ini Plug-In/Integral.ini; do
    if grep -q "/usr/lib/scopra/$absent" <<<"$contents"; then fail "must not be packaged: $absent"; fi
done

info=$(dpkg-deb -I "$deb")
for field in "Package: scopra" "Depends: .*libqt6widgets6" "Depends: .*fonts-liberation2"; do
    grep -q "^ $field" <<<"$info" || fail "control field missing: $field"
done
conffiles=$(dpkg-deb -I "$deb" conffiles)
[ "$conffiles" = $'/etc/scopra/Excel.ini\n/etc/scopra/Integral.ini' ] ||
    fail "conffiles are not the plug-ins' defaults: $conffiles"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
apps="$scratch/usr/share/applications"
desktop-file-validate "$apps/com.ostrak.Scopra.desktop" "$apps/com.ostrak.Scopra.Message.desktop"
# The viewer opens protocols and folders, not every text file.
grep -qx "MimeType=application/x-scopra-protocol;inode/directory;" "$apps/com.ostrak.Scopra.desktop" ||
    fail "the desktop entry must claim protocols and folders only"
grep -qx "StartupWMClass=Scopra" "$apps/com.ostrak.Scopra.desktop" || fail "StartupWMClass of Scopra"
grep -qx "Exec=scopra-message" "$apps/com.ostrak.Scopra.Message.desktop" || fail "Message's entry"
metainfo="$scratch/usr/share/metainfo/com.ostrak.Scopra.metainfo.xml"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null ||
        fail "appstream metainfo does not validate"
fi
if command -v lintian >/dev/null; then
    errors=$(lintian "$deb" 2>/dev/null | grep '^E:' || true)
    [ -z "$errors" ] || fail "lintian errors:"$'\n'"$errors"
fi

# The release: the metainfo, every manual page and the changelog name the package's version
# and one release day.
version=$(dpkg-deb -f "$deb" Version)
version=${version%-*}
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo") ||
    fail "no release in the metainfo"
[[ $release == "<release version=\"$version\" date=\""* ]] || fail "metainfo release: $release"
day=${release##*date=\"}
day=${day%\"}
[[ $day =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "release day: $day"
for page in scopra scopra-cli scopra-message scopra-integral-setup; do
    file="$scratch/usr/share/man/man1/$page.1.gz"
    man -l "$file" >/dev/null 2>&1 || fail "man page $page does not render"
    zcat "$file" | head -1 | grep -qF "1 \"$day\" \"Scopra $version\"" ||
        fail "man page $page does not carry version $version and day $day"
done
zcat "$scratch/usr/share/doc/scopra/changelog.Debian.gz" | grep -q "^scopra ($version-1) " ||
    fail "changelog version"
[ "$(date -u -d "$(zcat "$scratch/usr/share/doc/scopra/changelog.Debian.gz" |
    sed -n 's/^ -- .*>  //p')" +%F)" = "$day" ] || fail "changelog date is not the release day"

# The MIME type, in a database of its own beside the system's types: a protocol is one, any
# other text file stays text/plain.
mime="$scratch/mime-check"
mkdir -p "$mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$scratch/usr/share/mime/packages/"*.xml \
    "$mime/mime/packages/"
problems=$(XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" update-mime-database "$mime/mime" 2>&1) ||
    fail "update-mime-database: $problems"
[ -z "$problems" ] || fail "the MIME type has faults: $problems"
printf '[BASIC]\r\nResult=0\r\n' >"$mime/protocol.txt"
printf '[BASIC]\nResult=0\n' >"$mime/unix.TXT"
printf 'shopping list\n[BASIC]\n' >"$mime/notes.txt"
printf '[BASIC]\r\n' >"$mime/protocol"  # no extension: the content alone
type_of() {
    XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for c in "protocol.txt application/x-scopra-protocol" "unix.TXT application/x-scopra-protocol" \
    "notes.txt text/plain" "protocol application/x-scopra-protocol"; do
    got=$(type_of "$mime/${c% *}")
    [ "$got" = "${c#* }" ] || fail "MIME type of ${c% *}: $got, not ${c#* }"
done

# The programs from the unpacked tree: through the bin links, finding their folder, and
# answering --help and --version without a display.
cli="$scratch/usr/bin/scopra-cli"
"$cli" --help | grep -q "usage: scopra-cli" || fail "scopra-cli --help"
dump=$("$cli" dump tests/data/protocol/full.txt)
grep -q '"basics"' <<<"$dump" || fail "scopra-cli dump from the package"
# The commands that draw nothing load no Qt library; chart finds the drawing part beside the
# program through the bin link.
for args in "dump tests/data/protocol/full.txt" "search --data tests/data/protocol"; do
    # shellcheck disable=SC2086 # the words of the command
    heavy=$(LD_DEBUG=libs "$cli" $args 2>&1 >/dev/null |
        grep -o 'libQt6[A-Za-z]*\|libpq\.so\|libssl\.so' | sort -u || true)
    [ -z "$heavy" ] || fail "scopra-cli ${args%% *} loads $heavy"
done
"$cli" chart --png "$scratch/chart.png" tests/data/protocol/full.txt ||
    fail "scopra-cli chart from the package"
[ -s "$scratch/chart.png" ] || fail "scopra-cli chart wrote no picture"
for option in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$scratch/usr/bin/scopra" "$option" \
        >/dev/null 2>&1 || fail "scopra $option needs a display"
done
[ "$("$scratch/usr/bin/scopra" --version)" = "Scopra V$version" ] || fail "scopra --version"
for link in scopra-message scopra-integral-setup; do
    [ -x "$scratch/usr/bin/$link" ] || fail "$link does not lead to its program"
done
"$cli" sample --out "$scratch/sample" --count 5 >/dev/null || fail "scopra-cli sample"
[ "$(find "$scratch/sample" -name '*.txt' | wc -l)" = 5 ] || fail "scopra-cli sample wrote no archive"

# Installed, the program folder is read-only for its users, so the plug-ins read the user's own
# settings before the system's defaults. The superuser may write anywhere: it runs this part
# as nobody; anyone else takes the write permission off the unpacked plug-in folder.
home="$scratch/home"
mkdir -p "$home/config/Scopra"
printf '[DEFAULT]\r\nMaxArea=12345\r\n' >"$home/config/Scopra/Integral.ini"
printf '%s\r\n' "[BASIC]" "Result=0" "Component=Shaft" "UnitX=mm" "UnitY=N" \
    "Curve=10 2 10 2 0 0 10 2" "[CHART]" "Param=0 0 1 1 0 0 2" "Row1=0 0 A 2" >"$home/p.txt"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$scratch"
    chown -R nobody:nogroup "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    chmod a-w "$scratch/usr/lib/scopra/Plug-In"
    trap 'chmod u+w "$scratch/usr/lib/scopra/Plug-In"; rm -rf "$scratch"' EXIT
fi
"${as_user[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" "$cli" export \
    --plugin "$scratch/usr/lib/scopra/Plug-In/Integral.so" "$home/p.txt" ||
    fail "the installed Integral plug-in did not judge a protocol"
grep -q "^Value2=3 12345.000000 " "$home/p.txt" ||
    fail "the installed Integral plug-in did not read the user's settings"
echo "check-package: $deb is fine"
