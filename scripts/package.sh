#!/usr/bin/env bash
# Builds the Debian package from the default build: build/scopra_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
cd build
rm -f scopra_*.deb
cpack -G DEB >/dev/null
ls "$PWD"/scopra_*.deb
