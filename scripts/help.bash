# Sourced by the scripts beside it, with their arguments: -h or --help prints the comment at the top
# of the script, which says what it does and how to call it, and ends the script.
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
