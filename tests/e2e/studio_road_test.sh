#!/usr/bin/env bash
# The automation studio as a trader reaches it on screen: Xvfb started here, ./run's script
# on the SDL back end.
#   1. signed in, the terminal's menu command 64041 starts the studio: its window of the
#      editor class is on the X screen, its title naming the running terminal;
#   2. the studio asked the terminal for the accounts and got the demo user's list (its
#      watch file's line);
#   2a. File > Open (57601) shows its strategy dialog 打开; Escape closes it;
#   2b. File > New (57600) opens a strategy window with its script editor; a script typed
#       into the editor, its brackets and quotes paired by the editor's keys, marks the
#       strategy modified (the watch file's lines);
#   2c. File > Save (57603) asks for the strategy's name and saves it; further typing marks
#       it modified again; command 411 shows 全文件内查找, whose search lists the editor's
#       line in pane 查找结果1 (the watch file's line); the dialog over the pane is pictured
#       (studio-find) and Escape closes it; the strategy pane lists the saved strategy and
#       its command 205 adds a group (studio-strategies.png);
#   2d. its verification (415) succeeds; a text searched from the search box and the
#       function list dropped down are pictured (studio-editor.png);
#   2e. the object pane's tool bar command 302 adds MarketData1; a click on its tree entry
#       shows its properties, Right opens its members (studio-objects.png); the symbol item's button opens the terminal's symbol dialog
#       商品选择窗, where the demo symbol typed and Return give the object its name, code and
#       short code (the picture studio-properties.png); the dialog opened again and
#       cancelled with Escape sends nothing;
#   2f. "MarketData1." typed at the end of the script lists the members of its class, the
#       mouse on the first entry shows its tip (studio-completion.png), Escape closes it;
#   3. minimised, the studio's X window is unmapped and the terminal shows there; the command
#      again restores the running studio in front, at its place and size: no second studio;
#   4. closing the studio asks about the unsaved strategy; No closes it without saving;
#      the session ends; no process is left.
# A screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool xwininfo setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-studio_road.XXXXXX")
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
# Whether the studio's X window is the top one.
studio_in_front() {
  local w
  w=$(x_window "$studio_pid")
  [ -n "$w" ] && [ "$(top_window)" = "$w" ]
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

# 2. The account list it asked the terminal for.
check "the terminal answered with its account list" wait_until 100 grep -q "^accounts [1-9]" "$STUDIO_WATCH_FILE"
check "the list holds accounts with numbers" grep -Eq "^accounts [1-9][0-9]* [0-9A-Za-z]" "$STUDIO_WATCH_FILE"

# 2a. File > Open: the studio's own dialog of the strategies; Escape closes it.
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 57601 >/dev/null 2>&1
check "打开 opens the strategy dialog" wait_until 100 titled "打开"
check "the dialog is drawn" step_drawn before
shot 2-open-dialog
type_keys "$studio_pid" key Escape
check "Escape closes it" wait_until 100 gone "打开"

# 2b. A new strategy window with its editor; typing marks the strategy modified.
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 57600 >/dev/null 2>&1
check "新策略 opens a strategy window with its editor" wait_until 100 grep -q "^strategy-window " "$STUDIO_WATCH_FILE"
check "the strategy window is drawn" step_drawn before
# The pairs: "(" types "()", a quote two quotes and "{" on a line with text "{}", the caret
# between them.
k() { type_keys "$studio_pid" key --delay 60 "$@"; }
t() { type_keys "$studio_pid" type --delay 40 "$1"; }
screen_keep before
t "function Compute"; k shift+9; t "a, b"; k End; t " "; k shift+bracketleft; k Return Return Up
t "    return a + b;"; k Down End Return Return
t "function Main_OnStart"; k shift+9 End; t " "; k shift+bracketleft; k Return Return Up
t "    Main.MessageLog"; k shift+9 shift+apostrophe; t "started"; k End; t ";"; k Down End Return
check "text typed into the editor marks the strategy modified" wait_until 100 grep -q "^strategy-modified " "$STUDIO_WATCH_FILE"
check "the typed script is drawn" step_drawn before
shot 2b-strategy-window

# 2c. Find in the strategy files: the strategy saved under its own name, then searched.
screen_keep before
# The delivered strategies are there already: the saved one is one more.
strategies=$(find "$folder/demo/Spot" -maxdepth 1 -name '*.qssx' | wc -l)
"$winmsg" post TivSpotStudioWnd "$wm_command" 57603 >/dev/null 2>&1
check "保存 asks for the strategy's name" wait_until 100 titled "保存"
check "its dialog is drawn" step_drawn before
screen_keep before
type_keys "$studio_pid" key Return
check "the strategy is saved in the Spot folder" wait_until 100 bash -c \
  '[ "$(find "$1" -maxdepth 1 -name "*.qssx" | wc -l)" -gt "$2" ]' _ "$folder/demo/Spot" "$strategies"
check "the dialog's close and the saved title are drawn" step_drawn before
edits=$(grep -c "^strategy-modified " "$STUDIO_WATCH_FILE")
type_keys "$studio_pid" type --delay 40 " // findme"
check "typing again marks it modified" wait_until 100 bash -c '[ "$(grep -c "^strategy-modified " "$1")" -gt "$2" ]' _ "$STUDIO_WATCH_FILE" "$edits"
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 411 >/dev/null 2>&1
check "411 shows 全文件内查找" wait_until 100 titled "全文件内查找"
check "the dialog is drawn" step_drawn before
type_keys "$studio_pid" type --delay 40 "FINDME"
screen_keep before
type_keys "$studio_pid" key Return
check "the dialog closes" wait_until 100 gone "全文件内查找"
check "pane 查找结果1 lists the editor's line" wait_until 100 grep -q "^find-results 118 1$" "$STUDIO_WATCH_FILE"
check "the pane is drawn" step_drawn before
shot 2c-find-results
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 411 >/dev/null 2>&1
check "411 again shows the dialog" wait_until 100 titled "全文件内查找"
check "the dialog is drawn" step_drawn before
shot studio-find
type_keys "$studio_pid" key Escape
check "Escape closes it" wait_until 100 gone "全文件内查找"
# The strategy pane lists the saved strategy and tells the terminal; its command 205 adds a
# group.
check "the strategy pane lists the saved strategy" wait_until 100 env LC_ALL=C grep -q "^strategy-notice 5 " "$STUDIO_WATCH_FILE"
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 205 >/dev/null 2>&1
check "205 adds a group to the strategy tree" wait_until 100 env LC_ALL=C grep -q "^strategy-notice 1 " "$STUDIO_WATCH_FILE"
check "the group is drawn" step_drawn before
shot studio-strategies
# 2d. The verification (415) runs the typed script in the engine; the function list and
#     the search box above the editor.
"$winmsg" post TivSpotStudioWnd "$wm_command" 415 >/dev/null 2>&1
check "415 verifies the typed strategy" wait_until 100 env LC_ALL=C grep -Eq "^strategy-verified .* 1$" "$STUDIO_WATCH_FILE"
read -r _ fx fy fw fh sx sy sw sh < <(grep "^strategy-bar " "$STUDIO_WATCH_FILE" | tail -1)
check "the bar's boxes are on the screen" test -n "${sh:-}"
if [ -n "${sh:-}" ]; then
  # Input reaches a window when its program next asks for input, with the focus the click
  # before left: the keys after a click need no wait.
  xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2)) click 1
  t "Compute"; k Return
  # The screen is kept with the pointer already moved: only the click's change counts.
  xdotool mousemove $((fx + fw / 2)) $((fy + fh / 2))
  screen_keep before
  xdotool click 1
  check "the found text and the function list are drawn" step_drawn before
fi
shot studio-editor
k Escape

# 2e. A market-data object and its symbol chosen in the terminal.
symbol=au2612
"$winmsg" post TivSpotStudioWnd "$wm_command" 302 >/dev/null 2>&1
check "302 adds MarketData1 to the object tree" wait_until 100 grep -q "^object-added MarketData1 " "$STUDIO_WATCH_FILE"
read -r _ _ x y < <(grep "^object-added MarketData1 " "$STUDIO_WATCH_FILE" | tail -1)
screen_keep before
xdotool mousemove "$x" "$y" click 1
check "a click on its entry shows its properties" wait_until 100 grep -q "^properties MarketData1 " "$STUDIO_WATCH_FILE"
read -r _ _ vx vy bx by < <(grep "^properties MarketData1 " "$STUDIO_WATCH_FILE" | tail -1)
check "its properties are drawn" step_drawn before
shot 2c-market-data
# Its members: the entry opened with the Right key in the tree, which has the focus.
screen_keep before
type_keys "$studio_pid" key Right
check "its members are drawn" step_drawn before
shot studio-objects
# The symbol row selected, then its button (three dots), which shows with the selection,
# pressed.
xdotool mousemove "$vx" "$vy"
screen_keep before
xdotool click 1
check "the selected symbol row is drawn" step_drawn before
screen_keep before
xdotool mousemove "$bx" "$by" click 1
check "the symbol item's button opens the terminal's symbol dialog" wait_until 100 titled "商品选择窗"
check "the dialog is drawn" step_drawn before
shot 2c-symbol-dialog
screen_keep before
type_keys "$terminal_pid" type --delay 60 "$symbol"
check "the typed symbol is drawn" step_drawn before
type_keys "$terminal_pid" key Return
# (The name is in the system code page: the lines are matched as bytes.)
check "the symbol chosen there reaches the object with its code and exchange" \
  wait_until 100 env LC_ALL=C grep -q "^object-symbol MarketData1 [^|]*|$symbol  *[A-Z][A-Z]*|" "$STUDIO_WATCH_FILE"
check "with a name and a short code" env LC_ALL=C grep -Eq "^object-symbol MarketData1 [^|]+\|$symbol +[A-Z]+\|[^ ]+$" "$STUDIO_WATCH_FILE"
check "the dialog has closed" wait_until 100 gone "商品选择窗"
check "the studio comes back in front by itself" wait_until 100 studio_in_front
check "the studio comes in front" raise_studio
shot studio-properties
screen_keep before
xdotool mousemove "$bx" "$by" click 1
check "the button opens the dialog again" wait_until 100 titled "商品选择窗"
check "the dialog is drawn" step_drawn before
type_keys "$terminal_pid" key Escape
check "Escape closes it" wait_until 100 gone "商品选择窗"

# 2f. Member completion after the market-data object's name, and the tip of an entry; the
#     studio comes in front of the terminal first.
check "the studio comes in front" raise_studio
if [ -n "${sh:-}" ]; then
  xdotool mousemove $((fx + 40)) $((fy + fh + 60)) click 1
fi
k ctrl+End Return
t "MarketData1."
check "the member operator after MarketData1 lists its class's members" \
  wait_until 100 grep -q "^completion-list MarketData " "$STUDIO_WATCH_FILE"
read -r _ _ _ lx ly < <(grep "^completion-list MarketData " "$STUDIO_WATCH_FILE" | tail -1)
if [ -n "${ly:-}" ]; then
  screen_keep before
  xdotool mousemove "$lx" "$ly" mousemove $((lx + 2)) "$ly"
  # The tip opens beside the list, right of the entry.
  check "the entry's tip is drawn" step_drawn before $((lx + 140)) $((ly - 8)) 220 60
fi
shot studio-completion
screen_keep before
k Escape
check "the closed list is drawn" step_drawn before
# A symbol sent on the cancel of the dialog in 2e would have reached the studio by now.
check "a cancelled dialog sends nothing" test "$(grep -c '^object-symbol ' "$STUDIO_WATCH_FILE")" = 1

# 3. Minimised, the studio gives the screen back to the terminal; a second command restores it
#    in front.
studio_x=$(x_window "$studio_pid")
studio_at=$(x_geometry "$studio_pid")
studio_unmapped() { ! xwininfo -id "$studio_x" 2>/dev/null | grep -q "Map State: IsViewable"; }
screen_keep before
"$winmsg" post TivSpotStudioWnd 274 61472 >/dev/null 2>&1  # WM_SYSCOMMAND, SC_MINIMIZE
check "the minimised studio's X window is unmapped" wait_until 100 studio_unmapped
check "the terminal is drawn where the studio was" step_drawn before
check "the terminal's X window is the top one" test "$(top_window)" = "$(x_window "$terminal_pid")"
shot 3-studio-minimised
screen_keep before
"$winmsg" post terminal2010 "$wm_command" 64041 >/dev/null 2>&1
check "the second studio started and brought the first forward" wait_until 200 grep -q "^studio-second-start" "$STUDIO_WATCH_FILE"
check "still one studio" test "$("$winmsg" count TivSpotStudioWnd 2>/dev/null)" = 1
check "the same studio" test "$("$winmsg" find TivSpotStudioWnd 0 2>/dev/null)" = "$studio_pid"
check "the restored studio's X window is the top one" wait_until 100 studio_in_front
check "at its frame's place and size again ($studio_at)" test "$(x_geometry "$studio_pid")" = "$studio_at"
check "the restored studio is drawn" step_drawn before
shot 3-studio-restored

# 4. The end of the session.
screen_keep before
"$winmsg" post TivSpotStudioWnd 16 >/dev/null 2>&1  # WM_CLOSE
check "the question is drawn" step_drawn before
check "the unsaved strategy keeps the studio open, asking" kill -0 "$studio_pid"
shot 4-save-question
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
