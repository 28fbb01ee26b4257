#!/usr/bin/env bash
# Under --gui the main window comes first: what the command line opens and runs then shows over it,
# and a file that cannot be opened or a script that fails is reported while the rest goes on.
#
# usage: tests/gui/starting.sh TEZRA-HOST [SCREENSHOT-FOLDER]
#        needs a display, xdotool, xprop, xwd, ImageMagick and qpdf
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"
cp "$(dirname "$0")/../../examples/sample.pdf" "$work/plain.pdf"
qpdf --encrypt secret owner 256 -- "$work/plain.pdf" "$work/locked.pdf"

# The window that a window is kept above, as its WM_TRANSIENT_FOR names it in decimal.
ownerOf() {
  local owner
  owner=$(xprop -id "$1" WM_TRANSIENT_FOR | awk '/window id/ {print $NF}')
  [[ -z $owner ]] || printf '%d\n' "$owner"
}

# Cancelling the password of one file reports that file, and the others open all the same.
"$host" --home "$work/home" --gui "$work/plain.pdf" "$work/locked.pdf" \
  -e "'front=' + this.documentFileName" > "$work/out" 2> "$work/err" &
pid=$!
prompt=$(window Password)
focus "$prompt"
xdotool key Escape
report=$(window Alert)
focus "$report"
shoot "$report" cannot-open
xdotool key Return
quitWithStatus
[[ $status == 2 ]] || fail "a file that could not be opened ended the run with $status"
grep -q "Cannot open $work/locked.pdf: the password is missing or wrong" "$work/err" ||
  fail "the cancelled file was not reported: $(cat "$work/err")"
grep -qx 'front=plain.pdf' "$work/out" || fail "the other file did not open: $(cat "$work/out")"

# A failing script of the command line shows its error in the console, over the main window, and
# the later ones still run; the run fails all the same, and -o writes nothing.
"$host" --home "$work/home" --gui "$work/plain.pdf" -e 'missing()' -e "'later'" \
  -o "$work/written.pdf" > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
console=$(window 'JavaScript Console')
shoot "$console" failed-script
[[ $(ownerOf "$console") == "$main" ]] || fail "the console is not kept above the main window"
quitWithStatus
[[ $status == 1 ]] || fail "a failing script under --gui ended the run with $status"
grep -q 'ReferenceError: missing is not defined' "$work/err" ||
  fail "the error was not told: $(cat "$work/err")"
grep -qx later "$work/out" || fail "the script after the failing one did not run"
[[ ! -e $work/written.pdf ]] || fail "-o wrote the document after a failed script"

# What the user's own scripts print as the viewer starts shows over the main window too.
mkdir -p "$work/started/JavaScripts"
echo "console.println('started')" > "$work/started/JavaScripts/hello.js"
"$host" --home "$work/started" --gui > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
console=$(window 'JavaScript Console')
[[ $(ownerOf "$console") == "$main" ]] || fail "the console of a starting script is not kept above the main window"
quit
finish $pid

# A document's open script that prints or asks does so over the main window.
"$host" --home "$work/home" "$work/plain.pdf" \
  -e "this.addScript('ask', 'console.println(\"opened\"); app.alert({cMsg: \"Opened\", cTitle: \"Opened\"})')" \
  -o "$work/asking.pdf" > /dev/null 2>&1
"$host" --home "$work/home" --gui "$work/asking.pdf" > "$work/out" 2> "$work/err" &
pid=$!
question=$(window "Warning: JavaScript Window - Opened")
main=$(xdotool search --onlyvisible --name '^tezra-host$' | head -1 || true)
[[ -n $main ]] || fail "the open script asked before the main window was there"
[[ $(ownerOf "$question") == "$main" ]] || fail "the open script's question is not over the main window"
# The status line already tells the document that asks, as it does once the question is answered.
statusLine() {
  capture "$main" "$work/main.png"
  convert "$work/main.png" -gravity south -crop 0x20+0+0 +repage "$1"
}
statusLine "$work/asked-status.png"
focus "$question"
xdotool key Return
settled
statusLine "$work/answered-status.png"
d=$(distance "$work/asked-status.png" "$work/answered-status.png")
below "$d" 0.005 || fail "while the open script asked, the status line did not tell its document"
console=$(window 'JavaScript Console')
[[ $(ownerOf "$console") == "$main" ]] || fail "the open script's console is not kept above the main window"
quit
finish $pid
