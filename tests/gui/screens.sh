#!/usr/bin/env bash
# On a screen smaller than the main window would like, the window fits the screen: its console
# line and status line are in sight, and the console line runs what is typed into it.
#
# usage: tests/gui/screens.sh TEZRA-HOST [SCREENSHOT-FOLDER]
#        needs a display, xdotool, xwininfo, xwd, ImageMagick and pdfinfo
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"
# Each widget with a window of its own, so that where the console line is can be asked of X.
export GDK_NATIVE_WINDOWS=1
cp "$(dirname "$0")/../../examples/sample.pdf" "$work/plain.pdf"

screen=$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
"$host" --home "$work/home" --gui "$work/plain.pdf" -o "$work/typed.pdf" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
focus "$main"
shoot "$main" "main-window-$screen"
size=$(sizeOf "$main")
place=$(placeOf "$main")
((${place%,*} >= 0 && ${place#*,} >= 0 && ${place%,*} + ${size%x*} <= ${screen%x*} &&
  ${place#*,} + ${size#*x} <= ${screen#*x})) ||
  fail "the main window at $place, $size, is not inside the $screen screen"

# The lowest of the windows that the main window holds (not those that they hold, which their
# holder clips) is the console line's entry; it ends above the screen's foot.
bottom=$(xwininfo -id "$main" -tree | awk '
  / [0-9]+x[0-9]+[+-][0-9-]+[+-][0-9-]+ +[+-][0-9-]+[+-][0-9-]+$/ {
    indent = match($0, /[^ ]/)
    if (!outer || indent < outer) { outer = indent; lowest = 0 }
    if (indent > outer) next
    split($(NF - 1), size, "x"); split($NF, at, "+")
    if (at[3] + size[2] + 0 > lowest) lowest = at[3] + size[2]
  }
  END { print lowest + 0 }')
((bottom > 0 && bottom <= ${screen#*x})) ||
  fail "the main window's contents end at $bottom, below the $screen screen"

# Reached by its mnemonic, the console line runs what is typed into it.
xdotool key alt+s
xdotool type --delay 5 "this.info.Title = 'Typed'"
xdotool key Return
shoot "$main" "console-line-$screen"
quit
finish $pid
pdfinfo "$work/typed.pdf" | grep -q 'Title: *Typed' ||
  fail "the console line did not run: $(cat "$work/err")"
echo "every check held"
