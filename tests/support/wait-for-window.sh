# Sourced by the scripts that drive a program on a virtual X display.

# poll SECONDS COMMAND...: runs the command four times a second until it succeeds; fails when it
# has not within the seconds.
poll() {
  tries=$(($1 * 4))
  shift
  until "$@"; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.25
    tries=$((tries - 1))
  done
}

# The last visible window of process $1 titled $2 (a regular expression); fails when there is none.
window_of() {
  found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -n 1)
  [ -n "$found" ] && echo "$found"
}

# The active window when its title matches $1 (an extended regular expression).
active_titled() {
  active=$(xdotool getactivewindow 2>/dev/null) && xdotool getwindowname "$active" 2>/dev/null | grep -Eq "$1" \
    && echo "$active"
}

ended() {
  ! kill -0 "$1" 2>/dev/null
}

# The waits end as soon as what they wait for is there; their ceilings are only reached by a
# broken program, however loaded the machine.
ceiling=180

# wait_for_window PID TITLE [SECONDS]: prints the id of the process's window with the title once
# it shows.
wait_for_window() {
  poll "${3:-$ceiling}" window_of "$1" "$2" || { echo "no window \"$2\" of process $1" >&2; return 1; }
}

# wait_for_active TITLE [SECONDS]: prints the id of the active window once it has the title
# (a window manager runs).
wait_for_active() {
  poll "${2:-$ceiling}" active_titled "$1" || { echo "no active window \"$1\"" >&2; return 1; }
}

# wait_for_other_active WINDOW [SECONDS]: returns once that window is no longer the active one.
wait_for_other_active() {
  poll "${2:-$ceiling}" not_active "$1" || { echo "window $1 stayed active" >&2; return 1; }
}

not_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" != "$1" ]
}

# wait_for_window_manager PID [SECONDS]: returns once the window manager of that process has taken
# the screen (it then names its desktops); a window shown before would not be managed as a user's.
wait_for_window_manager() {
  poll "${2:-$ceiling}" manager_ready "$1" || { echo "the window manager did not take the screen" >&2; return 1; }
}

manager_ready() {
  ! ended "$1" && xdotool get_num_desktops >/dev/null 2>&1
}

# wait_for_end PID [SECONDS]: fails when the process still runs after the seconds.
wait_for_end() {
  poll "${2:-$ceiling}" ended "$1"
}
