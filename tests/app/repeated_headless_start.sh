#!/usr/bin/env bash
# Runs the game program's short headless start RUNS times on one data folder and fails on the
# first run that does not exit 0 (a crash or abort at exit shows as 134 or 139, a hang as 124).
# Usage: repeated_headless_start.sh GAME_BINARY [RUNS]
set -u
game=$1
runs=${2:-50}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for ((i = 1; i <= runs; i++)); do
  timeout 30 "$game" --headless --frames 10 --data-dir "$data" >"$data/out.txt" 2>&1
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "run $i of $runs exited with $code:"
    tail -n 20 "$data/out.txt"
    exit 1
  fi
done
echo "$runs runs, each exited 0"
