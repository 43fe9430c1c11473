#!/usr/bin/env bash
# Compares what two builds show through the OpenGL backend under Xvfb: the
# first menu frame (the X screen) and every frame of every strip drawn
# additively and turned. Prints the pictures that differ.
# Usage: bench/pictures.sh BUILD_A BUILD_B
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
a="$(cd "$1" && pwd)"
b="$(cd "$2" && pwd)"
source "$root/tests/e2e/xvfb.bash"
e2esetup 640x480x24
for side in a b; do
  mkdir -p "$work/$side"
  build="$a"; [ "$side" = b ] && build="$b"
  "$build/bench/bench_busy_frame" --pictures "$work/$side" &
  game=$!
  waitfor 600 test -f "$work/$side/menu.shown" || e2efail "$side: no menu"
  xwd -root -silent >"$work/$side/menu.xwd"
  wait "$game"
  game=""
done
same=0 differ=0
for f in "$work"/a/*.raw "$work"/a/menu.xwd; do
  n="$(basename "$f")"
  if cmp -s "$f" "$work/b/$n"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    python3 - "$f" "$work/b/$n" <<'PY'
import sys
a, b = (open(p, 'rb').read() for p in sys.argv[1:3])
px = [i // 3 for i in range(min(len(a), len(b))) if a[i] != b[i]]
big = max((abs(a[i] - b[i]) for i in range(min(len(a), len(b)))), default=0)
print("differs: %s: %d pixels, largest step %d" % (sys.argv[1].split('/')[-1], len(set(px)), big))
PY
  fi
done
echo "pictures identical: $same, different: $differ"
