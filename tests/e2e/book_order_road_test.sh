#!/usr/bin/env bash
# The order road of the click-order screen, through scripts/demo (the script ./run uses):
#   book_order_road_test.sh headless BUILD_DIR   headless
#   book_order_road_test.sh on_screen BUILD_DIR  drawn on an X server of its own (Xvfb, the SDL
#       back end; display E2E_X_DISPLAY when set), the X screen pictured at each step
# With orders confirmed, the terminal's book driver (TERMINAL_WATCH_BOOK_ORDER) opens 2103
# and 2001 from the menu; once 2001's order book shows five levels a side the market is
# stilled (the exchange's control port); a click on the best ask opens the order dialog
# buying at that price, the price is set 40 ticks under it and confirmed: the order rests,
# shown working in 2001's order list and in 2103, in the order log, and at the exchange (its
# books and its log of inserts). A double click on the row opens the modify dialog on it, the
# price goes 5 ticks lower and is confirmed: the lists and the exchange show the new price.
# F3 on the row cancels it after the confirmation: no working order is left at the exchange.
# Every process started from the test's folder is gone at the end. The folder is removed when
# the road passes and kept (its path printed) when it fails; E2E_SCREENSHOT_DIR, when set,
# gets the pictures.
set -uo pipefail

mode=${1:?headless or on_screen}
build=$(cd "${2:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(mktemp -d "$build/e2e-book_order_$mode.XXXXXX")
winmsg="$build/testbin/winmsg"
xwdpng="$build/testbin/xwdpng"
failures=0
xvfb=""
demo=""

source "$root/tests/e2e/x_session.sh" || exit 1
trap end_all EXIT

demo_setting() {
  awk -F= -v k="$1" '/^\[/{s=$0} s=="[demo]" && $1==k {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
    "$build/dist/demo/demo.ini"
}
ctl() {  # a command to the exchange's control port; prints its answer
  local port reply=""
  port=$(sed -n 's/.* control=\([0-9]*\).*/\1/p' "$folder/servers/ctpexchange.ports" 2>/dev/null)
  [ -n "$port" ] && exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf '%s\n' "$1" >&3
  IFS= read -r -t 5 reply <&3
  exec 3>&-
  printf '%s' "${reply%$'\r'}"
}
watch="$folder/logs/watch.log"
has() { grep -q -- "$1" "$watch" 2>/dev/null; }
# Waits (bounded, in tenths of a second) for a line of the watch; false once the road ended.
wait_watch() {  # pattern bound
  local i
  for ((i = 0; i < $2; ++i)); do
    has "$1" && return 0
    kill -0 "$demo" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# The watch's text of a line (after the prefix), in UTF-8.
orderlog() { iconv -f GB18030 -t UTF-8 -c "$watch" 2>/dev/null | sed -n 's/^orderlog //p' | grep -q -- "$1"; }
confirmation() { iconv -f GB18030 -t UTF-8 -c "$watch" 2>/dev/null | sed -n 's/^confirmation //p' | sed -n "$1p"; }
watch_value() { iconv -f GB18030 -t UTF-8 -c "$watch" 2>/dev/null | sed -n "s/^$1//p" | tail -1; }
exchange_log="$folder/servers/logs/ctpexchange.log"
inserts() { grep 'order insert: .*answer accepted' "$exchange_log" 2>/dev/null; }
actions() { grep 'order action: .*answer accepted' "$exchange_log" 2>/dev/null; }
xshot() {  # name: the X screen (on screen only)
  [ -n "$xvfb" ] || return 0
  sleep 1
  "$xwdpng" "$folder/fb/Xvfb_screen0" "$folder/shots/screen-$1.png" 2>/dev/null
}
# On a screen the clicks and keys are xdotool's, at the places the driver writes: waits for
# the Nth target line of the name and acts there until the watch has COUNT lines of what it
# brings. A click that brought nothing within 3 s is made again, as a person would (at most
# twice more), and said.
act() {  # name n result-pattern count xdotool-arguments-after-the-move...
  local name=$1 n=$2 result=$3 count=$4 line x y try
  shift 4
  count_of() { grep -c -- "$result" "$watch" 2>/dev/null; }
  wait_until 200 bash -c '[ "$(grep -c "^book-road target $1" "$2")" -ge "$3" ]' _ "$name" "$watch" "$n" || return 1
  line=$(grep "^book-road target $name" "$watch" | sed -n "${n}p")
  x=$(sed -n 's/.* x=\([0-9-]*\).*/\1/p' <<<"$line") y=$(sed -n 's/.* y=\([0-9-]*\).*/\1/p' <<<"$line")
  for ((try = 0; try < 3; ++try)); do
    if [ "$try" -gt 0 ]; then
      say "note: xdotool's $name brought nothing within 3 s; again (the X screen: screen-lost-$name-$n-$try.png)"
      xshot "lost-$name-$n-$try"
    fi
    if [ -n "$x" ]; then xdotool mousemove_relative -- 40 40 sleep 0.2 mousemove "$x" "$y" sleep 0.3 "$@"; else xdotool "$@"; fi
    wait_until 30 bash -c '[ "$(grep -c -- "$1" "$2")" -ge "$3" ]' _ "$result" "$watch" "$count" && return 0
  done
  return 1
}
is_png() { test "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a; }

code=$(demo_setting instrument)
code=${code#*:}
account="$(demo_setting broker)/$(demo_setting user)"
password=$(demo_setting password)
mkdir -p "$folder/SysFiles/User" "$folder/shots"
# Every order is confirmed; the settings fix a quantity of 2 lots.
printf '[Order Info]\r\nEnterWnd=1\r\n[Fuopt Info]\r\nPriceVol Set=1\r\nVol Value=2\r\n' \
  >"$folder/SysFiles/User/OrderSet.ini"
export TERMINAL_WATCH_BOOK_ORDER="$code:40:5"
# The demo stays connected until the road is over (at most 90 s).
printf -v hold 'for i in $(seq 900); do [ -e %q ] && break; sleep 0.1; done; true' "$folder/road.end"
args=(--build "$build" --folder "$folder" --headless --order-shots "$folder/shots" --on-connected "$hold")
if [ "$mode" = on_screen ]; then
  start_x_server 1280x800
  args+=(--on-screen)
  export TERMINAL_WATCH_SCREEN_HOLD=1
fi
setsid timeout -k 10 200 "$root/scripts/demo" "${args[@]}" </dev/null >"$folder/run.out" 2>&1 &
demo=$!

# ---- The book: five levels a side; the market stilled ------------------------------------
check "2001 and 2103 opened from the menu" wait_watch "^menu 2001 opened CFOTotalHogaClick, 2103 opened" 900
check "$code was chosen by a click on its row in 2001's list" wait_watch "^symbol-row clicked $code$" 300
check "2001's order book shows five levels a side" wait_watch "^book-road waiting book" 300
still=$(ctl "market manual")
check "the market stood still (got '$still')" test "$still" = OK
touch "$folder/shots/book.go"
check "the book is read" wait_watch "^book $code ask5=" 50
xshot book
book=$(watch_value "book $code ")
ask=$(sed -n 's/.*ask1=\([0-9.]*\)x.*/\1/p' <<<"$book")
check "the book's prices fall level by level, each with a volume (got '$book')" awk -v b="$book" 'BEGIN {
  n = split(b, f, " "); prev = ""; ok = n == 10
  for (i = 1; i <= n; ++i) {
    split(f[i], kv, "="); split(kv[2], pv, "x")
    if (pv[1] <= 0 || pv[2] <= 0) ok = 0
    if (prev != "" && !(pv[1] < prev)) ok = 0
    prev = pv[1]
  }
  exit ok ? 0 : 1 }'

# ---- A click on the best ask; the order rests 40 ticks under it --------------------------
[ -z "$xvfb" ] || check "on the screen, xdotool clicks the best ask" act ask1 1 "^order-dialog mode=0" 1 click 1
check "the click took the best ask" wait_watch "^book-click ask1 price=$ask$" 50
check "the order dialog opened buying $code at the clicked price, 2 lots" \
  wait_watch "^order-dialog mode=0 code=$code price=$ask qty=2$" 200
check "the order was confirmed" wait_watch "^confirmation " 200
check "by the buy's confirmation" test "$(confirmation 1)" = 买入确认
check "both order lists show it working" wait_watch "^book-road waiting rested" 300
rest=$(sed -n 's/^dialog price set //p' "$watch" | sed -n 1p)
check "at the price set under the market ($rest)" has "^rested 2001=$rest 2103=$rest$"
books=$(ctl "books $account")
check "the exchange holds one working order (got '$books')" test "${books%% positions*}" = "OK resting 1"
check "its insert at that price reached the exchange once" \
  test "$(inserts | grep -c "instrument $code, answer accepted, price $rest$")" -eq 1
user=$(demo_setting user)
check "the order log has the buy at that price" orderlog "^买入 <$user> 商品:$code 数量:2 价格:$rest "
check "and its answer" orderlog "^订单号 : *[0-9]* 商品代码 : $code "
xshot rested
touch "$folder/shots/rested.go"

# ---- The row's menu, the double click, the modify ----------------------------------------
[ -z "$xvfb" ] || check "on the screen, xdotool right-clicks the row" act row 1 "^row-menu shown" 1 click 3
check "the right click on 2001's row opened its menu" wait_watch "^row-menu shown" 100
if [ -n "$xvfb" ]; then
  wait_watch "^book-road waiting menu" 100
  xshot menu
  # The driver ends the menu once it is pictured.
  touch "$folder/shots/menu.go"
  wait_watch "^book-road target row" 100
  sleep 1
  check "on the screen, xdotool double-clicks the row" act row 2 "^modify-dialog mode=" 1 click --repeat 2 --delay 80 1
fi
check "the double click opened the modify dialog on the order" \
  wait_watch "^modify-dialog mode=4 code=$code price=$rest qty=2$" 200
if [ -n "$xvfb" ]; then
  wait_watch "^book-road waiting modify-dialog" 100
  xshot modify-dialog
  touch "$folder/shots/modify-dialog.go"
fi
check "both order lists show the new price" wait_watch "^book-road waiting modified" 300
modified=$(sed -n 's/^dialog price set //p' "$watch" | sed -n 2p)
check "5 ticks lower ($modified)" has "^modified 2001=$modified 2103=$modified$"
books=$(ctl "books $account")
check "the exchange still holds one working order (got '$books')" test "${books%% positions*}" = "OK resting 1"
first=$(inserts | sed -n 's/.*, ref \([^,]*\), instrument .*/\1/p' | sed -n 1p)
check "the first order was taken off at the exchange" \
  test "$(actions | grep -c ", ref $first, instrument $code,")" -eq 1
check "and the order at the new price put in its place" \
  test "$(inserts | grep -c "instrument $code, answer accepted, price $modified$")" -eq 1
check "after the modify's confirmation" test "$(confirmation 2)" = 修改确认
check "the order log has the modify and the new order" bash -c "$(declare -f orderlog); watch=\$1; \
  orderlog \"^修改 <\$2> 商品:\$3 数量:2 价格:\$4\" && orderlog \"^买入 <\$2> 商品:\$3 数量:2 价格:\$4 \"" \
  _ "$watch" "$user" "$code" "$modified"
xshot modified
touch "$folder/shots/modified.go"

# ---- F3 cancels it -------------------------------------------------------------------------
[ -z "$xvfb" ] || check "on the screen, xdotool clicks the row" act row 3 "^book-road target F3" 1 click 1
[ -z "$xvfb" ] || check "on the screen, xdotool presses F3" act F3 1 "^confirmation " 3 key F3
check "F3 cancelled the order in both lists" wait_watch "^cancelled 2001=none 2103=none$" 300
check "after the cancel's confirmation" test "$(confirmation 3)" = 取消确认
books=$(ctl "books $account")
check "no working order is left at the exchange (got '$books')" test "${books%% positions*}" = "OK resting 0"
second=$(inserts | sed -n 's/.*, ref \([^,]*\), instrument .*/\1/p' | sed -n 2p)
check "the exchange took the cancel of the modified order" \
  test -n "$second" -a "$(actions | grep -c ", ref $second, instrument $code,")" -eq 1
check "and nothing else: two inserts, two actions" test "$(inserts | wc -l)-$(actions | wc -l)" = 2-2
check "the order log has the cancel" orderlog "^取消 <$user> 商品:$code 数量:2 价格:$modified"
check "the road ended without a failure" wait_watch "^book-road done" 100
check "and wrote none" test -z "$(grep '^book-road failed' "$watch")"
check "the order log's file holds the day's lines" has "^orderlog-file "
xshot cancelled
touch "$folder/road.end"

wait "$demo"
rc=$?
check "the demo ended with code 0 (got $rc)" test "$rc" -eq 0
check "the terminal ended on its exit message" grep -q "the terminal has ended" "$folder/run.out"
for shot in order-book order-dialog order-list-menu modify-dialog; do
  check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
done
# The password as grep's pattern file, never an argument.
lacks_password() { ! grep -rqF -f <(printf '%s\n' "$password") -- "$@" 2>/dev/null; }
check "no log holds the password" lacks_password "$folder/logs" "$folder/servers/logs" "$folder/run.out"
demo=""
check "no process of the road is left" test -z "$(folder_pids)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/shots/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
fi
if [ "$failures" -ne 0 ]; then
  for f in "$folder/run.out" "$watch" "$exchange_log"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f" | iconv -f GB18030 -t UTF-8 -c; }
  done
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
