#!/usr/bin/env bash
# An interrupt ends a run with a window as it ends any other, also while a script that the window's
# own loop started is stuck: the script stops, documents close and the globals are saved.
#
# usage: tests/gui/interrupts.sh TEZRA-HOST
#        needs a display
set -euo pipefail
# Job control gives the background run the interrupts that a terminal would.
set -m
host=$1
shots=
source "$(dirname "$0")/drive.sh"

# The processor time that a process has used, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

for signal in INT TERM; do
  rm -rf "$work/home"
  "$host" --home "$work/home" --gui -e "global.kept = 'yes'; global.setPersistent('kept', true)" \
    -e "var t = app.setTimeOut('for (;;) {}', 100)" > "$work/out" 2> "$work/err" &
  pid=$!
  # The window's loop is stuck once the run spins: an idle window uses next to no time.
  for ((tries = 0; tries < 600 && $(ticks $pid) < 100; ++tries)); do sleep 0.1; done
  kill -$signal $pid
  # A run that does not end is killed after a while.
  (sleep 30; kill -KILL $pid 2> /dev/null) > /dev/null 2>&1 &
  guard=$!
  status=0
  wait $pid || status=$?
  kill -- -$guard 2> /dev/null || true
  [[ $status == 1 ]] || fail "SIG$signal ended a stuck window with $status: $(cat "$work/err")"
  grep -q 'tezra-host: interrupted' "$work/err" || fail "SIG$signal was not told: $(< "$work/err")"
  [[ $("$host" --home "$work/home" -e global.kept) == yes ]] || fail "SIG$signal lost the globals"
done
