#!/usr/bin/env bash
# The composed screen a trader looks at, under an Xvfb server of its own (1600x900), through
# ./run's script on the SDL back end, typed and clicked with xdotool:
#   1. signed in, the favourites board (1102, 2 by 2 panes) and the watch-list viewer (1101)
#      float over the main window with live quotes;
#   1b. the viewer closed by its tab's × opens again from a toolbar click right after it;
#   2. the settings dialog, the 行情 menu of the menu bar and a grid's pop-up menu each open
#      and close: the whole X screen is taken before each opens and after it closed, and the
#      area it covered shows the boards again (no more of the work area's grey than before,
#      most pixels as before) with the quotes still changing;
#   3. 降序 (排列行权价) on the settings dialog opens its box within a second (the box is on
#      the X screen), Enter closes it, the box's area is redrawn, Enter confirms the dialog and
#      the setting is saved;
#   4. the terminal's exit message ends the session.
# The places of the dialog, the menu and the radio button are those of a 1600x900 screen. A
# screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing. No process is left behind.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-desktop_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
screencmp="$build/testbin/screencmp"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh"
trap end_all EXIT

# ---- The X server -------------------------------------------------------------------------
mkdir -p "$folder/shots" "$folder/demo/Data"
start_x_server 1600x900

# The whole X screen: its screen file kept as it is now (for screencmp) and as a PNG.
shot() {  # name
  cp "$folder/fb/Xvfb_screen0" "$folder/shots/$1.xwd" && "$xwdpng" "$folder/shots/$1.xwd" "$folder/shots/$1.png" 2>/dev/null
}
# The area a window covered, compared between the screen before it opened (NAME-0), after it
# closed (NAME-1) and a few seconds later (NAME-2): "pixels= same= grey_before= grey_after=
# changed_later=".
compare() {  # name x y w h
  "$screencmp" "$folder/shots/$1-0.xwd" "$folder/shots/$1-1.xwd" "$folder/shots/$1-2.xwd" "$2" "$3" "$4" "$5"
}
field() { sed -n "s/.*\\b$1=\\([0-9]*\\).*/\\1/p" <<<"$2"; }
# Redrawn: no more grey than before (a hundredth of the area of slack), at least half the
# pixels as before.
redrawn() {  # comparison
  local n same gb ga
  n=$(field pixels "$1") same=$(field same "$1") gb=$(field grey_before "$1") ga=$(field grey_after "$1")
  [ -n "$n" ] && [ "$ga" -le $((gb + n / 100)) ] && [ $((same * 2)) -ge "$n" ]
}
changing() { [ "$(field changed_later "$1")" -gt 0 ] 2>/dev/null; }

password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")

# ---- 1. Signed in, two boards floating --------------------------------------------------------
printf '[INTEREST_TOTAL]\r\nROW=2\r\nCOL=2\r\n[INTEREST_VIEWER]\r\nROW=1\r\nCOL=3\r\n' >"$folder/demo/Data/SplitterBasic.cfg"
export TERMINAL_WATCH_FILE="$folder/watch.log"
export TERMINAL_WATCH_INSTRUMENT=SHFE:cu2701
setsid "$root/scripts/demo" --build "$build" --folder "$folder/demo" >"$folder/run.out" 2>&1 </dev/null &
demo=$!
launcher_pid=$("$winmsg" find launcher2010 30000 2>/dev/null)
check "the launcher started" test -n "$launcher_pid"
check "its sign-in dialog is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$launcher_pid"
sleep 1
type_keys "$launcher_pid" type --delay 30 "$user"
type_keys "$launcher_pid" key Tab
# The password reaches xdotool through a pipe (printf is a shell builtin), not its arguments.
printf '%s' "$password" | type_keys "$launcher_pid" type --delay 30 --file -
type_keys "$launcher_pid" key Return
check "the terminal's log-in completes" wait_until 900 grep -q "^login-complete.* exchange=up.* own-server=up" "$TERMINAL_WATCH_FILE"
check "a quote arrives" wait_until 300 grep -q "^quote " "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
"$winmsg" post terminal2010 1577 1102 >/dev/null 2>&1
check "the favourites board opens" wait_until 100 titled "自选商品综合界面"
sleep 2
"$winmsg" post terminal2010 1577 1101 >/dev/null 2>&1
check "the watch-list viewer opens" wait_until 100 titled "自选商品显示屏"
check "a board row takes a real-time quote" wait_until 200 grep -q "^board-quote [^ ]* price=[0-9]" "$TERMINAL_WATCH_FILE"
sleep 4
shot 1-boards

# ---- 1b. A toolbar click right after a tab's × ------------------------------------------------
# The watch-list viewer in front closes by its tab's ×; the click on the toolbar's 自选合约
# button that follows at once opens it again (in the same place, the next steps need it).
xdotool mousemove 808 161 click 1
check "the tab's × closes the watch-list viewer" wait_until 50 bash -c '! "$1" find "*" 0 "$2" >/dev/null 2>&1' _ "$winmsg" "自选商品显示屏"
xdotool mousemove 269 61 click 1
check "a toolbar click right after the tab's × opens the viewer again" wait_until 50 titled "自选商品显示屏"
xdotool mousemove 700 560
sleep 3

# ---- 2. A dialog, a menu and a pop-up menu open and close -------------------------------------
# The settings dialog, closed with Escape.
shot dialog-0
"$winmsg" post terminal2010 1602 >/dev/null 2>&1
check "the settings dialog opens" wait_until 100 titled "界面设置"
sleep 1.5
shot dialog-open
type_keys "$terminal_pid" key Escape
check "Escape closes the settings dialog" wait_until 100 bash -c '! "$1" find "*" 0 "$2" >/dev/null 2>&1' _ "$winmsg" "界面设置"
sleep 1.5
shot dialog-1
sleep 3
shot dialog-2
cmp=$(compare dialog 473 187 654 527)
check "the settings dialog's area shows the boards again ($cmp)" redrawn "$cmp"
check "quotes still change where the settings dialog was ($cmp)" changing "$cmp"

# The 行情 menu of the menu bar (the main window comes forward), closed with Escape.
shot menu-0
xdotool mousemove 215 33 click 1
sleep 1.5
shot menu-open
type_keys "$terminal_pid" key Escape
sleep 0.3
type_keys "$terminal_pid" key Escape
sleep 1.5
shot menu-1
sleep 3
shot menu-2
cmp=$(compare menu 198 44 170 91)
check "the menu's area shows the boards again ($cmp)" redrawn "$cmp"
cmp=$(compare menu 56 190 766 500)
check "the boards stay in front of the main window ($cmp)" redrawn "$cmp"
check "quotes still change on the boards after the menu ($cmp)" changing "$cmp"

# A grid's pop-up menu, closed with Escape.
xdotool mousemove 700 560
sleep 1
shot popup-0
xdotool mousemove 300 330 click 3
sleep 1.5
shot popup-open
type_keys "$terminal_pid" key Escape
xdotool mousemove 700 560
sleep 1.5
shot popup-1
sleep 3
shot popup-2
cmp=$(compare popup 300 330 120 30)
check "the pop-up menu's area shows the grid again ($cmp)" redrawn "$cmp"
cmp=$(compare popup 56 190 766 500)
check "quotes still change on the boards after the pop-up menu ($cmp)" changing "$cmp"

# ---- 3. The settings dialog's box ----------------------------------------------------------
cp "$folder/fb/Xvfb_screen0" "$folder/shots/box-pre.xwd"
"$winmsg" post terminal2010 1602 >/dev/null 2>&1
check "the settings dialog opens again" wait_until 100 titled "界面设置"
# The dialog's window exists before its page is on the screen (on a loaded machine seconds
# before): the click waits until the row of the sort buttons has changed from the boards and
# stays as it is over two looks half a second apart.
sort_row_drawn() {
  local a b
  cp "$folder/fb/Xvfb_screen0" "$folder/shots/box-a.xwd"
  sleep 0.5
  cp "$folder/fb/Xvfb_screen0" "$folder/shots/box-b.xwd"
  a=$("$screencmp" "$folder/shots/box-pre.xwd" "$folder/shots/box-a.xwd" "$folder/shots/box-a.xwd" 900 342 200 20) || return 1
  b=$("$screencmp" "$folder/shots/box-a.xwd" "$folder/shots/box-b.xwd" "$folder/shots/box-b.xwd" 900 342 200 20) || return 1
  [ $(($(field same "$a") * 2)) -lt "$(field pixels "$a")" ] && [ "$(field same "$b")" = "$(field pixels "$b")" ]
}
check "the settings dialog's page is on the X screen" wait_until 60 sort_row_drawn
sleep 0.5
shot box-0
xdotool mousemove 996 352
sleep 0.3
clicked=$(date +%s%N)
xdotool click 1
copied_at=$clicked
# The box is centred on the dialog; its caption bar is where the dialog showed its body.
box_caption() {  # name of the shot to compare with box-0: the share of the caption bar's pixels kept, in percent
  local cmp
  cmp=$("$screencmp" "$folder/shots/box-0.xwd" "$folder/shots/$1.xwd" "$folder/shots/$1.xwd" 660 392 280 14) || return 1
  echo $(($(field same "$cmp") * 100 / $(field pixels "$cmp")))
}
# The time of the copy is kept: the box was on the screen by then, however long the
# comparison after it takes on a loaded machine.
screen_now() { copied_at=$(date +%s%N) && cp "$folder/fb/Xvfb_screen0" "$folder/shots/$1.xwd"; }
box_shown() { screen_now box-open && [ "$(box_caption box-open)" -lt 50 ]; }
box_gone() { screen_now box-closed && [ "$(box_caption box-closed)" -gt 95 ]; }
wait_until 30 box_shown
shown_after=$(((copied_at - clicked) / 1000000))
# Seen once in a full run: the click left the radio button as it was and opened nothing. The
# road then clicks once more, says so, and times that click: what it checks is the box.
if [ "$shown_after" -ge 3000 ] && ! box_shown; then
  say "note: the click on 降序 opened nothing after ${shown_after} ms; clicking again"
  clicked=$(date +%s%N)
  xdotool click 1
  wait_until 30 box_shown
  shown_after=$(((copied_at - clicked) / 1000000))
fi
check "the box is on the X screen within a second of the click (${shown_after} ms)" test "$shown_after" -lt 1000
shot box-open
type_keys "$terminal_pid" key Return
check "Enter closes the box" wait_until 50 box_gone
sleep 1.5
shot box-1
sleep 1
shot box-2
cmp=$(compare box 648 388 305 125)
check "the box's area shows the dialog again ($cmp)" redrawn "$cmp"
type_keys "$terminal_pid" key Return
check "Enter confirms the settings dialog" wait_until 100 bash -c '! "$1" find "*" 0 "$2" >/dev/null 2>&1' _ "$winmsg" "界面设置"
check "the setting is saved" wait_until 50 grep -q "^StrikePriceSort=1" "$folder/demo/SysFiles/User/SetBaseFile.ini"

# ---- 4. The end of the session ----------------------------------------------------------------
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/shots/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
fi
if [ "$failures" -ne 0 ]; then
  for f in "$folder/run.out" "$TERMINAL_WATCH_FILE"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f"; }
  done
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
