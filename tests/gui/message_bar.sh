#!/usr/bin/env bash
# A document whose JavaScript is switched off shows the message bar, whose Options enable it.
#
# usage: tests/gui/message_bar.sh TEZRA-HOST [SCREENSHOT-FOLDER]      needs a display, xdotool, xwd
set -euo pipefail
host=$1
shots=${2:-}
source "$(dirname "$0")/drive.sh"

cat > "$work/scripted.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /Names << /JavaScript << /Names [(a) << /S /JavaScript /JS (this.title = 'Its script ran') >>] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
trailer << /Root 1 0 R /Size 4 >>
%%EOF
PDF
"$host" --home "$work/home" --gui --pref JSPrefs/EnableJS=false "$work/scripted.pdf" \
  -o "$work/saved.pdf" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
focus "$main"
sleep 0.5
shoot "$main" message-bar
xdotool key alt+o
sleep 0.5
xdotool key Down Return
sleep 1
quit
finish $pid
pdfinfo "$work/saved.pdf" | grep -q 'Its script ran' ||
  fail "Options did not enable the document's script: $(cat "$work/err")"

# An answer given on the command line makes the same choice without a hand on the window.
"$host" --home "$work/home" --gui --pref JSPrefs/EnableJS=false "$work/scripted.pdf" \
  --answer 'Enable JavaScript for this document one time only' -o "$work/answered.pdf" \
  2> "$work/err" &
pid=$!
window tezra-host > /dev/null
sleep 1
quit
finish $pid
pdfinfo "$work/answered.pdf" | grep -q 'Its script ran' ||
  fail "the answer did not enable the document's script: $(cat "$work/err")"
# Turning JavaScript on in the preferences runs the scripts of the documents that are open, and
# the bar goes.
"$host" --home "$work/home" --gui --pref JSPrefs/EnableJS=false "$work/scripted.pdf" \
  -o "$work/enabled.pdf" 2> "$work/err" &
pid=$!
main=$(window tezra-host)
capture "$main" "$work/barred.png"
menu e f
prefs=$(window Preferences)
focus "$prefs"
xdotool key alt+e
click "$prefs" 495 434
capture "$main" "$work/enabled.png"
shoot "$main" enabled-in-preferences
quit
finish $pid
pdfinfo "$work/enabled.pdf" | grep -q 'Its script ran' ||
  fail "turning JavaScript on did not run the document's script: $(cat "$work/err")"
d=$(distance "$work/barred.png" "$work/enabled.png")
below 0.01 "$d" || fail "the bar stayed once JavaScript was on: the window is $d from before"
echo "every check held"
