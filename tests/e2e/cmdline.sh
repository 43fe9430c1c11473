#!/usr/bin/env bash
# The real binary's command line, no display needed: --help and --version
# answer on standard output and exit 0; an unknown option prints the usage
# on standard error and exits 2, with nothing on standard output.
# Without a display to open a window on it says so and exits 1.
# Usage: cmdline.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "cmdline: $*" >&2; exit 1; }
cd "$work"
unset DISPLAY WAYLAND_DISPLAY

run() {
  status=0
  timeout 10 "$build/vexidor" "$@" >"$work/out" 2>"$work/err" || status=$?
}

run --version
[ "$status" -eq 0 ] || fail "--version exited $status"
grep -qE '^vexidor [0-9]+\.[0-9]+' "$work/out" || fail "--version printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--version wrote to standard error"

run --help
[ "$status" -eq 0 ] || fail "--help exited $status"
for o in --fullscreen --window --help --version; do
  grep -q -- "$o" "$work/out" || fail "--help does not name $o"
done

run --no-such-option
[ "$status" -eq 2 ] || fail "an unknown option exited $status, not 2"
[ ! -s "$work/out" ] || fail "an unknown option wrote to standard output"
grep -q "Usage: vexidor" "$work/err" || fail "an unknown option printed no usage on standard error"
[ -z "$(ls -A "$work" | grep -v '^out$\|^err$')" ] || fail "the answers left files behind: $(ls "$work")"
# No X server and no Wayland socket (a text console, ssh): one line and
# status 1 at once, instead of running on unseen.
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
start=$(date +%s%N)
status=0
XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  timeout 10 "$build/vexidor" >"$work/out" 2>"$work/err" || status=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 1 ] || fail "without a display it exited $status, not 1"
grep -q "no display to open a window on (start it from a desktop session)" "$work/err" ||
  fail "without a display it said: $(cat "$work/err")"
[ ! -e "$work/config" ] && [ ! -e "$work/data" ] || fail "without a display it still made its folders"
echo "cmdline: --help, --version and an unknown option answer as they should;" \
  "without a display it exits 1 in $ms ms"
