#!/usr/bin/env bash
# Installation and the Debian package: cmake --install into a scratch prefix
# holds every file a desktop needs (programs, desktop entry, icons, AppStream
# metadata, man pages, the server list's systemd unit) and they pass their
# validators; cpack builds vexidor_VERSION_amd64.deb with its library
# dependencies declared; its programs, unpacked into a scratch root with
# dpkg -x, run from there (the game's --version, a short simulator match on
# the tiny map); the installed game, away from a build tree, keeps its maps
# and MUSIC folder in $XDG_DATA_HOME/vexidor; lintian finds no error in it.
# Usage: package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "${2:-$(dirname "$0")/../..}" && pwd)"
source "$src/tests/e2e/xvfb.bash"
e2escratch
fail() { echo "package: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/setup installs it)"; }
need desktop-file-validate
need appstreamcli
need lintian
need dpkg-deb

# ---- cmake --install into a prefix of its own
cmake --install "$build" --prefix "$work/inst" >"$work/install.log" || fail "cmake --install failed: $(tail -5 "$work/install.log")"
expected=(
  bin/vexidor bin/vexidor-sim bin/vexidor-listd
  share/applications/vexidor.desktop
  share/icons/hicolor/48x48/apps/vexidor.png share/icons/hicolor/64x64/apps/vexidor.png
  share/icons/hicolor/128x128/apps/vexidor.png share/icons/hicolor/256x256/apps/vexidor.png
  share/metainfo/io.github.vexidor.Vexidor.metainfo.xml
  share/man/man6/vexidor.6.gz share/man/man6/vexidor-sim.6.gz share/man/man8/vexidor-listd.8.gz
  lib/systemd/system/vexidor-listd.service
)
for f in "${expected[@]}"; do
  [ -s "$work/inst/$f" ] || fail "cmake --install left out $f"
done
for size in 48 64 128 256; do
  got="$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
    "$work/inst/share/icons/hicolor/${size}x${size}/apps/vexidor.png")"
  [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done
desktop-file-validate "$work/inst/share/applications/vexidor.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/inst/share/metainfo/io.github.vexidor.Vexidor.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "^ExecStart=$work/inst/bin/vexidor-listd " "$work/inst/lib/systemd/system/vexidor-listd.service" ||
  fail "the unit does not start the installed vexidor-listd"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify --man=no "$work/inst/lib/systemd/system/vexidor-listd.service" 2>"$work/verify.log" ||
    fail "systemd-analyze verify: $(cat "$work/verify.log")"
  echo "package: systemd-analyze verify passed"
else
  echo "package: no systemd-analyze here; the unit was not verified"
fi
echo "package: cmake --install holds every file, and they validate"

# ---- the Debian package
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -5 "$work/cpack.log")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$work/deb/vexidor_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/deb")"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2 libpng libfreetype libenet libsqlite3 libc6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$deb" | grep "./usr/lib/systemd/system/vexidor-listd.service" >/dev/null || fail "the unit is not in the package"
dpkg-deb -x "$deb" "$work/root"
grep -q "^ExecStart=/usr/bin/vexidor-listd " "$work/root/usr/lib/systemd/system/vexidor-listd.service" ||
  fail "the packaged unit does not start /usr/bin/vexidor-listd"
out="$("$work/root/usr/bin/vexidor" --version)" || fail "the packaged vexidor --version failed"
[ "$out" = "vexidor $version" ] || fail "the packaged vexidor --version says '$out'"
mkdir "$work/play"
(cd "$work/play" && timeout 120 "$work/root/usr/bin/vexidor-sim" --map tiny --players hard,normal --seed 4 --frames 3000 \
  >"$work/sim.log" 2>&1) || fail "the packaged vexidor-sim failed: $(tail -3 "$work/sim.log")"
grep -q "^map tiny" "$work/sim.log" || fail "the packaged vexidor-sim printed: $(head -3 "$work/sim.log")"
echo "package: $(basename "$deb") built; its vexidor and vexidor-sim run from a scratch root"

# The installed game's working folder is made and filled on its first start.
startxvfb 640x480x24
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
(cd "$work/play" && exec "$work/root/usr/bin/vexidor" --window >"$work/log" 2>&1) &
game=$!
mapsin() { compgen -G "$XDG_DATA_HOME/vexidor/*.vxmap" >/dev/null && [ -d "$XDG_DATA_HOME/vexidor/MUSIC" ]; }
waitfor 900 mapsin || e2efail "no maps and MUSIC folder in $XDG_DATA_HOME/vexidor"
[ -z "$(ls "$work/play")" ] || fail "the installed game wrote into the folder it was started from: $(ls "$work/play")"
echo "package: the installed game keeps its maps and MUSIC in \$XDG_DATA_HOME/vexidor"

# Errors fail; the warnings left are listed in the notes and printed here.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
grep -E "^W: " "$work/lintian.log" || true
echo "package: lintian reports no error"
