#!/usr/bin/env bash
# The condition wizard as a trader reaches it on screen: Xvfb started here, ./run's script on
# the SDL back end, the mouse and keys driven with xdotool.
#   1. signed in, the menu bar's 程序化交易 → 条件生成器 opens the wizard screen;
#   2. two delivered items added from their forms (策略添加): the first the list shows and
#      均线交叉, lettered A and B in the long entry's tab;
#   3. the tab's expression typed over in its editor ("B and A") and the operator
#      double-clicked, which turns it into "or";
#   4. the strategy's name typed into its box and 保存: the compound file is written and the
#      compound list shows it;
#   5. 发送: the file-name dialog comes with the name, Enter sends the signal formula (its
#      file written), the box that says so is answered with Enter;
#   6. the session ends without a question; no process is left.
# A screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-wizard_screen_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh"
trap end_all EXIT

mkdir -p "$folder/shots"
start_x_server 1280x800

shot() {  # name
  "$xwdpng" "$folder/fb/Xvfb_screen0" "$folder/shots/$1.png" 2>/dev/null
}
gone() { ! "$winmsg" find "*" 0 "$1" >/dev/null 2>&1; }
click() { xdotool mousemove "$1" "$2" click 1; }  # x y
password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")
name=ScreenCross
compound="$folder/demo/TivLang/Conditionbuilder/Compound/$name.ucf"
signal="$folder/demo/TivLang/Signals/$name.qsg"

# ---- Signed in --------------------------------------------------------------------------------
export TERMINAL_WATCH_FILE="$folder/watch.log"
setsid "$root/scripts/demo" --build "$build" --folder "$folder/demo" >"$folder/run.out" 2>&1 </dev/null &
demo=$!
launcher_pid=$("$winmsg" find launcher2010 30000 2>/dev/null)
check "the launcher started" test -n "$launcher_pid"
check "its sign-in dialog is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$launcher_pid"
check "the sign-in dialog is drawn" screen_drawn 100 "the sign-in dialog" empty
type_keys "$launcher_pid" type --delay 30 "$user"
type_keys "$launcher_pid" key Tab
# The password reaches xdotool through a pipe (printf is a shell builtin), not its arguments.
printf '%s' "$password" | type_keys "$launcher_pid" type --delay 30 --file -
screen_keep signin
type_keys "$launcher_pid" key Return
check "the terminal's log-in completes" wait_until 900 grep -qs "^login-complete" "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal runs" test -n "$terminal_pid"
check "its window is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$terminal_pid"
check "the terminal is drawn" screen_drawn 100 "the terminal's window" signin
xdotool windowfocus --sync "$(x_window "$terminal_pid")" 2>/dev/null

# 1. The menu bar's 程序化交易, then its 条件生成器 (the third entry).
screen_keep terminal
click 341 33
check "the menu is drawn" screen_drawn 100 "the 程序化交易 menu" terminal
shot 1-menu
screen_keep menu
click 400 98
check "the menu bar's 条件生成器 opens the wizard screen" wait_until 100 titled "条件生成器"
check "the wizard screen is drawn" screen_drawn 100 "the wizard screen" menu
shot 1-wizard

# The first screen of a new work space stands at the left of the work area: the wizard's
# panes lie at these points.
# 2. The item the list shows first added, then 均线交叉 chosen in the list and added.
screen_keep wizard
click 270 321  # 策略添加
check "the first item is added" screen_drawn 100 "the first item added" wizard
screen_keep item-1
click 121 200  # 均线交叉
check "均线交叉 is chosen in the list" screen_drawn 100 "均线交叉 chosen" item-1
screen_keep chosen
click 270 321
check "the second item is added" screen_drawn 100 "the second item added" chosen
shot 2-items

# 3. The expression typed over in the tab's editor, its operator double-clicked.
screen_keep items
click 600 712
# The click gives the editor the focus and shows nothing: a moment before the keys.
sleep 0.3
type_keys "$terminal_pid" key End shift+Home
type_keys "$terminal_pid" type --delay 40 "B and A"
check "the typed expression is drawn" screen_drawn 100 "the typed expression" items
screen_keep typed
xdotool mousemove 328 712 click --repeat 2 --delay 80 1
check "the double-clicked operator is drawn" screen_drawn 100 "the operator turned to or" typed
shot 3-operator
xdotool mousemove 600 600
check "the screen holds still after the mouse moved off" screen_drawn 100 "a still screen" -
shot 3-expression

# 4. The name, then 保存.
click 520 352
# The click gives the name box the focus and shows nothing: a moment before the keys.
sleep 0.3
type_keys "$terminal_pid" type --delay 40 "$name"
click 841 352
check "保存 writes the compound file" wait_until 100 test -s "$compound"
# A box would come right after the file is written: nothing shows that none comes.
sleep 1
check "no box came up" gone "请输入需要保存的文件名."
shot 4-saved
screen_keep saved

# 5. 发送: the file-name dialog, Enter, the box, Enter.
click 901 352
check "发送 asks for the file name" wait_until 100 titled "请输入需要保存的文件名."
check "the file-name dialog is drawn" screen_drawn 100 "the file-name dialog" saved
shot 5-file-name
screen_keep file-name
type_keys "$terminal_pid" key Return
check "Enter sends the signal formula: its file is written" wait_until 100 test -s "$signal"
check "the file-name dialog closes" wait_until 100 gone "请输入需要保存的文件名."
# The wizard's box (已保存.) bears the program's name as its caption.
check "a box says the signal was saved" wait_until 100 titled "TivTrader(China)"
check "the box is drawn" screen_drawn 100 "the box of the sent signal" file-name
shot 5-sent
screen_keep sent
type_keys "$terminal_pid" key Return
check "Enter closes it" wait_until 100 gone "TivTrader(China)"
check "the wizard is drawn again where the box was" screen_drawn 100 "the wizard after the box" sent
shot 5-answered

# 6. The end of the session: the saved work asks nothing.
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "the terminal ended on its exit message" grep -q "the terminal has ended" "$folder/run.out"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && for f in "$folder"/shots/*.png; do cp "$f" "$E2E_SCREENSHOT_DIR/wizard_screen_road-${f##*/}"; done 2>/dev/null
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
