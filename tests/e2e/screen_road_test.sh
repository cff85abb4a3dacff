#!/usr/bin/env bash
# The road as a trader meets it on screen: Xvfb started here, ./run's script on the SDL
# back end, keys typed with xdotool.
#   1. the sign-in dialog; a wrong password typed: the error box shows, Enter dismisses it
#      and the dialog takes the right password;
#   2. the terminal up, both connections and a quote; the settings dialog opened over it
#      closes on a typed Escape;
#   3. the exchange drops the connections (its control port): the lost-connection dialog,
#      Enter on 重新连接: the terminal ends, the launcher comes back and signs in by
#      itself, a new terminal is up, the servers still running;
#   4. the terminal's exit message ends the session and the script stops the servers.
# A screenshot of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing. No process is left behind.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-screen_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh"
trap end_all EXIT

# ---- The X server -------------------------------------------------------------------------
mkdir -p "$folder/shots"
start_x_server 1280x800

shot() {  # name
  "$xwdpng" "$folder/fb/Xvfb_screen0" "$folder/shots/$1.png" 2>/dev/null
}
dialog_titled() { "$winmsg" find "#32770" 0 "$1" >/dev/null 2>&1; }
window_of() { "$winmsg" find "$1" 0 >/dev/null 2>&1; }
password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")

# ---- The session ----------------------------------------------------------------------------
export TERMINAL_WATCH_FILE="$folder/watch.log"
export TERMINAL_WATCH_INSTRUMENT=SHFE:cu2701
setsid "$root/scripts/demo" --build "$build" --folder "$folder/demo" >"$folder/run.out" 2>&1 </dev/null &
demo=$!
launcher_pid=$("$winmsg" find launcher2010 30000 2>/dev/null)
check "the launcher started" test -n "$launcher_pid"
check "its sign-in dialog is on the X screen" wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$launcher_pid"
check "the sign-in dialog is drawn" screen_drawn 100 "the sign-in dialog" empty
shot 1-signin

# 1. A wrong password, then the right one. The box is titled by the launcher's name.
type_keys "$launcher_pid" type --delay 30 "$user"
type_keys "$launcher_pid" key Tab
type_keys "$launcher_pid" type --delay 30 "not-the-password"
screen_keep signin
type_keys "$launcher_pid" key Return
check "the wrong password's box shows" wait_until 200 titled launcher
check "the box is drawn" screen_drawn 100 "the wrong password's box" signin
shot 2-wrong-password
type_keys "$launcher_pid" key Return
check "Enter dismisses the box" wait_until 100 bash -c '! "$1" find "*" 0 launcher >/dev/null 2>&1' _ "$winmsg"
check "the launcher is still there" kill -0 "$launcher_pid"
shot 3-signin-again
type_keys "$launcher_pid" key ctrl+a BackSpace
# The password reaches xdotool through a pipe (printf is a shell builtin), not its arguments.
printf '%s' "$password" | type_keys "$launcher_pid" type --delay 30 --file -
type_keys "$launcher_pid" key Return

# 2. The terminal.
check "the terminal's log-in completes" wait_until 900 grep -q "^login-complete.* exchange=up.* own-server=up" "$TERMINAL_WATCH_FILE"
check "a quote arrives" wait_until 300 grep -q "^quote " "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal is drawn" screen_drawn 100 "the terminal's window" signin
shot 4-terminal
screen_keep terminal
# The settings dialog opened over the main window takes the keys typed on the screen.
"$winmsg" post terminal2010 1602 >/dev/null 2>&1
check "the settings dialog opens" wait_until 100 titled "界面设置"
check "the settings dialog is drawn" screen_drawn 100 "the settings dialog" terminal
shot 4-settings
type_keys "$terminal_pid" key Escape
check "Escape closes the settings dialog" wait_until 100 bash -c '! "$1" find "*" 0 "$2" >/dev/null 2>&1' _ "$winmsg" "界面设置"

# 3. The exchange drops every connection; the trader reconnects.
screen_keep connected
control=$(sed -n 's/.* control=\([0-9]*\).*/\1/p' "$folder/demo/servers/ctpexchange.ports")
: >"$TERMINAL_WATCH_FILE"
if exec 6<>"/dev/tcp/127.0.0.1/$control"; then
  echo "disconnect all" >&6
  read -r -t 5 answer <&6 || answer=""
  exec 6>&-
fi
check "the exchange dropped the connections (${answer:-no answer})" test "${answer%% *}" = OK
# The dialog (重新连接 its default button, titled by the program) opens over the main window;
# Enter presses it.
check "the lost-connection dialog opens" wait_until 100 dialog_titled TivTrader
check "the lost-connection dialog is drawn" screen_drawn 100 "the lost-connection dialog" connected
shot 5-connection-lost
screen_keep connection-lost
type_keys "$terminal_pid" key Return
check "the lost-connection dialog took Enter: the first terminal ends" \
  wait_until 300 bash -c '[ -n "$1" ] && ! kill -0 "$1" 2>/dev/null' _ "$terminal_pid"
check "the launcher signs in by itself and a new terminal logs in" \
  wait_until 900 grep -q "^login-complete.* exchange=up" "$TERMINAL_WATCH_FILE"
new_terminal=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "a new terminal runs" test -n "$new_terminal" -a "$new_terminal" != "$terminal_pid"
check "the servers are still up" test -n "$(pgrep -f "$folder/demo/hostsim")" -a -n "$(pgrep -f "$folder/demo/ctpexchange")"
check "the new terminal is drawn" screen_drawn 100 "the new terminal's window" connection-lost
shot 6-reconnected

# 4. The end of the session.
"$winmsg" post terminal2010 2074 >/dev/null 2>&1
check "the session ends and the script stops the servers" wait_until 400 bash -c '! kill -0 "$1" 2>/dev/null' _ "$demo"
check "the script reports the end" grep -q "the terminal has ended" "$folder/run.out"
check "no process of the road is left" test -z "$(folder_pids)"
# The password as grep's pattern file, never an argument.
lacks_password() { ! grep -rqF -f <(printf '%s\n' "$password") -- "$@" 2>/dev/null; }
check "the password reached no log" lacks_password "$folder/demo/logs" "$folder/demo/servers/logs"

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
