#!/bin/sh
# richtext-demo DEMO: Ctrl+P in the demonstration window opens the print dialog.
. "$(dirname "$0")/../../support/wait-for-window.sh"
"$1" &
demo=$!
trap 'kill $demo 2>/dev/null' EXIT
window=$(wait_for_window "$demo" '^richtext-demo$') || exit 1
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" ctrl+p
wait_for_window "$demo" '^Print$' >/dev/null || { echo "Ctrl+P showed no print dialog"; exit 1; }
