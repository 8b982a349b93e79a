#!/usr/bin/env bash
# Starts the real program on a virtual display with a fresh home, waits for its
# window, closes it like a window manager would and expects a clean exit.
set -euo pipefail
program=$1
probe=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents"

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_DOCUMENTS_DIR=$home/Documents XDG_RUNTIME_DIR=$home/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export SMOKE_PROGRAM=$program SMOKE_PROBE=$probe SMOKE_SHOT=${SMOKE_SHOT:-}
unset QT_QPA_PLATFORM

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$SMOKE_PROGRAM" > "$HOME/out.txt" 2>&1 &
  pid=$!
  if ! "$SMOKE_PROBE" wait-mapped Lumenverse 30; then
    kill $pid 2>/dev/null || true; cat "$HOME/out.txt"; exit 1
  fi
  # The window carries the icon of the program at every installed size, none blank.
  icons=$("$SMOKE_PROBE" icon Lumenverse || true)
  for size in 16 22 24 32 48 64 128 256 512; do
    if ! printf "%s\n" "$icons" | grep -qx "${size}x${size}"; then
      echo "the window has no ${size}x${size} icon: $icons"; kill $pid 2>/dev/null || true; exit 1
    fi
  done
  if [ -n "$SMOKE_SHOT" ]; then sleep 1; import -window root "$SMOKE_SHOT" || true; fi
  "$SMOKE_PROBE" close Lumenverse
  for i in $(seq 1 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    echo "the program did not end after its window closed"; kill -9 $pid; cat "$HOME/out.txt"; exit 1
  fi
  wait $pid; status=$?
  cat "$HOME/out.txt"
  echo "exit code $status"
  exit $status
'
