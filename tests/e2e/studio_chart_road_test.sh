#!/usr/bin/env bash
# The automation studio's extended chart with the terminal, as a trader reaches it on screen:
# Xvfb started here, ./run's script on the SDL back end.
#   1. signed in, the terminal's menu command 64041 starts the studio; File > New (57600)
#      opens a strategy window and the object pane's command 306 adds ChartEx1, whose
#      properties a click on its entry shows;
#   2. the base symbol's button opens the terminal's symbol dialog 商品选择窗, where the demo
#      symbol typed and Return give the chart its symbol;
#   3. the system switched on from the keyboard, the system name's button opens the
#      terminal's 策略选择; Return takes its first strategy, its trade settings dialog's OK
#      button, and the system with its variables reaches the chart (the studio's watch
#      file's line; studio-chart-system.png);
#   4. the system settings' button hands the chart's system to the terminal, whose trade
#      settings dialog opens at once; its OK button sends it back;
#   5. the first indicator slot switched on, its name's button opens 指标选择; Return takes
#      an indicator and its property sheet, Return again, and the indicator with its
#      parameters reaches the slot (studio-chart-indicator.png);
#   6. Data2 switched on, its symbol button opens 商品选择窗 again, and the reference symbol
#      chosen there comes back to the slot (studio-chart-reference.png);
#   7. closing the studio asks about the unsaved strategy; No closes it; the session ends
#      and no process is left.
# A screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool xwininfo setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-studio_chart_road.XXXXXX")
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
# The waits on the X screen are x_session.sh's (step_drawn).
# The viewable X window on top of the others (its decimal id, as xdotool prints ids).
top_window() {
  local w
  for w in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { printf '%d\n' "$w"; return; }
  done
}
# The studio's X window raised over the terminal's and drawn there.
raise_studio() {
  local w
  w=$(x_window "$studio_pid")
  [ -n "$w" ] || return 1
  [ "$(top_window)" = "$w" ] && return 0
  screen_keep raise
  xdotool windowraise "$w" 2>/dev/null
  step_drawn raise
}
gone() { ! "$winmsg" find "*" 0 "$1" >/dev/null 2>&1; }
# Keys to the window that has the focus: a dialog or box just opened over its owner.
keys() { xdotool "$@"; }
password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")
wm_command=273

# ---- Signed in --------------------------------------------------------------------------------
export TERMINAL_WATCH_FILE="$folder/watch.log"
export STUDIO_WATCH_FILE="$folder/studio.log"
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
check "the terminal's log-in completes" wait_until 900 grep -q "^login-complete" "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal runs" test -n "$terminal_pid"
check "the terminal's window is drawn" step_drawn signin
shot 0-terminal

# 1. The studio from the menu command.
screen_keep before
"$winmsg" post terminal2010 "$wm_command" 64041 >/dev/null 2>&1
studio_pid=$("$winmsg" find TivSpotStudioWnd 20000 2>/dev/null)
check "64041 starts the studio" test -n "$studio_pid"
check "its window is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$studio_pid"
check "its title names the running terminal" wait_until 100 titled "TivSpot Studio - TivTrader"
check "the studio's window is drawn" step_drawn before
shot 1-studio

# 1a. A strategy window and an extended chart in it.
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 57600 >/dev/null 2>&1
check "新策略 opens a strategy window" wait_until 100 grep -q "^strategy-window " "$STUDIO_WATCH_FILE"
check "the strategy window is drawn" step_drawn before
"$winmsg" post TivSpotStudioWnd "$wm_command" 306 >/dev/null 2>&1
check "306 adds ChartEx1 to the object tree" wait_until 100 grep -q "^object-added ChartEx1 " "$STUDIO_WATCH_FILE"
read -r _ _ x y < <(grep "^object-added ChartEx1 " "$STUDIO_WATCH_FILE" | tail -1)
screen_keep before
xdotool mousemove "$x" "$y" click 1
check "a click on its entry shows its properties" wait_until 100 grep -q "^properties ChartEx1 " "$STUDIO_WATCH_FILE"
read -r _ _ vx vy bx by < <(grep "^properties ChartEx1 " "$STUDIO_WATCH_FILE" | tail -1)
check "its properties are drawn" step_drawn before
shot 1-chart-properties

# 2. The base symbol from the terminal's symbol dialog.
symbol=au2612
# The row selected first: its button (three dots) shows with the selection. The screen is
# kept with the pointer already moved, so that only the click's change counts.
xdotool mousemove "$vx" "$vy"
screen_keep before
xdotool click 1
check "the selected row is drawn" step_drawn before
screen_keep before
xdotool mousemove "$bx" "$by" click 1
check "the base symbol's button opens the terminal's symbol dialog" wait_until 100 titled "商品选择窗"
check "the dialog is drawn" step_drawn before
screen_keep before
type_keys "$terminal_pid" type --delay 60 "$symbol"
check "the typed symbol is drawn" step_drawn before
type_keys "$terminal_pid" key Return
check "the symbol reaches the chart" wait_until 100 env LC_ALL=C grep -q "^object-symbol ChartEx1 [^|]*|$symbol  *[A-Z][A-Z]*|" "$STUDIO_WATCH_FILE"
check "the dialog has closed" wait_until 100 gone "商品选择窗"

# The keys go to the property grid: its base symbol row clicked (rows from there: 2504,
# 2505, 2503, 2502, 2506, 2507, the system category, its switch).
g() { type_keys "$studio_pid" key --delay 150 "$@"; }
# The studio raised over the terminal's dialogs' owner and drawn there first; the keys after
# the click need no wait (input reaches a window when its program next asks for it, with the
# focus the click left).
focus_grid() {
  local w
  w=$(x_window "$studio_pid")
  [ -n "$w" ] || return 1
  if [ "$(top_window)" = "$w" ]; then
    xdotool mousemove "$vx" "$vy" click 1
    return
  fi
  screen_keep grid
  xdotool windowraise "$w" 2>/dev/null
  xdotool mousemove "$vx" "$vy" click 1
  step_drawn grid
}
# A dialog of the terminal by its title, pictured once drawn (the screen kept as "before"
# ahead of the step that opens it) and taken: the trade settings by the command of its OK
# button (its focus is on another button), the property sheet by Return.
accept_dialog() {  # title, the picture's name, "key" for Return
  wait_until 150 titled "$1" || return 1
  step_drawn before || return 1
  shot "$2"
  if [ "${3:-}" = key ]; then
    type_keys "$terminal_pid" key Return
  else
    "$winmsg" post "*" "$wm_command" 1 0 "$1" >/dev/null 2>&1
  fi
  wait_until 100 gone "$1"
}
# The first strategy and indicator of the demo's formula library, which the selections offer
# first.
strategy=ChannelBreakout
indicator=ATR

# 3. The system: switched on, then its name from the terminal's strategy selection.
check "the studio's grid takes the keys" focus_grid
screen_keep before
g Down Down Down Down Down Down Down Down Return Up Return
check "the system switched on is drawn" step_drawn before
screen_keep before
g Down Return
check "the system name's button opens the terminal's 策略选择" wait_until 150 titled "策略选择"
check "the selection is drawn" step_drawn before
shot 3-strategy-selection
screen_keep before
type_keys "$terminal_pid" key Return
check "the selection closes" wait_until 100 gone "策略选择"
check "its trade settings dialog follows and takes OK" accept_dialog "程序化交易设置 - $strategy" 3-trade-settings
check "the system and its variables reach the chart" wait_until 200 grep -q "^chart-system ChartEx1 " "$STUDIO_WATCH_FILE"
check "named as the strategy chosen" grep -q "^chart-system ChartEx1 $strategy " "$STUDIO_WATCH_FILE"
check "the studio's grid takes the keys" focus_grid
shot studio-chart-system

# 4. The system settings: the chart's system handed over, the trade settings at once.
screen_keep before
g Down Down Down Down Down Down Down Down Down Down
check "the row of the system settings is drawn" step_drawn before
screen_keep before
g Return
check "the system settings' button opens the trade settings dialog" accept_dialog "程序化交易设置 - $strategy" 4-trade-settings
check "the settings come back to the chart" wait_until 200 bash -c '[ "$(grep -c "^chart-system ChartEx1 " "$1")" -ge 2 ]' _ "$STUDIO_WATCH_FILE"
check "for the same system" test "$(grep "^chart-system ChartEx1 " "$STUDIO_WATCH_FILE" | tail -1 | cut -d' ' -f3)" = "$strategy"
check "the exchange file is gone" test ! -e "$folder/demo/PropertMan.dat"

# 5. The first indicator slot (fifth row from the end), then its indicator.
check "the studio's grid takes the keys" focus_grid
screen_keep before
g End Up Up Up Up Return Up Return
check "the indicator slot switched on is drawn" step_drawn before
screen_keep before
g Down Return
check "the indicator name's button opens the terminal's 指标选择" wait_until 150 titled "指标选择"
check "the selection is drawn" step_drawn before
shot 5-indicator-selection
screen_keep before
type_keys "$terminal_pid" key Return
check "the selection closes" wait_until 100 gone "指标选择"
check "its property sheet follows and takes OK" accept_dialog "指标属性 ($indicator)" 5-property-sheet key
check "the indicator and its parameters reach the first slot" wait_until 200 grep -q "^chart-indicator ChartEx1 0 $indicator [1-9]" "$STUDIO_WATCH_FILE"
check "the studio comes in front" raise_studio
shot studio-chart-indicator

# 6. Data2 switched on (twelve rows up from the indicator's name), its symbol from the
#    terminal's symbol dialog.
reference=cu2612
screen_keep before
g Up Up Up Up Up Up Up Up Up Up Up Up Return Up Return
check "Data2 switched on is drawn" step_drawn before
screen_keep before
g Down Return
check "Data2's symbol button opens the terminal's symbol dialog" wait_until 100 titled "商品选择窗"
check "the dialog is drawn" step_drawn before
screen_keep before
type_keys "$terminal_pid" type --delay 60 "$reference"
check "the typed symbol is drawn" step_drawn before
type_keys "$terminal_pid" key Return
check "the reference symbol comes back to the chart (message 2000)" \
  wait_until 100 env LC_ALL=C grep -q "^object-symbol ChartEx1 [^|]*|$reference  *[A-Z][A-Z]*|" "$STUDIO_WATCH_FILE"
check "the studio comes in front" raise_studio
shot studio-chart-reference

# 7. The end of the session.
screen_keep before
"$winmsg" post TivSpotStudioWnd 16 >/dev/null 2>&1  # WM_CLOSE
check "the question is drawn" step_drawn before
check "the unsaved strategy keeps the studio open, asking" kill -0 "$studio_pid"
type_keys "$studio_pid" key n
check "the studio closes" wait_until 100 bash -c '! kill -0 "$1" 2>/dev/null' _ "$studio_pid"
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/shots/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
fi
if [ "$failures" -ne 0 ]; then
  for f in "$folder/run.out" "$folder/demo/logs/launcher.log" "$TERMINAL_WATCH_FILE" "$STUDIO_WATCH_FILE"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f"; }
  done
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
