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

# A failing script of the options is told on standard error as well, since the console window
# closes with the program.
if "$host" --home "$work/home" --gui -e 'missing()' > "$work/out" 2> "$work/err"; then
  fail "a failing script ended well"
fi
grep -q 'ReferenceError: missing is not defined' "$work/err" || fail "the error was not told: $(cat "$work/err")"

# It is the script's own error that is told, not that of a document's save trigger which it set off.
cp /usr/share/doc/libtasn1-doc/libtasn1.pdf "$work/manual.pdf"
"$host" --home "$work/home" "$work/manual.pdf" -e "setAction('WillSave', 'throw Error(\"saving\")')" \
  -o "$work/trigger.pdf" > /dev/null 2>&1
if "$host" --home "$work/home" --gui "$work/trigger.pdf" \
  -e "this.saveAs('$work/saved.pdf'); missing()" > "$work/out" 2> "$work/err"; then
  fail "a failing script after a failing trigger ended well"
fi
grep -q 'ReferenceError: missing is not defined' "$work/err" || fail "the wrong error was told: $(cat "$work/err")"

"$host" --home "$work/home" --gui "$work/manual.pdf" > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
focus "$main"

# The first page, as pdftoppm draws it.
capturePage "$work/page1.png" 612x792
d=$(distance "$work/page1.png" "$(drawn "$work/manual.pdf" 1 72)")
below "$d" 0.02 || fail "the first page is not the one shown: $d apart"

# View > Next Page turns to the second.
menu v n
capturePage "$work/page2.png" 612x792
d=$(distance "$work/page2.png" "$(drawn "$work/manual.pdf" 2 72)")
below "$d" 0.02 || fail "Next Page did not show the second page: $d apart"

# A script typed into the console line runs in the document: half the size, then a stamp.
xdotool key alt+s
xdotool type --delay 5 'this.zoom = 50; this.pageNum = 0'
xdotool key Return
capturePage "$work/half.png" 306x396
d=$(distance "$work/half.png" "$(drawn "$work/manual.pdf" 1 36)")
below "$d" 0.03 || fail "the zoom of 50 is not shown: $d apart"
# The largest zoom draws the page no larger than the window can hold in memory.
xdotool type --delay 5 'this.zoom = 6400'
xdotool key Return
sleep 1.5
kill -0 $pid 2> /dev/null || fail "a zoom of 6400 ended the viewer: $(cat "$work/err")"
xdotool type --delay 5 "this.zoom = 100; this.addWatermarkFromText({cText: 'DRAFT', nFontSize: 96, aColor: ['RGB', 1, 0, 0], nStart: 0})"
xdotool key Return
capturePage "$work/stamped.png" 612x792
shoot "$main" main-window

# Saved on closing, the file shows what the window showed.
closeAndSave
quit
finish $pid
pdftotext -f 1 -l 1 "$work/manual.pdf" - | grep -q DRAFT || fail "the stamp was not saved"
d=$(distance "$work/stamped.png" "$(drawn "$work/manual.pdf" 1 72)")
below "$d" 0.02 || fail "the stamped page shown is not the one saved: $d apart"
d=$(distance "$work/stamped.png" "$work/page1.png")
below 0.02 "$d" || fail "the stamp was not shown: the page is $d from the unstamped one"
echo "5 passed, 0 failed"
