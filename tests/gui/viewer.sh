#!/usr/bin/env bash
# The main window shows the front document's page as other readers draw it, and runs what a person
# types in its console line.
#
# usage: tests/gui/viewer.sh TEZRA-HOST [SCREENSHOT-FOLDER]
#        needs a display, xdotool, xwd, xwininfo, ImageMagick, poppler-utils and libtasn1-doc
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"
export GDK_NATIVE_WINDOWS=1

# The page of a file, as pdftoppm draws it at that resolution.
drawn() { pdftoppm -r "$3" -f "$2" -l "$2" -singlefile -png "$1" "$work/drawn" && echo "$work/drawn.png"; }

# The checks that held, told at the end.
passed=0
check() {
  local failure=$1
  shift
  "$@" || fail "$failure"
  passed=$((passed + 1))
}

# It is the script's own error that is told, not that of a document's save trigger which it set off.
cp /usr/share/doc/libtasn1-doc/libtasn1.pdf "$work/manual.pdf"
"$host" --home "$work/home" "$work/manual.pdf" -e "setAction('WillSave', 'throw Error(\"saving\")')" \
  -o "$work/trigger.pdf" > /dev/null 2>&1
"$host" --home "$work/home" --gui "$work/trigger.pdf" \
  -e "this.saveAs('$work/saved.pdf'); missing()" > "$work/out" 2> "$work/err" &
pid=$!
quitWithStatus
check "a failing script after a failing trigger ended with $status" test $status == 1
check "the wrong error was told: $(cat "$work/err")" \
  grep -q 'ReferenceError: missing is not defined' "$work/err"

"$host" --home "$work/home" --gui "$work/manual.pdf" > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
focus "$main"

# The first page, as pdftoppm draws it.
capturePage "$work/page1.png" 612x792
d=$(distance "$work/page1.png" "$(drawn "$work/manual.pdf" 1 72)")
check "the first page is not the one shown: $d apart" below "$d" 0.02

# View > Next Page turns to the second.
menu v n
capturePage "$work/page2.png" 612x792
d=$(distance "$work/page2.png" "$(drawn "$work/manual.pdf" 2 72)")
check "Next Page did not show the second page: $d apart" below "$d" 0.02

# A script typed into the console line runs in the document: half the size, then a stamp.
xdotool key alt+s
xdotool type --delay 5 'this.zoom = 50; this.pageNum = 0'
xdotool key Return
capturePage "$work/half.png" 306x396
d=$(distance "$work/half.png" "$(drawn "$work/manual.pdf" 1 36)")
check "the zoom of 50 is not shown: $d apart" below "$d" 0.03
# The largest zoom draws the page no larger than the window can hold in memory.
xdotool type --delay 5 'this.zoom = 6400'
xdotool key Return
sleep 1.5
check "a zoom of 6400 ended the viewer: $(cat "$work/err")" kill -0 $pid
xdotool type --delay 5 "this.zoom = 100; this.addWatermarkFromText({cText: 'DRAFT', nFontSize: 96, aColor: ['RGB', 1, 0, 0], nStart: 0})"
xdotool key Return
capturePage "$work/stamped.png" 612x792
shoot "$main" main-window

# Saved on closing, the file shows what the window showed.
closeAndSave
quit
finish $pid
check "the stamp was not saved" grep -q DRAFT <(pdftotext -f 1 -l 1 "$work/manual.pdf" -)
d=$(distance "$work/stamped.png" "$(drawn "$work/manual.pdf" 1 72)")
check "the stamped page shown is not the one saved: $d apart" below "$d" 0.02
d=$(distance "$work/stamped.png" "$work/page1.png")
check "the stamp was not shown: the page is $d from the unstamped one" below 0.02 "$d"
# A zoom that fits the page follows the window: the zoom that each size of it gave is kept in the
# document's Info, rounded.
# Opens the manual in a window that will save it to $1, with the keys at its console line.
atConsoleLine() {
  "$host" --home "$work/home" --gui "$work/manual.pdf" -o "$1" > "$work/out" 2> "$work/err" &
  pid=$!
  main=$(window tezra-host)
  focus "$main"
  xdotool key alt+s
}
atConsoleLine "$work/fitted.pdf"
enter() {
  typeText "$1"
  xdotool key Return
  sleep 1
}
enter 'this.zoomType = "FitWidth"; this.info.Title = String(Math.round(this.zoom))'
xdotool windowsize --sync "$main" 500 900
sleep 1
enter 'this.info.Subject = String(Math.round(this.zoom))'
enter 'this.zoomType = "FitPage"'
xdotool windowsize --sync "$main" 900 500
sleep 1
enter 'this.info.Keywords = String(Math.round(this.zoom)) + " " + this.zoomType'
shoot "$main" fit-page
quit
finish $pid
fitted=$(pdfinfo "$work/fitted.pdf")
zoomOf() { awk -v key="$1:" '$1 == key {print $2}' <<< "$fitted"; }
# 612 by 792 points: the width of 680 pixels less the borders and a scroll bar, then of 500; then
# the height of 500 less the menus, console line and status line.
check "FitWidth in 680 pixels gave $(zoomOf Title)" test "$(zoomOf Title)" -ge 103 -a "$(zoomOf Title)" -le 108
check "FitWidth in 500 pixels gave $(zoomOf Subject)" test "$(zoomOf Subject)" -ge 70 -a "$(zoomOf Subject)" -le 80
check "FitPage in 900x500 pixels gave $(zoomOf Keywords)" test "$(zoomOf Keywords)" -ge 40 -a "$(zoomOf Keywords)" -le 55

# The keys and the wheel of a viewer: Ctrl+plus and minus zoom, Page Down and Page Up scroll and
# then turn the page, as the wheel does, and Home and End go to the first and last pages. Each
# result is noted, rounded, in the document's Info.
atConsoleLine "$work/keys.pdf"
note() {
  xdotool type --delay 5 "this.info.Keywords = (this.info.Keywords || '') + ' ' + Math.round($1)"
  xdotool key Return
  sleep 0.5
}
# Keys one at a time, as a person presses them, each once the viewer has done with the last: a
# slow run may still be laying out a zoomed page when the next key comes.
press() {
  local key tries before
  for key; do
    xdotool key "$key"
    for ((tries = 0; tries < 50; ++tries)); do
      before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
      sleep 0.2
      (($(awk '{print $14 + $15}' "/proc/$pid/stat") - before < 2)) && break
    done
  done
}
press ctrl+plus ctrl+plus
note this.zoom
# At 156 % the page is taller than its place: the first key goes to its foot, the next turns.
press Next Next Next
note this.pageNum
xdotool key Prior
xdotool mousemove --window "$main" 300 400 click 4
sleep 0.5
note this.pageNum
xdotool key End
note this.pageNum
xdotool key ctrl+minus
note this.zoom
xdotool key Home
note this.pageNum
quit
finish $pid
noted=$(pdfinfo "$work/keys.pdf" | awk '$1 == "Keywords:" {$1 = ""; print}')
check "the keys did not do what a viewer does: $noted" test "$noted" == " 156 1 0 35 125 0"

# With no document open, File > Open... opens the one chosen.
"$host" --home "$work/home" --gui -o "$work/opened.pdf" > "$work/out" 2> "$work/err" &
pid=$!
menu f o
chooser=$(shown Open open-chooser)
xdotool key ctrl+a
xdotool type --delay 5 "$work/manual.pdf"
xdotool key Return
quit
finish $pid
check "File > Open... did not open the chosen file: $(cat "$work/err")" \
  grep -q 'Pages: *36' <(pdfinfo "$work/opened.pdf" 2> /dev/null)

# What is typed into the console line shows its answer under the line, also while the console's
# window is set to stay closed: a value, and then an error in place of it.
# The cursor does not blink, so that only the answer tells the pictures apart.
echo 'gtk-cursor-blink = 0' > "$work/gtkrc"
GTK2_RC_FILES=$work/gtkrc "$host" --home "$work/home" --pref JSPrefs/ConsoleOpen=false --gui \
  > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
focus "$main"
xdotool key alt+s
xdotool type --delay 5 'void 0'
xdotool key Return
capture "$main" "$work/silent.png"
xdotool type --delay 5 '6 * 7'
xdotool key Return
capture "$main" "$work/value.png"
shoot "$main" console-line-value
check "the value of the console line did not show" below 0.001 "$(distance "$work/silent.png" "$work/value.png")"
typeText 'missing()'
capture "$main" "$work/typed.png"
xdotool key Return
capture "$main" "$work/error.png"
shoot "$main" console-line-error
check "the error of the console line did not show" below 0.001 "$(distance "$work/typed.png" "$work/error.png")"
check "the console's window opened" test -z "$(xdotool search --onlyvisible --name '^JavaScript Console$')"
quit
finish $pid

echo "$passed passed, 0 failed"
