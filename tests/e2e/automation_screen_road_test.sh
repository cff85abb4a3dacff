#!/usr/bin/env bash
# The automation screen as a trader reaches it on screen: Xvfb started here, ./run's script on
# the SDL back end, the mouse and keys driven with xdotool.
#   1. signed in, a strategy (the automation road's set-up program) in the strategy list of
#      the program folder;
#   2. the menu bar's 程序化交易 → 自动交易 opens the automation screen with the
#      strategy in its tree;
#   3. a double click on the strategy brings its setting dialog; the keyboard chooses
#      自动下单 and confirms it;
#   4. the applied row, its order filled at the exchange and the script messages on screen;
#   5. the session ends; no process is left.
# The whole X screen of each step is kept in E2E_SCREENSHOT_DIR when it names a folder.
# Skipped (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-automation_screen_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh"
trap end_all EXIT

mkdir -p "$folder/shots" "$folder/demo"
start_x_server 1280x800

shot() {  # name
  "$xwdpng" "$folder/fb/Xvfb_screen0" "$folder/shots/$1.png" 2>/dev/null
}
# The waits on the X screen are x_session.sh's (step_drawn); a look of its own uses screencmp.
screencmp="$build/testbin/screencmp"
gone() { ! "$winmsg" find "*" 0 "$1" >/dev/null 2>&1; }
# The screen is kept as "before" with the pointer already moved: only the click's change counts.
click() { xdotool mousemove "$1" "$2" && screen_keep before && xdotool click 1; }  # x y
setting() { awk -F= -v k="$1" '/^\[/{s=$0} s=="[demo]" && $1==k {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
  "$build/dist/demo/demo.ini"; }
password=$(setting password)
user=$(setting user)
symbol=$(setting instrument)
name=ScreenAuto
exchange_log="$folder/demo/servers/logs/ctpexchange.log"

# ---- 1. Signed in; the strategy and the list ---------------------------------------------------
export TERMINAL_WATCH_FILE="$folder/watch.log"
screen_keep blank
setsid "$root/scripts/demo" --build "$build" --folder "$folder/demo" >"$folder/run.out" 2>&1 </dev/null &
demo=$!
launcher_pid=$("$winmsg" find launcher2010 30000 2>/dev/null)
check "the launcher started" test -n "$launcher_pid"
check "its sign-in dialog is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$launcher_pid"
check "the sign-in dialog is drawn" step_drawn blank
type_keys "$launcher_pid" type --delay 30 "$user"
type_keys "$launcher_pid" key Tab
# The password reaches xdotool through a pipe (printf is a shell builtin), not its arguments.
printf '%s' "$password" | type_keys "$launcher_pid" type --delay 30 --file -
screen_keep signin
type_keys "$launcher_pid" key Return
check "the terminal's log-in completes" wait_until 900 grep -qs "^login-complete" "$TERMINAL_WATCH_FILE"
# 1. The strategy and the list, in the program folder the script made.
check "the set-up wrote the strategy and the list" \
  "$build/testbin/automation_setup" "$folder/demo" "$name" "$user" "$symbol"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal runs" test -n "$terminal_pid"
check "its window is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$terminal_pid"
check "its window is drawn" step_drawn signin
xdotool windowfocus --sync "$(x_window "$terminal_pid")" 2>/dev/null

# ---- 2. The menu bar's 程序化交易, then its 自动交易 (the fourth entry) ---------------------------
click 341 33
check "the menu is drawn" step_drawn before
shot 2-menu
click 400 119
check "the menu bar's 自动交易 opens the automation screen" wait_until 100 titled "自动交易"
check "the screen is drawn" step_drawn before
shot 2-screen

# ---- 3. The strategy double-clicked in the tree; the dialog answered with keys ------------------
# The first screen of a new work space stands at the left of the work area; the tree's first
# item lies under the editor button there.
screen_keep before
xdotool mousemove 75 150 click --repeat 2 --delay 80 1
check "the double click brings the setting dialog" wait_until 100 titled "SPOT策略设置"
check "the dialog is drawn" step_drawn before
shot 3-setting
# The first radio button holds the focus: the arrow goes on to 自动下单 (the alert mode is
# hidden), Enter is OK.
screen_keep before
type_keys "$terminal_pid" key Right
check "the choice is drawn" step_drawn before
shot 3-automatic
screen_keep before
type_keys "$terminal_pid" key Return
check "Enter confirms the dialog" wait_until 100 gone "SPOT策略设置"

# ---- 4. The row, its filled order and the script messages --------------------------------------
check "the exchange takes the strategy's buy" wait_until 300 grep -qs "order insert: .*answer accepted" "$exchange_log"
check "the fill's notice is on the screen" wait_until 300 titled "成交通知"
# The notices of the fill open in the screen's lower right corner.
check "the notices are drawn" step_drawn before 720 590 560 180
shot 4-applied
# The play window's third tab (脚本信息): the script's messages.
click 410 135
check "the script messages are drawn" step_drawn before
# Its seventh line, the account update after the fill, comes when the ledger next refreshes:
# nothing but the list shows it.
seventh_message() {
  local r
  screen_keep messages
  r=$("$screencmp" "$folder/looks/messages.xwd" "$folder/looks/messages.xwd" "$folder/looks/messages.xwd" \
    255 288 185 14 ffffff 2>/dev/null) || return 1
  [[ $r =~ pixels=([0-9]+).*grey_after=([0-9]+) ]] && [ "${BASH_REMATCH[2]}" -lt "${BASH_REMATCH[1]}" ]
}
check "the account update after the fill reaches the script's messages" wait_until 100 seventh_message
shot 4-script-messages

# ---- 5. The end of the session -------------------------------------------------------------------
screen_keep before
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
# The screen asks whether its applied strategies may go: Enter says yes.
check "the question is drawn" step_drawn before
type_keys "$terminal_pid" key Return 2>/dev/null
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "the terminal ended on its exit message" grep -q "the terminal has ended" "$folder/run.out"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && for f in "$folder"/shots/*.png; do cp "$f" "$E2E_SCREENSHOT_DIR/automation_screen_road-${f##*/}"; done 2>/dev/null
fi
if [ "$failures" -ne 0 ]; then
  for f in "$folder/run.out" "$folder/demo/logs/launcher.log" "$TERMINAL_WATCH_FILE"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f"; }
  done
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
