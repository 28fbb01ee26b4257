# What the window tests share: finding windows, pressing keys, clicking, taking screenshots.
#
# Sourced with $host set to tezra-host and $shots to a folder for screenshots (or empty); sets
# $work to a folder that is removed at the end.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# The visible window of that title, once it is there.
window() {
  local found
  found=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
    fail "no window $1 appeared: $(cat "$work/err" 2> /dev/null)"
  echo "$found"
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

# Waits for the host, which must end well.
finish() { wait "$1" || fail "tezra-host ended with status $?: $(cat "$work/err")"; }

quit() {
  focus "$(window 'tezra-host.*')"
  xdotool key ctrl+q
}
