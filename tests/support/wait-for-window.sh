# Sourced by the scripts that drive a program on a virtual X display.
# wait_for_window PID TITLE [SECONDS]: waits until a visible window of the process has the title
# (a regular expression) and prints its id; fails when none shows in time.
wait_for_window() {
  tries=$(( ${3:-20} * 4 ))
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -n 1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.25
    tries=$((tries - 1))
  done
  echo "no window \"$2\" of process $1" >&2
  return 1
}

# wait_for_active TITLE [SECONDS]: waits until the active window (a window manager runs) has the
# title (an extended regular expression) and prints its id; fails when none comes in time.
wait_for_active() {
  tries=$(( ${2:-20} * 4 ))
  while [ "$tries" -gt 0 ]; do
    active=$(xdotool getactivewindow 2>/dev/null)
    if [ -n "$active" ] && xdotool getwindowname "$active" 2>/dev/null | grep -Eq "$1"; then
      echo "$active"
      return 0
    fi
    sleep 0.25
    tries=$((tries - 1))
  done
  echo "no active window \"$1\"" >&2
  return 1
}

# wait_for_end PID [SECONDS]: waits until the process has ended; fails when it still runs.
wait_for_end() {
  tries=$(( ${2:-10} * 4 ))
  while kill -0 "$1" 2>/dev/null; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.25
    tries=$((tries - 1))
  done
}
