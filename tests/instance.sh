#!/usr/bin/env bash
# One program per data folder, through the real program on a virtual display:
# a second start on the same home hands over, brings the first window to the
# front and ends; a start on another home runs beside it; the lock of a
# killed owner is taken over.
set -euo pipefail
program=$1
probe=$2
if [ -z "${LUMENVERSE_UNDER_XVFB:-}" ]; then
  export LUMENVERSE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
root=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
# One user: one runtime folder for both homes.
export XDG_RUNTIME_DIR=$root/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*"; for f in "$root"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }

on_home() { # on_home NAME COMMAND...: becomes the command, on that home's data folder
  local home=$root/$1
  shift
  mkdir -p "$home/Documents"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_DOCUMENTS_DIR=$home/Documents exec "$@"
}

wait_count() { # wait_count N SECONDS
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$("$probe" count Lumenverse)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_top() { # wait_top PID SECONDS: until that program's window is above the others
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$("$probe" stack Lumenverse | tail -n 1)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "windows bottom to top: $("$probe" stack Lumenverse | tr '\n' ' ')"
  return 1
}

ended=0
wait_end() { # wait_end PID SECONDS: its exit code in $ended; fails when it does not end
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  ended=0
  wait "$1" || ended=$?
}

on_home a "$program" > "$root/first.txt" 2>&1 &
first=$!; pids+=("$first")
"$probe" wait-mapped Lumenverse 60 || fail "the first start shows no window"

on_home b "$program" > "$root/other.txt" 2>&1 &
other=$!; pids+=("$other")
wait_count 2 60 || fail "another home's start runs no window of its own"
wait_top "$other" 10 || fail "the later window is not on top"

hand_over() { # hand_over HOME LOG: a second start on that home, which must hand over and end
  local status=0
  (on_home "$1" timeout 60 "$program") > "$root/$2" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "the second start on home $1 ended with $status"
  grep -q "already runs" "$root/$2" || fail "the second start on home $1 did not say why it ended"
}
# A start still under way raises its own window once it reaches its event
# loop, which is also when it answers a hand-over: after this one, only the
# next hand-over moves the windows.
hand_over b other-second.txt
wait_top "$other" 10 || fail "the later window left the front when its own home was started again"

hand_over a second.txt
kill -0 "$first" 2>/dev/null || fail "the first program ended"
[ "$("$probe" count Lumenverse)" = 2 ] || fail "the second start opened a window"
wait_top "$first" 10 || fail "the first window was not brought to the front"

# A killed owner leaves its lock and socket behind: the next start takes them over.
kill -9 "$first"
wait "$first" 2>/dev/null || true
wait_count 1 10 || fail "the killed program's window stays"
on_home a "$program" > "$root/after-kill.txt" 2>&1 &
again=$!; pids+=("$again")
wait_count 2 60 || fail "the start after a killed owner shows no window"
kill -0 "$again" 2>/dev/null || fail "the start after a killed owner ended"

for p in "$again" "$other"; do
  kill -TERM "$p"
  wait_end "$p" 30
  [ "$ended" = 0 ] || fail "process $p ended with $ended on SIGTERM"
done
echo "one program per data folder: ok"
