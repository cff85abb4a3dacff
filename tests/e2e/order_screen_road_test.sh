#!/usr/bin/env bash
# The order road on a real X server (1600x900, its own Xvfb), through ./run's script on the
# SDL back end, typed as a person would with xdotool; the terminal's order driver
# (TERMINAL_WATCH_ORDERS) sends the orders through the order dialog and holds still after
# each of its pictures until the road has taken the whole X screen:
#   1. signed in; menu 1102 asked for twice gives one favourites board;
#   2. a buy that fills: the order dialog, its confirmation, the fill pop-up and the notice
#      list, each on the X screen;
#   3. the exchange refuses the next order (its control port): the refusal pop-up and the
#      refused row of the notice list on the X screen; no notice of the watch has a blank
#      transaction code;
#   4. 持仓明细 (2104) and 成交明细 (2102) opened after the orders list the position and
#      the fill (the driver's lines of the open account lists), with the toolbar;
#   5. the terminal's exit message ends the session.
# The X screen of each step is kept in E2E_SCREENSHOT_DIR when it names a folder. Skipped
# (exit 77, see cannot_run.sh) where Xvfb or xdotool is missing. No process is left behind.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
folder=$(mktemp -d "$build/e2e-order_screen_road.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
screencmp="$build/testbin/screencmp"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh"
trap end_all EXIT

mkdir -p "$folder/shots" "$folder/pictures" "$folder/demo/SysFiles/User"
start_x_server 1600x900

# The whole X screen, as a screen file and a PNG.
shot() {  # name
  cp "$folder/fb/Xvfb_screen0" "$folder/shots/$1.xwd" && "$xwdpng" "$folder/shots/$1.xwd" "$folder/shots/$1.png" 2>/dev/null
}
# The share of an area's pixels that differ between two screens, in percent.
changed() {  # before after x y w h
  local cmp n same
  cmp=$("$screencmp" "$folder/shots/$1.xwd" "$folder/shots/$2.xwd" "$folder/shots/$2.xwd" "$3" "$4" "$5" "$6") || return 1
  n=$(sed -n 's/.*\bpixels=\([0-9]*\).*/\1/p' <<<"$cmp") same=$(sed -n 's/.*\bsame=\([0-9]*\).*/\1/p' <<<"$cmp")
  echo $(((n - same) * 100 / n))
}
watch_count() { grep -c -- "$1" "$TERMINAL_WATCH_FILE" 2>/dev/null || echo 0; }
ctl() {  # a command to the exchange's control port; prints its answer
  local port reply=""
  port=$(sed -n 's/.* control=\([0-9]*\).*/\1/p' "$folder/demo/servers/ctpexchange.ports" 2>/dev/null)
  [ -n "$port" ] && exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf '%s\n' "$1" >&3
  IFS= read -r -t 5 reply <&3
  exec 3>&-
  printf '%s' "${reply%$'\r'}"
}

password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
user=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="user" {sub(/^[^=]*=/, ""); print; exit}' "$build/dist/demo/demo.ini")
code=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="instrument" {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
code=${code#*:}

# ---- 1. Signed in; 1102 twice --------------------------------------------------------------
# Orders are confirmed; the first is bought 2 ticks over the quote screen's listed price, which
# meets the ask.
printf '[Order Info]\r\nEnterWnd=1\r\n[Fuopt Info]\r\nMesu Price=6\r\n' >"$folder/demo/SysFiles/User/OrderSet.ini"
export TERMINAL_WATCH_FILE="$folder/watch.log"
export TERMINAL_WATCH_INSTRUMENT=SHFE:$code
export TERMINAL_WATCH_ORDERS="wait,$code:1:+2,wait,$code:1"
export TERMINAL_WATCH_SHOTS="$folder/pictures"
export TERMINAL_WATCH_SCREEN_HOLD=1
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
type_keys "$launcher_pid" key Return
check "the terminal's log-in completes" wait_until 900 grep -qs "^login-complete.* exchange=up.* own-server=up" "$TERMINAL_WATCH_FILE"
check "a quote arrives" wait_until 300 grep -qs "^quote " "$TERMINAL_WATCH_FILE"
terminal_pid=$("$winmsg" find terminal2010 5000 2>/dev/null)
check "the terminal is drawn" screen_drawn 100 "the terminal's window" empty
screen_keep terminal
"$winmsg" post terminal2010 1577 1102 >/dev/null 2>&1
check "the favourites board opens" wait_until 100 titled "自选商品综合界面"
check "the favourites board is drawn" screen_drawn 100 "the favourites board's caption" terminal 40 112 900 10
"$winmsg" post terminal2010 1577 1102 >/dev/null 2>&1
# A second board would open within this time: nothing shows that none opens.
sleep 2
check "1102 asked for again gives one favourites board" test "$("$winmsg" count "*" "自选商品综合界面")" = 1
shot 1-board

# ---- 2. and 3. The orders: each picture of the driver is taken on the X screen --------------
# Every "screenshot NAME" line of the watch: the X screen a moment later, then NAME.taken
# lets the driver go on.
taken=0
# Where the driver's windows stand on the 1600x900 screen (the boards beside them take quotes):
# the dialogs centred, the pop-ups and the notice list at the bottom right, the order log's
# inquiry over the boards, the quote screen the orders go through (its caption) the second of
# the cascade.
window_area() {  # picture name
  case $1 in
    order-dialog | order-confirmation) echo 700 350 200 150 ;;
    quote-screen) echo 60 136 780 12 ;;
    trade-popup* | notice-list) echo 1040 690 560 200 ;;
    orderlog-inquiry) echo 60 135 750 500 ;;
  esac
}
take_pictures() {
  local lines name
  mapfile -t lines < <(sed -n 's/^screenshot \([^ ]*\) .*/\1/p' "$TERMINAL_WATCH_FILE" 2>/dev/null)
  while [ "$taken" -lt "${#lines[@]}" ]; do
    name=${lines[$taken]}
    check "the driver's picture $name is drawn on the X screen" screen_drawn 100 "the driver's picture $name" - $(window_area "$name")
    shot "$name"
    touch "$folder/pictures/$name.taken"
    taken=$((taken + 1))
  done
}
waits=0
for ((i = 0; i < 1800; ++i)); do
  take_pictures
  grep -q '^orders-done' "$TERMINAL_WATCH_FILE" 2>/dev/null && break
  n=$(watch_count '^orders-waiting')
  if [ "$n" -gt "$waits" ]; then
    waits=$n
    check "the screen before order $waits is drawn" screen_drawn 100 "the screen before order $waits" - 700 350 200 150
    # Before the second order: the exchange refuses the next order with its reason.
    [ "$waits" -eq 2 ] && say "exchange: $(ctl "reject-order 1 31 资金不足, 可用资金不足以开仓")"
    shot "before-order-$waits"
    touch "$folder/pictures/go"
  fi
  sleep 0.1
done
check "the orders end" grep -q '^orders-done' "$TERMINAL_WATCH_FILE"
take_pictures
# The ledger's answers name their queries' transaction codes: no notice has four blanks
# (538976288) in its place.
check "no notice of the log-in or the orders has a blank transaction code" \
  bash -c '! grep -q "^notice kind=[0-9]* tr=538976288 " "$1"' _ "$TERMINAL_WATCH_FILE"
check "the ledger's position answers name TR 52001" grep -q '^notice kind=52001 tr=52001 ' "$TERMINAL_WATCH_FILE"
check "the first order filled" grep -q '^notice kind=[0-9]* tr=[0-9]* result=0' "$TERMINAL_WATCH_FILE"
check "the second order was refused" grep -q '^notice kind=[0-9]* tr=[0-9]* result=31 ' "$TERMINAL_WATCH_FILE"
# Each window stands on the X screen where it was not before (its share of changed pixels
# in the middle of the screen, where dialogs open centred).
for name in order-dialog order-confirmation; do
  check "the picture $name was taken on the X screen" test -s "$folder/shots/$name.xwd"
  check "$name is on the X screen" test "$(changed before-order-1 "$name" 700 350 200 150)" -ge 20
done
for name in trade-popup trade-popup-2 notice-list; do
  check "the picture $name was taken on the X screen" test -s "$folder/shots/$name.xwd"
done
check "the refused order's notice list is drawn" screen_drawn 100 "the notice list after the refusal" - $(window_area notice-list)
shot notice-list-refused
screen_keep refused

# ---- 4. The account screens after the orders, with the toolbar ---------------------------------
"$winmsg" post terminal2010 1577 2104 >/dev/null 2>&1
check "持仓明细 opens" wait_until 100 titled "持仓明细"
# Its positions list (52001) holds the bought instrument, its funds list (52000) a row.
check "持仓明细 lists the position of the fill" wait_until 100 grep -qs "^account-list tr=52001 rows=[1-9].*$code|" "$TERMINAL_WATCH_FILE"
check "持仓明细 lists the funds" wait_until 100 grep -qs "^account-list tr=52000 rows=[1-9]" "$TERMINAL_WATCH_FILE"
# The board, the quote screen and the inquiry stand before them in the cascade.
check "持仓明细 is drawn" screen_drawn 100 "持仓明细's caption" refused 110 182 780 12
shot positions
"$winmsg" post terminal2010 1577 2102 >/dev/null 2>&1
check "成交明细 opens" wait_until 100 titled "成交明细"
check "成交明细 lists the fill" wait_until 100 grep -qs "^account-list tr=52003 rows=1 [^|]*|$code|" "$TERMINAL_WATCH_FILE"
check "成交明细 is drawn" screen_drawn 100 "成交明细's caption" "$folder/shots/positions.xwd" 135 206 780 12
shot fills

# ---- 5. The end of the session ----------------------------------------------------------------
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
