#!/usr/bin/env bash
# Drives the real windows of tezra-host --gui with key presses and clicks, as a person would.
#
# usage: tests/gui/dialogs.sh TEZRA-HOST [SCREENSHOT-FOLDER]      needs a display, xdotool and xwd
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"

# A question answered with the keyboard.
"$host" --home "$work/home" --gui \
  -e "'answer=' + app.response({cQuestion: 'What is your name?', cTitle: 'Question', cLabel: 'Name:'})" \
  > "$work/out" 2> "$work/err" &
pid=$!
question=$(window Question)
focus "$question"
shoot "$question" response
xdotool type --delay 5 'Ada'
xdotool key Return
focus "$(window tezra-host)"
shoot "$(window tezra-host)" main-window
xdotool key ctrl+q
finish $pid
grep -qx 'answer=Ada' "$work/out" || fail "the answer was not Ada: $(cat "$work/out" "$work/err")"

# A long question from a document's script grows its dialog, notice and buttons still in sight.
cat > "$work/asks.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /OpenAction << /S /JavaScript /JS (this.title = app.response\({cQuestion: "One\\nTwo\\nThree\\nFour\\nFive\\nSix", cTitle: "Long"}\);) >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
trailer << /Root 1 0 R /Size 4 >>
%%EOF
PDF
"$host" --home "$work/home" --gui "$work/asks.pdf" -o "$work/answered.pdf" 2> "$work/err" &
pid=$!
question=$(window 'Warning: JavaScript Window - Long')
focus "$question"
shoot "$question" response-grown
size=$(sizeOf "$question")
(( ${size#*x} > 194 + 5 * 14 )) || fail "six lines left the dialog at $size"
xdotool type --delay 5 'Grown'
click "$question" 294 $(( ${size#*x} - 30 ))
quit
finish $pid
pdfinfo "$work/answered.pdf" | grep -q 'Title: *Grown' || fail "OK did not answer: $(cat "$work/err")"

# A preference changed in the Edit menu is there after a restart.
for run in change check; do
  "$host" --home "$work/home" --gui 2> "$work/err" &
  pid=$!
  menu e f
  prefs=$(window Preferences)
  focus "$prefs"
  if [[ $run == change ]]; then
    xdotool key alt+m
  else
    shoot "$prefs" preferences
  fi
  click "$prefs" 495 434
  quit
  finish $pid
done
grep -q EnableMenuItems "$work/home/preferences.txt" || fail "the preference was not saved"
grep EnableMenuItems "$work/home/preferences.txt" | grep -q true || fail "EnableMenuItems is not true"

# In the preferences, alt+x chooses the external editor and alt+b then browses for it, at once.
"$host" --home "$work/keys" --gui 2> "$work/err" &
pid=$!
menu e f
prefs=$(window Preferences)
focus "$prefs"
xdotool key alt+x
sleep 0.3
xdotool key alt+b
chooser=$(window 'Select an Editor Program')
focus "$chooser"
xdotool key Escape
focus "$prefs"
xdotool key Escape
quit
finish $pid

# A trigger's script with a syntax error goes back to its line; fixed, it is saved and runs.
cat > "$work/doc.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /AA << /WC << /S /JavaScript /JS (console.println\('old'\)) >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
trailer << /Root 1 0 R /Size 4 >>
%%EOF
PDF
"$host" --home "$work/home" --gui "$work/doc.pdf" -o "$work/saved.pdf" 2> "$work/err" &
pid=$!
openDocumentActions
shoot "$actions" document-actions
openEditor
typeText "console.println('new'"
xdotool key Return
xdotool type --delay 5 "var ok = 1;"
click "$editor" 342 370
shoot "$editor" editor-error
if xdotool search --onlyvisible --name '^JavaScript Console$' > /dev/null 2>&1; then
  fail "the editor's syntax check opened the console"
fi
xdotool windowsize --sync "$editor" 700 520
sleep 0.3
shoot "$editor" editor-resized
focus "$editor"
typeText "console.println('new');"
geometry=$(xdotool getwindowgeometry "$editor" | awk '/Geometry/ {print $2}')
click "$editor" $(( ${geometry%x*} - 146 )) $(( ${geometry#*x} - 30 ))
# The editor opens again at the size that it was given, in the same run and in the next.
focus "$actions"
# Opens the editor from the document's actions, which must give it that size, and closes it.
editorOpensAt() {
  xdotool key alt+e
  editor=$(window 'JavaScript Editor')
  [[ $(sizeOf "$editor") == "$1" ]] || fail "$2 came back at $(sizeOf "$editor"), not $1"
  focus "$editor"
  xdotool key Escape
  focus "$actions"
}
editorOpensAt 700x520 "the editor"
click "$actions" 310 342
quit
finish $pid
"$host" --home "$work/home" "$work/saved.pdf" > "$work/out" 2> "$work/err" || fail "the saved file"
grep -qx 'new' "$work/out" || fail "the edited trigger did not run: $(cat "$work/out" "$work/err")"
"$host" --home "$work/home" --gui "$work/saved.pdf" 2> "$work/err" &
pid=$!
openDocumentActions
editorOpensAt 700x520 "the next run's editor"
xdotool key Escape
quit
finish $pid
grep -q 'PositionWidth.*700' "$work/home/preferences.txt" ||
  fail "the editor's width was not kept: $(grep Position "$work/home/preferences.txt")"

# By the keyboard alone: Ctrl+Tab leaves the script's text for the buttons and Ctrl+Shift+Tab
# comes back, Return and Tab stay the text's, and Ctrl+Return presses OK, in the editor and then
# in the document's actions.
"$host" --home "$work/keyboard" --gui "$work/doc.pdf" -o "$work/typed.pdf" 2> "$work/err" &
pid=$!
openDocumentActions
openEditor
typeText "console.println('typed');"
xdotool key Return
xdotool key Tab
xdotool type --delay 5 "void 0;"
xdotool key ctrl+Tab
xdotool key Return
line=$(window 'Go to Line')
focus "$line"
xdotool key Escape
focus "$editor"
xdotool key ctrl+shift+Tab
xdotool type --delay 5 " // kept"
shoot "$editor" editor-by-keyboard
xdotool key ctrl+Return
gone "$editor" || fail "Ctrl+Return did not press the editor's OK"
focus "$actions"
xdotool key ctrl+Return
gone "$actions" || fail "Ctrl+Return did not press the document actions' OK"
quit
finish $pid
# Read whole first: grep -q would end the pipe early and fail qpdf's write of a large file.
typed=$(qpdf --json "$work/typed.pdf")
grep -qF "\"u:console.println('typed');\\n    void 0; // kept\"" <<< "$typed" ||
  fail "the script typed by keyboard was not saved: $(grep println <<< "$typed")"

# With an external editor, a syntax error asks "Fix it?", and Yes opens the editor again.
cat > "$work/editor.sh" <<EDITOR
#!/bin/sh
# Writes a faulty script the first time, and mends it the second.
if [ -e "$work/edited-once" ]; then
  printf "console.println('fixed');" > "\$1"
else
  touch "$work/edited-once"
  printf "console.println('fixed'" > "\$1"
fi
EDITOR
chmod +x "$work/editor.sh"
"$host" --home "$work/outside" --gui --pref JSPrefs/ChooseDialog=false \
  --pref "JSPrefs/EditorPath=$work/editor.sh %f" "$work/doc.pdf" -o "$work/fixed.pdf" \
  2> "$work/err" &
pid=$!
openDocumentActions
xdotool key alt+e
question=$(window Alert)
focus "$question"
shoot "$question" fix-it
xdotool key alt+y
focus "$actions"
click "$actions" 310 342
quit
finish $pid
"$host" --home "$work/outside" "$work/fixed.pdf" > "$work/out" 2> "$work/err" || fail "the saved file"
grep -qx fixed "$work/out" || fail "Yes to \"Fix it?\" did not edit again: $(cat "$work/out" "$work/err")"

# "Go to..." in the editor selects the line asked for, and what is typed then replaces it.
sed 's/(console.println\\(.old.\\))/(console.println\\("one"\\);\\nvoid 0;\\nconsole.println\\("three"\\);)/' \
  "$work/doc.pdf" > "$work/lines.pdf"
# Its question reads as the same words asked by app.response, without a mnemonic's marker. The
# cursor does not blink, so that only the words tell the pictures apart.
echo 'gtk-cursor-blink = 0' > "$work/gtkrc"
export GTK2_RC_FILES=$work/gtkrc
"$host" --home "$work/fresh" --gui -e "app.response({cQuestion: 'Line Number:', cTitle: 'Go to Line'})" \
  > /dev/null 2> "$work/err" &
pid=$!
line=$(window 'Go to Line')
capture "$line" "$work/asked.png"
focus "$line"
xdotool key Escape
quit
finish $pid
# Pictures of where the editor tells the line and column of the selection.
captureStatus() {
  capture "$editor" "$work/editor.png"
  convert "$work/editor.png" -crop 140x36+348+300 +repage "$1"
}
"$host" --home "$work/fresh" --gui "$work/lines.pdf" -o "$work/went.pdf" 2> "$work/err" &
pid=$!
openDocumentActions
openEditor
xdotool key alt+g
line=$(window 'Go to Line')
capture "$line" "$work/goto.png"
shoot "$line" go-to-line
d=$(distance "$work/asked.png" "$work/goto.png")
below "$d" 0.005 || fail "Go to's question is not the words asked: $d apart"
focus "$line"
xdotool type --delay 5 2
xdotool key Return
focus "$editor"
xdotool type --delay 5 "console.println('two');"
# A search from there selects on line 3 and says so, as going to the end of line 3 does.
for target in search line; do
  xdotool key alt+g
  line=$(window 'Go to Line')
  focus "$line"
  if [[ $target == search ]]; then xdotool type --delay 5 'three");'; else xdotool type --delay 5 3; fi
  xdotool key Return
  focus "$editor"
  captureStatus "$work/status-$target.png"
done
shoot "$editor" editor-searched
d=$(distance "$work/status-search.png" "$work/status-line.png")
below "$d" 0.005 || fail "after a search the status does not tell the line found: $d apart"
click "$editor" 342 370
focus "$actions"
click "$actions" 310 342
quit
finish $pid
"$host" --home "$work/fresh" "$work/went.pdf" > "$work/out" 2> "$work/err" || fail "the saved file"
[[ $(cat "$work/out") == $'one\ntwo\nthree' ]] ||
  fail "Go to did not select line 2: $(cat "$work/out" "$work/err")"
echo "every check held"
