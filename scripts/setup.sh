#!/usr/bin/env bash
# Installs what a new Debian machine lacks to build, run and test the suite. Quiet when
# everything is already there.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache lld
    clang libclang-rt-14-dev clang-format clang-tidy
    libgtest-dev libgmock-dev libbenchmark-dev libharfbuzz-dev
    qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev libdeflate-dev libacl1-dev acl attr
    fonts-liberation2 icc-profiles-free poppler-utils qpdf xvfb xauth x11-apps imagemagick openbox
    qt6-translations-l10n desktop-file-utils appstream lintian man-db shared-mime-info
    libglib2.0-bin libxlsxwriter-dev libsqlite3-dev libpq-dev postgresql
    fonts-dejavu-core fonts-droid-fallback fonts-symbola fonts-urw-base35
    ripgrep  # the yardstick of the search benchmarks
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >&2
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
