#!/usr/bin/env bash
# The automation studio's road as a trader takes it on screen: Xvfb started here, ./run's
# script on the SDL back end.
#   1. signed in as demo01, the automation screen opened from its menu entry (6004) by the
#      terminal's watch; the studio started from its strategy list's editor button; a second
#      start (64041) brings the same studio forward; its title names the terminal; the account list the terminal answered (2001)
#      holds demo01's accounts;
#   2. Ctrl+N opens a strategy window; a script typed whose third line does not compile;
#      the verification (415) lists the strategy and line 3 in the error log (the studio's
#      picture studio-road-error.png); a double click on the error puts the caret on line 3;
#   3. the line corrected, 415 again: "验证完毕." in the error log, the top level's line in
#      the output pane (studio-road-verified.png);
#   4. Ctrl+S and a name typed into the save dialog: the strategy file, read back by the
#      automation base's reader, holds the typed script, and the terminal's automation
#      screen, told by the studio (2002), lists the strategy in its tree;
#   5. the studio closed and started again from 64041: the strategy reopens in its tab;
#   6. the session ends; no process is left.
# The studio's watch (STUDIO_WATCH_FILE, STUDIO_WATCH_SHOTS) writes one line per step and the
# two pictures; the pictures and a screenshot of each step are kept in E2E_SCREENSHOT_DIR when
# it names a folder. Skipped (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid iconv; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-studio_verify_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
strategyscript="$build/testbin/strategyscript"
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
has() { env LC_ALL=C grep -Eq "$1" "$STUDIO_WATCH_FILE"; }
password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")
wm_command=273
name=RoadStrategy

# ---- 1. Signed in, the automation screen open, the studio started -----------------------------
export TERMINAL_WATCH_FILE="$folder/watch.log"
# The watch opens the automation screen, waits for "go" in its pictures' folder and opens it
# again, listing its strategy tree each time.
export TERMINAL_WATCH_ORDERS="open:6004,wait,open:6004"
export TERMINAL_WATCH_SHOTS="$folder/terminal-shots"
mkdir -p "$TERMINAL_WATCH_SHOTS"
export STUDIO_WATCH_FILE="$folder/studio.log"
export STUDIO_WATCH_SHOTS="$folder/shots"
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
check "the automation screen opened from its menu entry 6004" \
  wait_until 300 grep -q "^menu 6004 opened CTivSpotScreen$" "$TERMINAL_WATCH_FILE"
check "the terminal and its automation screen are drawn" step_drawn signin
shot 1-automation-screen

# The strategy list's editor button, pressed with the mouse.
check "the strategy list shows its editor button" wait_until 300 grep -q "^spot-editor-button " "$TERMINAL_WATCH_FILE"
read -r bx by < <(sed -n 's/^spot-editor-button \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' "$TERMINAL_WATCH_FILE" | tail -1)
press_editor() { xdotool mousemove --sync "$bx" "$by" click 1 >/dev/null 2>&1; }
screen_keep before
press_editor
studio_pid=$("$winmsg" find TivSpotStudioWnd 20000 2>/dev/null)
check "the editor button starts the studio" test -n "$studio_pid"
check "its window is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$studio_pid"
"$winmsg" post terminal2010 "$wm_command" 64041 >/dev/null 2>&1
check "the second studio started and brought the first forward" wait_until 200 grep -q "^studio-second-start" "$STUDIO_WATCH_FILE"
check "a second start brings the same studio forward" test "$("$winmsg" count TivSpotStudioWnd 2>/dev/null)" = 1
check "the same studio" test "$("$winmsg" find TivSpotStudioWnd 0 2>/dev/null)" = "$studio_pid"
check "its title names the terminal" wait_until 100 titled "TivSpot Studio - TivTrader"
check "its account list (2001) holds demo01" wait_until 100 has "^accounts [1-9][0-9]* ([^ ]*,)?demo01(,|$)"
check "the studio's window is drawn" step_drawn before
shot 1-studio

# ---- 2. A script with an error on its third line ---------------------------------------------
k() { type_keys "$studio_pid" key --delay 60 "$@"; }
t() { type_keys "$studio_pid" type --delay 40 "$1"; }
screen_keep before
k ctrl+n
check "Ctrl+N opens a strategy window" wait_until 100 has "^strategy-window "
check "the strategy window is drawn" step_drawn before
# The editor pairs brackets and quotes: the caret stays between them until End or Right.
t "var total = 1 + 2;"; k Return
t "Main.MessageLog"; k shift+9 shift+apostrophe; t "sum "; k Right; t " + total"; k End; t ";"; k Return
t "var = ;"
check "the typing marks the strategy modified" wait_until 100 has "^strategy-modified "
"$winmsg" post TivSpotStudioWnd "$wm_command" 415 >/dev/null 2>&1
check "415 lists the strategy and line 3 in the error log" wait_until 100 has "^error-logged [^ ]+ 3 2 "
# The strategy's name as the studio writes it (in the system code page, matched as bytes).
title=$(env LC_ALL=C grep -E "^error-logged [^ ]+ 3 2 " "$STUDIO_WATCH_FILE" | tail -1 | cut -d' ' -f2)
check "the studio pictured the error (studio-road-error.png)" wait_until 100 test -s "$folder/shots/studio-road-error.png"
read -r _ _ _ ex ey < <(env LC_ALL=C grep "^error-row $title 3 " "$STUDIO_WATCH_FILE" | tail -1)
check "the error's row is on the screen" test -n "${ey:-}"
shot 2-error
screen_keep before
if [ -n "${ey:-}" ]; then
  xdotool mousemove "$ex" "$ey" click --repeat 2 --delay 80 1
fi
check "a double click on it puts the caret on line 3" wait_until 100 has "^error-followed $title 3$"
check "the caret on its line is drawn" step_drawn before

# ---- 3. Corrected and verified ---------------------------------------------------------------
k End shift+Home
t "total = total * 2;"
verifications=$(env LC_ALL=C grep -c "^strategy-verified " "$STUDIO_WATCH_FILE")
"$winmsg" post TivSpotStudioWnd "$wm_command" 415 >/dev/null 2>&1
check "415 runs the corrected strategy" wait_until 100 bash -c \
  '[ "$(env LC_ALL=C grep -c "^strategy-verified " "$1")" -gt "$2" ]' _ "$STUDIO_WATCH_FILE" "$verifications"
check "the engine loaded and started it" bash -c 'env LC_ALL=C grep "^strategy-verified " "$1" | tail -1 | grep -q " 1$"' _ "$STUDIO_WATCH_FILE"
verified=$(printf '%s' "验证完毕" | iconv -f UTF-8 -t GB18030)
check "验证完毕. in the error log" wait_until 100 has "^error-logged $title -?[0-9]+ 1 $verified\.$"
check "the top level's line in the output pane" has "^output $title sum 3 ?$"
check "the studio pictured it (studio-road-verified.png)" wait_until 100 test -s "$folder/shots/studio-road-verified.png"
screen_keep before
"$winmsg" post TivSpotStudioWnd "$wm_command" 116 >/dev/null 2>&1
check "the output pane is drawn" step_drawn before
shot 3-output

# ---- 4. Saved under a typed name and read back -----------------------------------------------
screen_keep before
k ctrl+s
check "Ctrl+S asks for the name" wait_until 100 titled "保存"
check "its dialog is drawn" step_drawn before
k End shift+Home BackSpace
t "$name"
k Return
file="$folder/demo/Spot/$name.qssx"
check "the strategy file is in Spot" wait_until 100 test -s "$file"
expected=$'var total = 1 + 2;\nMain.MessageLog("sum " + total);\ntotal = total * 2;'
# The reader runs in the program folder, whose settings give the files' key.
(cd "$folder/demo" && "$strategyscript" "$file" >"$folder/script.txt" 2>&1)
check "read back by the automation base, it holds the typed script" \
  bash -c '[ "$(tr -d "\r" <"$1")" = "$2" ]' _ "$folder/script.txt" "$expected"
# The studio told the terminal (2002), whose automation screen lists the strategy now.
touch "$TERMINAL_WATCH_SHOTS/go"
check "the automation screen's strategy list shows $name" \
  wait_until 200 bash -c 'grep "^spot-list " "$1" | tail -n +2 | grep -q "\(^spot-list \|,\|/\)$2\(,\|$\)"' _ "$TERMINAL_WATCH_FILE" "$name"

# ---- 5. Closed and started again: the strategy reopens ---------------------------------------
"$winmsg" post TivSpotStudioWnd 16 >/dev/null 2>&1  # WM_CLOSE
check "the studio closes" wait_until 100 bash -c '! kill -0 "$1" 2>/dev/null' _ "$studio_pid"
windows=$(grep -c "^strategy-window " "$STUDIO_WATCH_FILE")
screen_keep before
"$winmsg" post terminal2010 "$wm_command" 64041 >/dev/null 2>&1
studio_pid=$("$winmsg" find TivSpotStudioWnd 20000 2>/dev/null)
check "64041 starts the studio again" test -n "$studio_pid"
check "the strategy reopens in its tab" wait_until 150 bash -c \
  '[ "$(grep -c "^strategy-window " "$1")" -gt "$2" ] && grep "^strategy-window " "$1" | tail -1 | grep -q "^strategy-window $3 "' \
  _ "$STUDIO_WATCH_FILE" "$windows" "$name"
check "the studio with the strategy is drawn" step_drawn before
shot 5-reopened
"$winmsg" post TivSpotStudioWnd 16 >/dev/null 2>&1
check "the studio closes again" wait_until 100 bash -c '! kill -0 "$1" 2>/dev/null' _ "$studio_pid"

# ---- 6. The end of the session ---------------------------------------------------------------
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/shots/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
fi
if [ "$failures" -ne 0 ]; then
  for f in "$folder/run.out" "$TERMINAL_WATCH_FILE" "$STUDIO_WATCH_FILE" "$folder/script.txt"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f"; }
  done
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
