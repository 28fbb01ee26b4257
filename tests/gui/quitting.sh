#!/usr/bin/env bash
# Quitting, by the window's close button or by Ctrl+Q, asks for each edited document whether to
# save it, as Close All does, and each answer does what it says.
#
# usage: tests/gui/quitting.sh TEZRA-HOST [SCREENSHOT-FOLDER]
#        needs a display, xdotool, xwd, ImageMagick, poppler-utils and $CLOSE_BUTTON
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"
sample=$(dirname "$0")/../../examples/sample.pdf

titleOf() { pdfinfo "$1" | awk '/^Title:/ {sub(/^Title: */, ""); print}'; }

# Whether the host is still running a little after what should not have ended it.
running() { sleep 0.5; kill -0 "$1" 2> /dev/null; }

# The question for one document, answered by a button's mnemonic.
answer() {
  local question
  question=$(window Alert)
  focus "$question"
  [[ -z ${2:-} ]] || shoot "$question" "$2"
  xdotool key "alt+$1"
  # The next question is another window, not this one as it closes.
  gone "$question" || fail "the question stayed after alt+$1"
}

# Two documents edited from the console line; Ctrl+Q asks for each in turn. Cancel keeps the
# viewer, and then Yes saves the first and No leaves the second as it was.
cp "$sample" "$work/first.pdf"
cp "$sample" "$work/second.pdf"
before=$(titleOf "$work/second.pdf")
"$host" --home "$work/home" --gui "$work/first.pdf" "$work/second.pdf" > "$work/out" 2> "$work/err" &
pid=$!
focus "$(window tezra-host)"
xdotool key alt+s
xdotool type --delay 5 "app.activeDocs.forEach(d => d.info.Title = 'Edited')"
xdotool key Return
quit
answer c quit-question
running $pid || fail "Cancel to quitting ended the viewer: $(cat "$work/err")"
quit
answer y
answer n
finish $pid
[[ $(titleOf "$work/first.pdf") == Edited ]] || fail "Yes to quitting did not save the document"
[[ $(titleOf "$work/second.pdf") == "$before" ]] || fail "No to quitting saved the document"

# A document that cannot be written where it came from is told in a window, and the viewer stays
# with the edit until the user decides otherwise.
mkdir "$work/gone"
cp "$sample" "$work/gone/lost.pdf"
"$host" --home "$work/home" --gui "$work/gone/lost.pdf" \
  -e "this.info.Title = 'Kept'; app.alert('Opened')" > "$work/out" 2> "$work/err" &
pid=$!
# The folder goes once the document is open, which the alert tells.
opened=$(window Alert)
rm -r "$work/gone"
dismiss "$opened"
quit
answer y
told=$(window Alert)
focus "$told"
shoot "$told" cannot-save
dismiss "$told"
running $pid || fail "a save that failed ended the viewer: $(cat "$work/err")"
grep -q "Cannot write $work/gone/lost.pdf" "$work/err" || fail "the failed save was not told"
quitWithoutSaving
finish $pid

# The close button asks the same: Cancel keeps the viewer, Yes saves and ends it.
cp "$sample" "$work/closed.pdf"
"$host" --home "$work/home" --gui "$work/closed.pdf" -e "this.info.Title = 'Closed'" \
  > "$work/out" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
"$CLOSE_BUTTON" "$main"
answer c
running $pid || fail "Cancel to the close button ended the viewer: $(cat "$work/err")"
"$CLOSE_BUTTON" "$main"
answer y
finish $pid
[[ $(titleOf "$work/closed.pdf") == Closed ]] || fail "Yes to the close button did not save"

# The front document that -o saves needs no question, nor does a document that was not edited.
cp "$sample" "$work/unedited.pdf"
"$host" --home "$work/home" --gui "$work/unedited.pdf" "$work/closed.pdf" \
  -e "this.info.Title = 'Saved by -o'" -o "$work/out.pdf" > "$work/out" 2> "$work/err" &
pid=$!
"$CLOSE_BUTTON" "$(window tezra-host)"
for ((tries = 0; tries < 50; ++tries)); do
  kill -0 $pid 2> /dev/null || break
  sleep 0.1
done
! kill -0 $pid 2> /dev/null || fail "the close button asked about the document that -o saves"
finish $pid
[[ $(titleOf "$work/out.pdf") == 'Saved by -o' ]] || fail "-o did not save the front document"
[[ $(titleOf "$work/closed.pdf") == Closed ]] || fail "the document of -o was saved in place"
