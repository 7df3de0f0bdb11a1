#!/bin/sh
# richtext-demo DEMO: Ctrl+P in the demonstration window opens the print dialog.
. "$(dirname "$0")/../../support/wait-for-window.sh"
"$1" &
demo=$!
trap 'kill $demo 2>/dev/null' EXIT
window=$(wait_for_window "$demo" '^richtext-demo$') || exit 1
xdotool windowfocus --sync "$window"
# A window just shown may not take keys yet, however long that takes on a busy machine: Ctrl+P is
# pressed again until the dialog shows.
print_dialog_after_ctrl_p() {
  xdotool key --window "$window" ctrl+p
  poll 2 window_of "$demo" '^Print$' >/dev/null
}
presses=$((ceiling / 2))
until print_dialog_after_ctrl_p; do
  presses=$((presses - 1))
  [ "$presses" -gt 0 ] || { echo "Ctrl+P showed no print dialog"; exit 1; }
done
