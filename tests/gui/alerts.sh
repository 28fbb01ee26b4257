#!/usr/bin/env bash
# Alerts and the viewer's own questions are windows that wait for the person at the display.
#
# usage: tests/gui/alerts.sh TEZRA-HOST [SCREENSHOT-FOLDER]      needs a display, xdotool, xwd, qpdf
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"

# A script's question waits for its answer: here No, which app.alert answers as 3.
"$host" --home "$work/home" --gui \
  -e "'pressed=' + app.alert({cMsg: 'Shall the script go on?', nIcon: 2, nType: 2, cTitle: 'Go on'})" \
  > "$work/out" 2> "$work/err" &
pid=$!
alert=$(window 'Go on')
focus "$alert"
shoot "$alert" alert
xdotool key alt+n
quit
finish $pid
grep -qx 'pressed=3' "$work/out" || fail "No was not pressed: $(cat "$work/out" "$work/err")"
[[ ! -s $work/err ]] || fail "an alert in a window also went to standard error: $(cat "$work/err")"

# Help > About says what the program is in a window, where a person looks for it.
"$host" --home "$work/home" --gui > "$work/out" 2> "$work/err" &
pid=$!
menu h a
about=$(window Alert)
focus "$about"
xdotool key Return
quit
finish $pid
[[ ! -s $work/err ]] || fail "About went to standard error: $(cat "$work/err")"

# Closing an edited document asks whether to save it; Yes saves it.
cp "$(dirname "$0")/../../examples/sample.pdf" "$work/edited.pdf"
"$host" --home "$work/home" --gui "$work/edited.pdf" -e "this.title = 'Kept by Yes'" \
  > "$work/out" 2> "$work/err" &
pid=$!
closeAndSave
quit
finish $pid
pdfinfo "$work/edited.pdf" | grep -q 'Kept by Yes' || fail "Yes did not save the document"

# Cancel keeps the edited document open, and No closes it as it was.
"$host" --home "$work/home" --gui "$work/edited.pdf" -e "this.title = 'Kept by Cancel'" \
  -o "$work/kept.pdf" > "$work/out" 2> "$work/err" &
pid=$!
menu f c
question=$(shown Alert save-question)
xdotool key alt+c
quit
finish $pid
pdfinfo "$work/kept.pdf" | grep -q 'Kept by Cancel' || fail "Cancel did not keep the document open"
"$host" --home "$work/home" --gui "$work/edited.pdf" -e "this.title = 'Lost by No'" \
  > "$work/out" 2> "$work/err" &
pid=$!
menu f c
focus "$(window Alert)"
xdotool key alt+n
sleep 0.5
quit
finish $pid
pdfinfo "$work/edited.pdf" | grep -q 'Kept by Yes' || fail "No changed the file"

# Yes for a document that has no file yet asks where to save it.
"$host" --home "$work/home" --gui -e "app.newDoc().title = 'Saved where chosen'" \
  > "$work/out" 2> "$work/err" &
pid=$!
closeAndSave
chooser=$(window 'Save As')
focus "$chooser"
xdotool key ctrl+a
xdotool type --delay 5 "$work/new.pdf"
xdotool key Return
for ((tries = 0; tries < 50; ++tries)); do
  [[ ! -e $work/new.pdf ]] || break
  sleep 0.2
done
quit
finish $pid
pdfinfo "$work/new.pdf" | grep -q 'Saved where chosen' || fail "the new document was not saved"

# The password of a protected file is typed into a hidden field.
qpdf --encrypt secret owner 256 -- "$work/edited.pdf" "$work/locked.pdf"
"$host" --home "$work/home" --gui "$work/locked.pdf" -e "'title=' + this.title" \
  > "$work/out" 2> "$work/err" &
pid=$!
prompt=$(window Password)
focus "$prompt"
xdotool type --delay 5 secret
xdotool key Return
quit
finish $pid
grep -qx 'title=Kept by Yes' "$work/out" || fail "the protected file: $(cat "$work/out" "$work/err")"

# A file to import and a place to export to are chosen in GTK's choosers, under their titles.
echo 'attached' > "$work/data.txt"
"$host" --home "$work/home" --gui "$work/edited.pdf" \
  -e "'imported=' + this.importDataObject('data')" -e "this.exportDataObject('data')" \
  > "$work/out" 2> "$work/err" &
pid=$!
chooser=$(window 'Select a data file to import')
focus "$chooser"
shoot "$chooser" import-chooser
xdotool type --delay 5 "$work/data.txt"
xdotool key Return
chooser=$(window 'Specify a file to extract to')
focus "$chooser"
xdotool key ctrl+a
xdotool type --delay 5 "$work/copy.txt"
xdotool key Return
quitWithoutSaving
finish $pid
grep -qx 'imported=true' "$work/out" || fail "the chosen file was not imported: $(cat "$work/err")"
[[ $(cat "$work/copy.txt") == attached ]] || fail "the attachment was not exported where chosen"

# Answers given on the command line answer the questions in turn, in windows too; once they are
# used up, the next question waits for the person.
"$host" --home "$work/home" --gui "$work/edited.pdf" --answer No --answer Ada \
  --answer "$work/data.txt" --answer "$work/copy.txt" --answer Replace \
  -e "'pressed=' + app.alert({cMsg: 'Go on?', nType: 2})" \
  -e "'name=' + app.response('Your name?')" \
  -e "'imported=' + this.importDataObject('given')" -e "this.exportDataObject('given'); 'exported'" \
  -e "'then=' + app.alert({cMsg: 'And now?', nType: 2, cTitle: 'Unanswered'})" \
  > "$work/out" 2> "$work/err" &
pid=$!
alert=$(window Unanswered)
focus "$alert"
xdotool key alt+y
quitWithoutSaving
finish $pid
[[ $(cat "$work/out") == $'pressed=3\nname=Ada\nimported=true\nexported\nthen=4' ]] ||
  fail "the given answers were not taken in turn: $(cat "$work/out" "$work/err")"
grep -q 'Do you want to replace it? \[Replace\] \[Cancel\] -> Replace' "$work/err" ||
  fail "the replacing was not told: $(cat "$work/err")"
# A question of 150 lines is no larger than the screen, and its button is on it: the text scrolls.
"$host" --home "$work/home" --gui \
  -e "var l = []; for (var i = 1; i <= 150; ++i) l.push('Line ' + i); app.alert({cMsg: l.join('\n'), cTitle: 'Long'})" \
  > "$work/out" 2> "$work/err" &
pid=$!
alert=$(window Long)
shoot "$alert" long-alert
size=$(sizeOf "$alert")
place=$(placeOf "$alert")
(( ${place%,*} >= 0 && ${place#*,} >= 0 && ${place%,*} + ${size%x*} <= 1280 &&
   ${place#*,} + ${size#*x} <= 1024 )) || fail "the long alert is $size at $place on a 1280x1024 screen"
focus "$alert"
xdotool key Return
quit
finish $pid
grep -qx 1 "$work/out" || fail "OK did not answer the long alert: $(cat "$work/out" "$work/err")"
echo "every check held"
