#!/usr/bin/env bash
# An interrupt, SIGTERM or SIGHUP ends a run with a window promptly, as it ends any other,
# whatever is on the screen or running: the script stops, documents close and the globals are saved.
#
# usage: tests/gui/interrupts.sh TEZRA-HOST
#        needs a display, xdotool and qpdf
set -euo pipefail
# Job control gives the background run the interrupts that a terminal would.
set -m
host=$1
shots=
source "$(dirname "$0")/drive.sh"
keep="global.kept = 'yes'; global.setPersistent('kept', true)"
# What a script that waits does once its window is closed, which no stop may let it do.
after="global.after = 'ran'; global.setPersistent('after', true)"

# The processor time that a process has used, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Waits until the run rests and then spins, as a timer set to run later does: starting keeps it
# busy too, for long under the sanitizers.
spinningAgain() {
  local tries before now rested=
  for ((tries = 0; tries < 300; ++tries)); do
    [[ -e /proc/$pid/stat ]] || fail "the run ended before it spun: $(cat "$work/err")"
    before=$(ticks $pid)
    sleep 0.2
    now=$(ticks $pid)
    if ((now - before < 5)); then
      rested=yes
    elif [[ -n $rested ]] && ((now - before >= 15)); then
      return 0
    fi
  done
  fail "the run never rested and then spun"
}

# Waits until the run rests, as a window that waits for the person does.
resting() {
  local tries before
  for ((tries = 0; tries < 300; ++tries)); do
    [[ -e /proc/$pid/stat ]] || fail "the run ended before it rested: $(cat "$work/err")"
    before=$(ticks $pid)
    sleep 0.2
    (($(ticks $pid) - before >= 5)) || return 0
  done
  fail "the run never rested"
}

# Waits until the run spins: an idle window uses next to no time.
spinning() {
  local tries
  for ((tries = 0; tries < 600; ++tries)); do
    [[ -e /proc/$pid/stat ]] || fail "the run ended before it spun: $(cat "$work/err")"
    (($(ticks $pid) < 100)) || return 0
    sleep 0.1
  done
}

# A page that a document's action can open the editor for, written whole as other writers do, so
# that it opens with no warning.
cat > "$work/drawn.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /AA << /WC << /S /JavaScript /JS (void 0) >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
trailer << /Root 1 0 R /Size 4 >>
%%EOF
PDF
qpdf "$work/drawn.pdf" "$work/doc.pdf" 2> /dev/null || (($? == 3))

# Globals kept by a run, with a line that never ends ahead of the settings.
endlessSettings() {
  "$host" --home "$work/home" -e "$keep"
  local settings=$work/home/JavaScripts/glob.settings.js
  {
    printf '\xfe\xff'
    { echo 'for (;;) {}'; tail -c +3 "$settings" | iconv -f UTF-16BE -t UTF-8; } |
      iconv -f UTF-8 -t UTF-16BE
  } > "$work/lines"
  mv "$work/lines" "$settings"
}

# Starts the run in $pid, and brings it to where the signal comes.
during() {
  rm -rf "$work/home"
  case $1 in
    timer)
      "$host" --home "$work/home" --gui -e "$keep" -e "var t = app.setTimeOut('for (;;) {}', 1500)" \
        > "$work/out" 2> "$work/err" &
      pid=$!
      spinningAgain
      ;;
    alert | response)
      # The error that the closed window gives the script is not caught, and is not told.
      local ask="app.alert({cMsg: 'Waiting', cTitle: 'Waiting'})"
      [[ $1 == alert ]] || ask="app.response({cQuestion: 'Waiting', cTitle: 'Waiting'})"
      "$host" --home "$work/home" --gui -e "$keep" \
        -e "try { $ask; $after } catch (e) { $after } finally { $after }" \
        > "$work/out" 2> "$work/err" &
      pid=$!
      window Waiting > /dev/null
      ;;
    long-word)
      # One word of 60,000 letters, which a window that wrapped it letter by letter would take
      # many seconds to lay out: the signal comes once the alert shows, or once the run has spun
      # for a second after its main window showed.
      "$host" --home "$work/home" --gui -e "$keep" \
        -e "app.alert({cMsg: 'x'.repeat(60000), cTitle: 'Waiting'}); $after" \
        > "$work/out" 2> "$work/err" &
      pid=$!
      window tezra-host > /dev/null
      local shown tries
      shown=$(ticks $pid)
      for ((tries = 0; tries < 300; ++tries)); do
        xdotool search --onlyvisible --name '^Waiting$' > /dev/null 2>&1 && break
        (($(ticks $pid) - shown < 100)) || break
        sleep 0.1
      done
      ;;
    editor)
      # Opened and cancelled once, then open again.
      "$host" --home "$work/home" --gui "$work/doc.pdf" -e "$keep" > "$work/out" 2> "$work/err" &
      pid=$!
      openDocumentActions
      openEditor
      xdotool key Escape
      sleep 0.5
      focus "$actions"
      xdotool key alt+e
      window 'JavaScript Editor' > /dev/null
      ;;
    glob.js)
      # A line that never ends, ahead of those that the last run kept. The run reads it after its
      # window shows, so the signal comes once the run has spun past what the rest of a start
      # takes: a start stopped before the line is read leaves the file as it was.
      "$host" --home "$work/home" -e "$keep"
      "$host" --home "$work/home" --gui -e "'went on'" > "$work/out" 2> "$work/err" &
      pid=$!
      window tezra-host > /dev/null
      local shown rest tries
      shown=$(ticks $pid)
      resting
      rest=$(($(ticks $pid) - shown))
      quit
      finish $pid
      { echo 'for (;;) {}'; cat "$work/home/JavaScripts/glob.js"; } > "$work/lines"
      mv "$work/lines" "$work/home/JavaScripts/glob.js"
      "$host" --home "$work/home" --gui -e "'went on'" > "$work/out" 2> "$work/err" &
      pid=$!
      window tezra-host > /dev/null
      shown=$(ticks $pid)
      for ((tries = 0; tries < 600; ++tries)); do
        (($(ticks $pid) - shown < rest + 100)) || break
        sleep 0.1
      done
      ;;
    glob.settings.js)
      # The same, in the marked UTF-16 of the file, read here as the globals are saved on quitting.
      endlessSettings
      "$host" --home "$work/home" --gui -e "'went on'" > "$work/out" 2> "$work/err" &
      pid=$!
      quit
      spinning
      ;;
    rest)
      # A window that waits, where nothing has read that file yet: the run reads it only as it
      # saves the globals, once the signal has come.
      endlessSettings
      "$host" --home "$work/home" --gui "$work/doc.pdf" > "$work/out" 2> "$work/err" &
      pid=$!
      window tezra-host > /dev/null
      resting
      ;;
  esac
}

# How long a run may take to end, in tenths of a second: a second, and under the sanitizers,
# which make each allocation record its whole stack here, five.
limit=10
[[ -z ${ASAN_OPTIONS:-} ]] || limit=50

for situation in timer alert response long-word editor glob.js glob.settings.js rest; do
  for signal in INT TERM HUP; do
    during "$situation"
    kill -$signal $pid
    for ((tries = 0; tries < limit; ++tries)); do
      kill -0 $pid 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL $pid 2> /dev/null &&
      fail "SIG$signal during the $situation did not end the run within $((limit / 10)) s"
    status=0
    wait $pid || status=$?
    [[ $status == 1 ]] || fail "SIG$signal during the $situation ended the run with $status: $(cat "$work/err")"
    # The stop is told, and nothing else: a stopped script has not failed.
    [[ $(< "$work/err") == 'tezra-host: interrupted; what was open is closed and what is kept is saved.' ]] ||
      fail "SIG$signal during the $situation was not told alone: $(< "$work/err")"
    # The next start does not hang where the last one was stopped.
    [[ $(timeout 10 "$host" --home "$work/home" -e "global.kept + ' ' + global.after") == 'yes undefined' ]] ||
      fail "SIG$signal during the $situation lost the globals or went on: $(cat "$work/err")"
  done
done
