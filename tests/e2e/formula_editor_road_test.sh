#!/usr/bin/env bash
# The formula editor as a trader reaches it on screen: Xvfb started here, ./run's script on
# the SDL back end, keys typed with xdotool.
#   1. signed in, the terminal's 策略管理者 command (64001) starts the editor: its X window
#      takes its frame's place and size over the terminal, which shows beside it;
#   2. an indicator typed with an error, compiled (F7) and saved: the name dialog, the box
#      that nothing compiled was saved; the file is written and not listed;
#   3. mended where the cursor stands (the first error), saved again: no box, and the
#      formula is listed in the indicators' list file;
#   3a. the terminal's 策略图表 button opens the strategy chart, the demo instrument typed into
#      its symbol box takes hostsim's bars, the chart's indicator button opens its chooser
#      (指标选择), the formula's name typed there picks it and 打开 applies it: the chooser
#      closes without a box, its last choice is the formula, a picture of the chart with it;
#   4. the command again brings the running editor forward beside the chart: no second editor;
#   5. 策略综合管理者 (64000) opens the composition manager over the terminal; Escape
#      closes it;
#   6. the session ends; no process is left.
# A screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool xwininfo setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-formula_editor_road.XXXXXX")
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
# Keys to the window that has the focus: a dialog or box just opened over its owner.
keys() { xdotool "$@"; }
password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")
formulas="$folder/demo/TivLang"
wm_command=273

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
check "the terminal's log-in completes" wait_until 900 grep -q "^login-complete" "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal runs" test -n "$terminal_pid"
check "the terminal is drawn" screen_drawn 100 "the terminal's window" signin
shot 0-terminal
screen_keep terminal

# 1. The editor from the menu command.
"$winmsg" post terminal2010 "$wm_command" 64001 >/dev/null 2>&1
editor_pid=$("$winmsg" find FormulaEditorClass_4 20000 2>/dev/null)
check "64001 starts the formula editor" test -n "$editor_pid"
check "its window is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$editor_pid"
check "the editor is drawn" screen_drawn 100 "the formula editor" terminal
shot 1-editor
read -r ex ey ew eh < <(x_geometry "$editor_pid")
check "the editor's X window takes its frame, not the screen (${ew:-?}x${eh:-?} at ${ex:-?},${ey:-?})" \
  test "${ew:-0}" -gt 200 -a "${ew:-0}" -lt 1280 -a "${eh:-0}" -gt 200 -a "${eh:-0}" -lt 800
# Right of the editor and below it the terminal as it was before the editor came.
check "the terminal shows beside the editor" screen_drawn 50 "the terminal beside the editor" "=terminal" \
  $((ex + ew)) 100 $((1280 - ex - ew)) 600
check "the terminal shows below the editor" screen_drawn 50 "the terminal below the editor" "=terminal" \
  0 $((ey + eh)) 1280 $((760 - ey - eh))

# 2. Typed with an error (a missing comma on line 2), compiled, saved.
type_keys "$editor_pid" type --delay 20 "Input: Length(10);"
type_keys "$editor_pid" key Return
type_keys "$editor_pid" type --delay 20 'Plot1(MA(Close, Length) "Avg");'
check "the typed text is drawn" screen_drawn 100 "the typed formula" terminal
screen_keep typed
type_keys "$editor_pid" key F7
# The editor stands where it first opens on the 1280x800 screen: its list and status line.
check "the compile's errors are drawn" screen_drawn 100 "the compile's errors" typed 84 500 790 152
shot 2-compile-error
screen_keep compiled
type_keys "$editor_pid" key ctrl+s
check "saving a new formula asks for its name" wait_until 100 titled "新建公式"
check "the name dialog is drawn" screen_drawn 100 "the name dialog" compiled
screen_keep name-dialog
keys type --delay 20 "RoadAvg"
keys key Return
check "a box says nothing compiled was saved" wait_until 100 titled "公式编辑器"
check "the box is drawn" screen_drawn 100 "the box of the save" name-dialog
shot 3-saved-with-error
screen_keep box
keys key Return
check "the box closes" wait_until 100 gone "公式编辑器"
check "the formula's text is written" test -s "$formulas/Indicators/RoadAvg.qin"
check "a formula with an error is not listed" bash -c '! grep -qa RoadAvg "$1" 2>/dev/null' _ "$formulas/Indicators.qfg"

# 3. Mended where the cursor stands, saved again.
check "the editor is drawn again where the box was" screen_drawn 100 "the editor after the box" box
type_keys "$editor_pid" type --delay 20 ", "
type_keys "$editor_pid" key ctrl+s
check "the mended formula is listed" wait_until 100 grep -qa RoadAvg "$formulas/Indicators.qfg"
# A box would come right after the file is listed: nothing shows that none comes.
sleep 0.5
check "no box for a good save" gone "公式编辑器"
shot 4-saved

# 3a. The formula applied to a strategy chart from the terminal's tool bar.
code=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="instrument" {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
code=${code#*:}
hostsim="$folder/demo/servers/logs/hostsim.log"
before=$(grep -c "TR 1001 result 0" "$hostsim" 2>/dev/null)
screen_keep editor
xdotool windowraise "$(x_window "$terminal_pid")" 2>/dev/null
check "the terminal comes in front of the editor" screen_drawn 100 "the terminal in front" editor
screen_keep raised
xdotool mousemove 508 61 click 1  # 策略图表 on the tool bar
check "the tool bar's button opens the strategy chart" wait_until 100 titled "6001|策略图表"
check "the strategy chart is drawn" screen_drawn 100 "the strategy chart" raised
screen_keep chart
# The first screen of a new work space stands at the left of the work area: its tool bar's
# symbol box and indicator button lie at these points; the chooser is centred on the screen.
xdotool mousemove 120 131 click 1  # the chart's symbol box
# The click gives the box the focus and shows nothing: a moment before the keys.
sleep 0.3
type_keys "$terminal_pid" type --delay 40 "$code"
type_keys "$terminal_pid" key Return
check "hostsim answers the chart's bars of $code" wait_until 200 bash -c '[ "$(grep -c "TR 1001 result 0" "$1" 2>/dev/null)" -gt "$2" ]' _ "$hostsim" "${before:-0}"
check "the chart's bars are drawn" screen_drawn 100 "the chart's bars" chart
shot 3a-chart
screen_keep bars
xdotool mousemove 659 131 click 1  # the chart's indicator button
check "the chart's indicator button opens its chooser" wait_until 100 titled "指标选择"
check "the chooser is drawn" screen_drawn 100 "the indicator chooser" bars
screen_keep chooser
xdotool mousemove 500 311 click 1  # the chooser's list
# The click gives the list the focus and shows nothing: a moment before the keys.
sleep 0.3
type_keys "$terminal_pid" type --delay 60 "RoadAvg"
check "the chooser's choice is drawn" screen_drawn 100 "the formula chosen in the chooser" chooser
shot 3b-chooser
screen_keep chosen
xdotool mousemove 749 580 click 1  # 打开
check "打开 closes the chooser" wait_until 100 gone "指标选择"
check "the chart is drawn with the formula" screen_drawn 100 "the chart with the formula" chosen
check "no box came up" gone "公式编辑器"
check "the chooser's choice was the formula" wait_until 20 grep -qa "^Select_1=RoadAvg" "$folder/demo/TivCanvas.ini"
shot 3c-applied

# 4. A second command brings the same editor forward.
screen_keep applied
"$winmsg" post terminal2010 "$wm_command" 64001 >/dev/null 2>&1
check "the editor comes forward" screen_drawn 100 "the editor in front" applied
check "the editor's X window is the top one" test "$(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}' |
  while read -r w; do xwininfo -id "$w" | grep -q IsViewable && { printf '%d\n' "$w"; break; }; done)" = "$(x_window "$editor_pid")"
shot 4a-editor-beside-chart
check "still one editor" test "$("$winmsg" count FormulaEditorClass_4 2>/dev/null)" = 1
check "the same editor" test "$("$winmsg" find FormulaEditorClass_4 0 2>/dev/null)" = "$editor_pid"

# 5. The composition manager over the terminal. The screen is kept before the command: the
# manager may be drawn, and the terminal's window come forward, before its title is seen.
screen_keep forward
"$winmsg" post terminal2010 "$wm_command" 64000 >/dev/null 2>&1
check "64000 opens the composition manager" wait_until 100 titled "交易系统组合"
# Each program draws on an X window of its own: the terminal's comes over the editor's.
xdotool windowraise "$(x_window "$terminal_pid")" 2>/dev/null
check "the composition manager is drawn in front" screen_drawn 100 "the terminal with the composition manager in front" forward
shot 5-composition
type_keys "$terminal_pid" key Escape
check "Escape closes it" wait_until 100 gone "交易系统组合"

# 6. The end of the session.
"$winmsg" post FormulaEditorClass_4 16 >/dev/null 2>&1  # WM_CLOSE
check "the editor closes" wait_until 100 bash -c '! kill -0 "$1" 2>/dev/null' _ "$editor_pid"
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/shots/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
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
