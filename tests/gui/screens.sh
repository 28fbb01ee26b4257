#!/usr/bin/env bash
# On a screen smaller than the main window would like, the window fits the screen: its console
# line and status line are in sight, and the console line runs what is typed into it.
#
# usage: tests/gui/screens.sh TEZRA-HOST [SCREENSHOT-FOLDER]
#        needs a display, xdotool, xwininfo, xprop, xwd, ImageMagick and pdfinfo
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"
# Each widget with a window of its own, so that where the console line is can be asked of X.
export GDK_NATIVE_WINDOWS=1
cp "$(dirname "$0")/../../examples/sample.pdf" "$work/plain.pdf"

screen=$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
width=${screen%x*}
height=${screen#*x}

# Starts the viewer, checks that its window and the console line lie within the rows from $1 to
# $2, and has the console line set the title that the saved file then has.
fitsBetween() {
  local top=$1 foot=$2 shot=$3 size place bottom
  "$host" --home "$work/home" --gui "$work/plain.pdf" -o "$work/typed.pdf" 2> "$work/err" &
  pid=$!
  main=$(window tezra-host)
  focus "$main"
  shoot "$main" "$shot"
  size=$(sizeOf "$main")
  place=$(placeOf "$main")
  ((${place%,*} >= 0 && ${place#*,} >= top && ${place%,*} + ${size%x*} <= width &&
    ${place#*,} + ${size#*x} <= foot)) ||
    fail "the main window at $place, $size, is not inside rows $top to $foot of the $screen screen"

  # The lowest of the windows that the main window holds (not those that they hold, which their
  # holder clips) is the console line's entry.
  bottom=$(xwininfo -id "$main" -tree | awk '
    / [0-9]+x[0-9]+[+-][0-9-]+[+-][0-9-]+ +[+-][0-9-]+[+-][0-9-]+$/ {
      indent = match($0, /[^ ]/)
      if (!outer || indent < outer) { outer = indent; lowest = 0 }
      if (indent > outer) next
      split($(NF - 1), size, "x"); split($NF, at, "+")
      if (at[3] + size[2] + 0 > lowest) lowest = at[3] + size[2]
    }
    END { print lowest + 0 }')
  ((bottom > top && bottom <= foot)) ||
    fail "the main window's contents end at $bottom, below row $foot of the $screen screen"

  # Reached by its mnemonic, the console line runs what is typed into it.
  xdotool key alt+s
  xdotool type --delay 5 "this.info.Title = 'Typed'"
  xdotool key Return
  shoot "$main" "$shot-console-line"
  quit
  finish $pid
  pdfinfo "$work/typed.pdf" | grep -q 'Title: *Typed' ||
    fail "the console line did not run: $(cat "$work/err")"
  rm "$work/typed.pdf"
}

# With no window manager, the whole screen; with one that keeps panels of 40 pixels at the top
# and 60 at the foot, the work area between them.
fitsBetween 0 "$height" "main-window-$screen"
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 40, $width, $((height - 100))"
fitsBetween 40 $((height - 60)) "main-window-$screen-between-panels"
echo "every check held"
