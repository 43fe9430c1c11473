#!/usr/bin/env bash
# The real binary's command line, no display needed: --help and --version
# answer on standard output and exit 0; an unknown option prints the usage
# on standard error and exits 2, with nothing on standard output.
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
echo "cmdline: --help, --version and an unknown option answer as they should"
