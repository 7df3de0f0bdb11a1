#!/bin/sh
# on-virtual-display.sh COMMAND...: runs the command on a virtual X display of its own and stops
# the display afterwards. Xvfb picks a free display number itself (-displayfd): runs started at
# the same time, by one suite or by two, never race for one number and so never share a display.
# Without Xvfb the test reports itself skipped (exit code 77).
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
dir=$(mktemp -d) || exit 1
server=""
stop() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/number" >"$dir/log" 2>&1 &
server=$!
# The number comes once the display takes connections; nothing comes if Xvfb fails to start.
read -r number <"$dir/number"
[ -n "$number" ] || { echo "Xvfb did not start:" >&2; cat "$dir/log" >&2; exit 1; }
DISPLAY=":$number" "$@"
