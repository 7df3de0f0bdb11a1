#!/bin/bash
# read-only-data-folder.sh ZELTA: the program on a data folder its owner made read-only. A start
# there cannot take the folder's lock: it says why and ends. Made read-only while the program
# runs, the end from the job menu asks its questions, says that User.xml could not be written and
# then the program ends. Either way the folder's permissions stay as they were. (Root writes past
# permission bits: an immutable folder stands for a read-only one there.)
. "$(dirname "$0")/../../support/wait-for-window.sh"
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed: skipped"; exit 77; }
program=$1
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
openbox >/dev/null 2>&1 &
manager=$!
zelta=
folder=
cleanup() {
  [ -n "$zelta" ] && kill "$zelta" 2>/dev/null
  kill "$manager" 2>/dev/null
  if [ -n "$folder" ]; then
    [ "$(id -u)" = 0 ] && chattr -i "$folder"
    chmod 700 "$folder"
  fi
  rm -rf "$home"
}
trap cleanup EXIT
wait_for_window_manager "$manager" || exit 1
main='名簿管理'
# Messages carry the program's name as their caption.
caption="^$(basename "$program")\$"

# The first start makes the data folder.
"$program" &
zelta=$!
wait_for_active "$main" >/dev/null || exit 1
kill "$zelta"
wait "$zelta"
folder=$(dirname "$(find "$home" -name User.xml | head -n 1)")
# A lock left behind would let the next start lock through it, read-only folder or not.
[ ! -e "$folder/Zelta.lock" ] || { echo "the ended copy left its lock"; exit 1; }
read_only() {
  chmod 500 "$folder"
  if [ "$(id -u)" = 0 ] && ! chattr +i "$folder"; then
    echo "run as root without chattr: skipped"
    exit 77
  fi
}
permissions_kept() {
  permissions=$(stat -c %a "$folder")
  [ "$permissions" = 500 ] || { echo "the folder's permissions became $permissions"; exit 1; }
}

read_only
"$program" &
zelta=$!
wait_for_active "$caption" >/dev/null || { echo "the start without a lock said nothing"; exit 1; }
xdotool key Return
wait_for_end "$zelta" || { echo "the start went on without the folder's lock"; exit 1; }
zelta=
permissions_kept

[ "$(id -u)" = 0 ] && chattr -i "$folder"
chmod 700 "$folder"
"$program" &
zelta=$!
wait_for_active "$main" >/dev/null || exit 1
read_only
sleep 0.5
# The job menu's last entry ends the work; each question is answered with its default.
xdotool key alt+s
sleep 0.5
xdotool key Up Return
# Up to two questions come before the message: each is answered, and the next looked for once it
# has gone.
for question in 1 2 3; do
  active=$(wait_for_active "^業務終了\$|$caption") || { echo "the end did not say that User.xml was not written"; exit 1; }
  [ "$(xdotool getwindowname "$active")" = 業務終了 ] || break
  [ "$question" -lt 3 ] || { echo "the end asked more than two questions"; exit 1; }
  xdotool key Return
  wait_for_other_active "$active" || exit 1
done
xdotool key Return
wait_for_end "$zelta" || { echo "the program went on after the end"; exit 1; }
zelta=
permissions_kept
