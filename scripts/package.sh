#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/) and checks
# it as a distribution would: lintian with errors and warnings fatal, the
# desktop entry and the AppStream metadata validated.
#   bash scripts/package.sh [build-folder]
# The folder is configured for the /usr prefix first, so the paths compiled
# into the program and written in its manual page are the package's; only the
# few files that see the install paths are rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)"
out="$build/deb"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$PWD/deb" >/dev/null)
deb=("$out"/cosmodrome_*.deb)
echo "package: ${deb[0]}"
tree="$out/tree"
dpkg-deb -x "${deb[0]}" "$tree"
desktop-file-validate "$tree/usr/share/applications/org.cosmodrome.Cosmodrome.desktop"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.cosmodrome.Cosmodrome.metainfo.xml"
lintian --fail-on error,warning "${deb[0]}"
echo "package checks passed"
