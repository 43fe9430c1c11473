#!/usr/bin/env bash
# Replication bytes per second per player in a 4-process match on loopback.
# Usage: bench/mp_replication.sh BUILD_DIR
set -euo pipefail
build="$1"
"$build/bench/bench_mp_replication" "$build/tests/mp_role"
