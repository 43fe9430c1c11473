#!/usr/bin/env bash
# Replay figures from vexidor-sim: the recording's cost per match frame
# (the same match with and without --record, in turns, best of ROUNDS), the
# bytes a recording takes per simulated minute against computers and in an
# 8-player network match (two processes on loopback, four computers each,
# one recording per side), and the playback speed of `--replay` against
# real time. The simulator draws nothing, so the cost it shows is a share of
# a frame far cheaper than the window's: the game's share is smaller still.
# Usage: bench/replay.sh [BUILD_DIR]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$src/build}" && pwd)"
sim="$build/vexidor-sim"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
frames="${FRAMES:-10800}" # 3 simulated minutes

wall() { "$@" --json --quiet | python3 -c 'import json,sys; print(json.load(sys.stdin)["wall_s"])'; }
best() { sort -g | head -n1; }

match=(--map duel --players hard,hard --seed 4 --frames "$frames")
plain=() rec=()
for round in $(seq 1 "${ROUNDS:-3}"); do
  plain+=("$(wall "$sim" "${match[@]}")")
  rec+=("$(wall "$sim" "${match[@]}" --record vs.vxrep)")
done
p="$(printf '%s\n' "${plain[@]}" | best)"
r="$(printf '%s\n' "${rec[@]}" | best)"
python3 - "$p" "$r" "$frames" <<'PY'
import sys
p, r, n = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
print("match frame without recording %.1f us, with %.1f us: recording costs %.1f us per frame (%.2f %%)"
      % (p / n * 1e6, r / n * 1e6, (r - p) / n * 1e6, (r - p) / p * 100))
PY
perminute() {
  python3 - "$1" <<'PY'
import sys, struct
sys.path.insert(0, "")
data = open(sys.argv[1], "rb").read()
frames = struct.unpack("<q", data[-12:-4])[0]
print("%d bytes, %d frames: %.1f kB per simulated minute" % (len(data), frames, len(data) / (frames / 3600.0) / 1000))
PY
}
echo "against computers (duel, 2 Hard): $(perminute vs.vxrep)"

port=$((30000 + RANDOM % 20000))
net=(--map octagon --players hard,hard,hard,hard --frames "$((frames / 3))" --speed 4 --quiet)
"$sim" --host "$port" "${net[@]}" --record host.vxrep >/dev/null &
hostpid=$!
sleep 1
"$sim" --join "127.0.0.1:$port" "${net[@]}" --record join.vxrep >/dev/null
wait "$hostpid"
echo "8-player network match (octagon, 4 Hard per side), host:   $(perminute host.vxrep)"
echo "8-player network match (octagon, 4 Hard per side), joined: $(perminute join.vxrep)"

"$sim" --replay vs.vxrep --verify | grep -E "real time"
"$sim" --replay host.vxrep --verify | grep -E "real time"
