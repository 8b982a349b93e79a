#!/usr/bin/env bash
# Ending by a signal at any moment of the start or of reading: the real program
# on a virtual display gets SIGTERM (or SIGHUP, SIGINT) a random time after it
# began to catch them, and must close its window and exit 0, never abort. RUNS starts (default 10);
# SEED repeats a run's delays.
set -euo pipefail
program=$1
content=${2:-}
if [ -z "${LUMENVERSE_UNDER_XVFB:-}" ]; then
  export LUMENVERSE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
runs=${RUNS:-10}
RANDOM=${SEED:-$$}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
unset QT_QPA_PLATFORM
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_DOCUMENTS_DIR=$home/Documents XDG_RUNTIME_DIR=$home/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir -p "$home/Documents/Lumenverse/databases"
if [ -n "$content" ] && ls "$content"/*.bbl >/dev/null 2>&1; then
  cp "$content"/* "$home/Documents/Lumenverse/databases/"
fi

binary=$(readlink -f "$program")
wait_catching() { # wait_catching PID: until the program catches SIGTERM (30 s at most)
  # Until the exec the pid is a copy of this shell, whose traps catch SIGTERM too.
  for _ in $(seq 1 600); do
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null || true)
    [ "$(readlink -f "/proc/$1/exe" 2>/dev/null)" = "$binary" ] && [ -n "$caught" ] &&
      (( (16#$caught >> 14) & 1 )) && return 0
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
}
signals=(TERM HUP INT)
failed=0
for run in $(seq 1 "$runs"); do
  # Early deaths matter most: half of the delays fall in the first half second.
  if [ $((RANDOM % 2)) = 0 ]; then delay_ms=$((RANDOM % 500)); else delay_ms=$((RANDOM % 3000)); fi
  signal=${signals[$((run % 3))]}
  # Every fourth start is a first one: the own databases are made anew.
  [ $((run % 4)) = 1 ] && rm -rf "$home/Documents/Lumenverse/.Lumenverse" "$home/.config"
  # A shell's background job ignores SIGINT: the program must not.
  env --default-signal=INT "$program" > "$home/out.txt" 2>&1 &
  pid=$!
  # The delay counts from when the program catches SIGTERM: before that the
  # system loads it and the signal's default action is all there is.
  wait_catching "$pid"
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -"$signal" "$pid" 2>/dev/null || true
  # A session that ends may send a hang-up after the SIGTERM, while the program is ending.
  if [ $((run % 3)) = 0 ]; then
    sleep "0.0$((RANDOM % 10))"
    kill -HUP "$pid" 2>/dev/null || true
  fi
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "run $run: SIG$signal after $delay_ms ms: still running after 30 s"
    kill -9 "$pid"
  fi
  status=0
  wait "$pid" || status=$?
  if [ "$status" != 0 ] || grep -qE "AddressSanitizer|runtime error:|terminate called|Aborted" "$home/out.txt"; then
    echo "run $run: SIG$signal after $delay_ms ms: exit code $status"
    cat "$home/out.txt"
    failed=$((failed + 1))
  fi
done
# Started with nohup, a hang-up is ignored on purpose: the program keeps running.
(trap '' HUP; exec "$program") > "$home/out.txt" 2>&1 &
pid=$!
wait_catching "$pid"
kill -HUP "$pid"
sleep 1
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || { echo "nohup start: exit code $status after SIGTERM"; failed=$((failed + 1)); }
else
  echo "nohup start: a hang-up ended the program"; failed=$((failed + 1))
  wait "$pid" || true
fi
runs=$((runs + 1))

echo "ending by a signal: $((runs - failed)) passed, $failed failed"
[ "$failed" = 0 ]
