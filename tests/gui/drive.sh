# What the window tests share: finding windows, pressing keys, clicking, taking screenshots.
#
# Sourced with $host set to tezra-host and $shots to a folder for screenshots (or empty); sets
# $work to a folder that is removed at the end.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Under the sanitizers, GTK's file chooser leaves its icon theme's names behind. Those leaks are
# told from ours only by whole stacks, which GLib's frames give only to the slow unwinder.
[[ -z ${ASAN_OPTIONS:-} ]] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

# GTK's choosers keep the files chosen in a list of recent files; it goes in the test's folder, not
# the user's.
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME"

fail() { echo "FAILED: $*" >&2; exit 1; }

# The visible window of that title, once it is there. A search that meets a window as it closes
# fails, and is tried again.
window() {
  local found tries
  for ((tries = 0; tries < 100; ++tries)); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1 || true)
    if [[ -n $found ]]; then
      echo "$found"
      return
    fi
    sleep 0.2
  done
  fail "no window $1 appeared: $(cat "$work/err" 2> /dev/null)"
}

focus() { xdotool windowfocus --sync "$1"; sleep 0.2; }

# Clicks at a point of the window.
click() {
  xdotool windowraise "$1"
  sleep 0.2
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}

typeText() { xdotool key --clearmodifiers ctrl+a; xdotool type --delay 5 "$1"; }

# WIDTHxHEIGHT and X,Y of a window.
sizeOf() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }
placeOf() { xdotool getwindowgeometry "$1" | awk '/Position/ {print $2}'; }

# Saves what the screen shows of the window, in front of whatever lies behind it, as a PNG.
capture() {
  sleep 0.5
  xdotool windowraise "$1"
  sleep 0.2
  local place size
  place=$(placeOf "$1")
  size=$(sizeOf "$1")
  xwd -silent -root > "$work/shot.xwd"
  convert "$work/shot.xwd" -crop "${size}+${place%,*}+${place#*,}" +repage "$2"
}

# A screenshot kept for looking at, when a folder was given.
shoot() {
  [[ -n $shots ]] || return 0
  capture "$1" "$shots/$2.png"
}

# The window of that title, focused and shot under that name once it is there.
shown() {
  local found
  found=$(window "$1")
  focus "$found"
  shoot "$found" "$2"
  echo "$found"
}

# Quits the host in $pid and sets $status to the status it ended with.
quitWithStatus() {
  quit
  status=0
  wait "$pid" || status=$?
}

# Waits for the host, which must end well.
finish() { wait "$1" || fail "tezra-host ended with status $?: $(cat "$work/err")"; }

# Picks an item of a menu of the main window by their mnemonics, as alt+f then c.
menu() {
  focus "$(window tezra-host)"
  xdotool key "alt+$1"
  sleep 0.3
  xdotool key "$2"
}

# File > Close on an edited document, and Yes to saving it.
closeAndSave() {
  menu f c
  local question
  question=$(window Alert)
  focus "$question"
  xdotool key alt+y
}

# Advanced > Set Document Actions..., whose window is then in $actions.
openDocumentActions() {
  menu a a
  actions=$(window 'Document Actions')
  focus "$actions"
}

# From there, opens the script editor of the trigger chosen, and focuses it as $editor.
openEditor() {
  xdotool key alt+e
  editor=$(window 'JavaScript Editor')
  focus "$editor"
}

# Waits until no window but the main one and the console is open, since a dialog's grab would
# take the key away from the main window.
settled() {
  local tries name others
  for ((tries = 0; tries < 100; ++tries)); do
    others=0
    for name in $(xdotool search --onlyvisible --name . getwindowname %@ 2> /dev/null | tr ' ' _); do
      [[ $name == tezra-host || $name == JavaScript_Console ]] || others=1
    done
    ((others)) || return 0
    sleep 0.2
  done
  fail "a dialog stayed open"
}

# Whether the window has gone within two seconds.
gone() {
  local waits
  for ((waits = 0; waits < 10; ++waits)); do
    xwininfo -id "$1" 2> /dev/null | grep -q IsViewable || return 0
    sleep 0.2
  done
  return 1
}

# Presses Return in the window until it has gone: under load, a key can reach a window before the
# window takes keys.
dismiss() {
  local tries
  for ((tries = 0; tries < 10; ++tries)); do
    focus "$1"
    xdotool key Return
    gone "$1" && return
  done
  fail "the window $1 stayed after Return"
}

quit() {
  focus "$(window tezra-host)"
  settled
  xdotool key ctrl+q
}

# Ctrl+Q with one edited document, and No to saving it.
quitWithoutSaving() {
  quit
  local question
  question=$(window Alert)
  focus "$question"
  xdotool key alt+n
}

# How far two pictures of the same size are apart: the root mean square of the differences of
# their pixels, from 0 (the same) to 1.
distance() {
  local measured
  measured=$(compare -metric RMSE "$1" "$2" null: 2>&1 || true)
  measured=${measured#*(}
  echo "${measured%)*}"
}

# Whether the first distance is below the second.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Saves what the main window shows of its page, found as the one child window of that size: the
# host runs with GDK_NATIVE_WINDOWS=1, so that the page has an X window of its own. A slow run may
# take a while to lay the page out at that size; once it has, it is given time to draw it.
capturePage() {
  local size=$2 place tries
  for ((tries = 0; tries < 50; ++tries)); do
    sleep 0.2
    place=$(xwininfo -root -tree | awk -v size="$size" '$0 ~ " " size "[+]" {print $NF; exit}')
    [[ -z $place ]] || break
  done
  [[ -n $place ]] || fail "no page of ${size} is shown"
  sleep 0.8
  xwd -silent -root > "$work/shot.xwd"
  convert "$work/shot.xwd" -crop "${size}${place}" +repage "$1"
  [[ -z $shots ]] || cp "$1" "$shots/"
}
