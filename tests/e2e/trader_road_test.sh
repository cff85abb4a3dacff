#!/usr/bin/env bash
# The trader's road: one terminal run through scripts/demo (the script ./run uses), from the
# sign-in to the shut-down, the steps the other roads take one by one chained in it:
#   1. the sign-in with the demo account read from a 0600 file (stdin), the update with no
#      changes, the hand-over to the terminal, both connections up, a first quote; the
#      ticker's watch list as the trader left it in its settings (its second cell on ag2702)
#      showing it live;
#   2. the automation screen (6004) opened, its editor button starting the studio, which takes
#      the terminal's accounts and is closed; a strategy written into the strategy list (the
#      automation road's set-up), applied from the screen's tree, its buy filled;
#   3. the condition wizard (6003): a delivered item added, the compound saved, its signal
#      formula compiled and applied on a strategy chart in alert mode, that chart closed; then
#      the strategy chart on the demo instrument with the delivered MACD and the delivered
#      moving-average cross in automatic mode: its entry and exit filled, the report and the
#      monitor read, the lots it still holds closed from the positions list;
#   4. the user screen 7001: its 买入 pressed, confirmed, one insert from before it opened to
#      the fill, no confirmation before the press, the fill on the screen;
#   5. the settings dialog opened, pictured and confirmed;
#   6. the futures quotes (1105) read twice with the market held, at the exchange's price and at
#      the one it is moved to between, and its buy button's order form (7002) filled;
#      the favourites board (1102) live; the watch-list viewer (1101) and its watch list edited
#      in the manager its edit button opens (a group's last item deleted, the group saved, its
#      file rewritten); the option board (5201) live; an order from the order dialog
#      confirmed, sent and filled with its notice, the order log and the ledger's position;
#      two buys resting in the working-order list (2103), one cancelled by a click on its row
#      and F3, the other by its row's menu, nothing left at the exchange; the option position
#      book (5503) opened on cu2702, the month of demo01's options, with its greeks; corn
#      picked in its product list (its main contract, no rows), then copper (cu2702 again,
#      with the options);
#   7. the ledger's books against the exchange's, one insert per order reference, the exit
#      message, the log-out at the exchange, no password in any log, file or command line, no
#      process left; the road's wall time.
# The pictures of each step (the screen and the drivers' windows) go to E2E_SCREENSHOT_DIR, by
# default build/<preset>/screenshots/trader_road.
#   trader_road_test.sh headless BUILD_DIR
#   trader_road_test.sh on-screen BUILD_DIR   the same road on an X server of its own (Xvfb,
#       the SDL back end), typed with xdotool where a trader types: the sign-in dialog; a line
#       at the top of the strategy, opened in the studio, verified (415) and saved before the
#       automation screen applies it; an indicator in the formula editor, compiled (F7) and
#       saved, which the strategy chart takes in place of MACD; the settings dialog's 确认
#       clicked; the X screen pictured at each step; skipped (exit 77) where Xvfb or xdotool
#       is missing
set -uo pipefail

mode=${1:?headless or on-screen}
build=$(cd "${2:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
case "$mode" in
  headless) folder=$(mktemp -d "$build/e2e-trader_road.XXXXXX") ;;
  on-screen)
    for tool in Xvfb xdotool setsid; do command -v "$tool" >/dev/null || cannot_run "$tool is not installed"; done
    folder=$(mktemp -d "$build/e2e-trader_road_on_screen.XXXXXX") ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
failures=0
source "$root/tests/e2e/road_lib.sh"
SECONDS=0
xvfb="" demo=""
if [ "$mode" = on-screen ]; then
  winmsg="$build/testbin/winmsg"
  source "$root/tests/e2e/x_session.sh"
  start_x_server 1280x800
fi

symbol=$(demo_setting instrument)
code=${symbol#*:}
user=$(demo_setting user)
account="$(demo_setting broker)/$user"
name=TraderAuto
signal=TraderCross
indicator=TraderAvg
watch="$folder/logs/watch-utf8.log"
raw="$folder/logs/watch.log"
hostsim="$folder/servers/logs/hostsim.log"
exchange_log="$folder/servers/logs/ctpexchange.log"
received="$folder/receiver.log"
shots="$folder/shots"
steps="$folder/steps"
mkdir -p "$shots" "$steps" "$folder/SysFiles/User"

# The credentials for the launcher, in a file only the user can read, given on stdin.
(umask 077 && printf '%s\n%s\n' "$user" "$password" >"$folder/credentials.secret")

# The trader's settings before the run: orders confirmed; the ticker's second cell changed
# from IF2701 to ag2702; the user screen's script log on. The position book has none: it
# opens on the month of demo01's options, and its products are picked on screen.
printf '[Order Info]\r\nEnterWnd=1\r\n' >"$folder/SysFiles/User/OrderSet.ini"
cp "$build/dist/SysFiles/User/launcher.ini" "$folder/SysFiles/User/launcher.ini"
awk '/^\[/ { s = $0 } s ~ /^\[0_01\]/ && /^INTEREST_Jongmok=/ { print "INTEREST_Jongmok=ag2702\r"; next }
  s ~ /^\[0_01\]/ && /^INTEREST_ExchangeCode=/ { print "INTEREST_ExchangeCode=SHFE\r"; next } { print }' \
  "$build/dist/SysFiles/User/Ticker_Interest.ini" >"$folder/SysFiles/User/Ticker_Interest.ini"
printf '[TEST]\r\nLoggingScript=1\r\n' >"$folder/MakeBrevantoPathglow.ini"

# A picture of the headless screen once what the step did is drawn.
step=0
step_shot() {  # name
  step=$((step + 1))
  if [ "$mode" = on-screen ]; then
    # The step's screens take quotes all over (the boards, the charts, the option board): the X
    # screen never holds still and the step's own line has been waited for; a second lets its
    # last paint reach the X screen.
    sleep 1
    "$build/testbin/xwdpng" "$folder/fb/Xvfb_screen0" "$steps/$(printf '%02d' "$step")-$1.png" 2>/dev/null
  else
    # The headless screen's picture is written once a second: the next one.
    sleep 1
    cp "$folder/logs/screen.png" "$steps/$(printf '%02d' "$step")-$1.png" 2>/dev/null
  fi
}
wait_file() {  # file bound-in-tenths
  local i
  for ((i = 0; i < $2; ++i)); do
    [ -e "$1" ] && return 0
    kill -0 "$demo" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
wait_received() {  # pattern bound-in-tenths
  local i
  for ((i = 0; i < $2; ++i)); do grep -q -- "$1" "$received" 2>/dev/null && return 0; sleep 0.1; done
  echo "the receiver did not get '$1' within $(($2 / 10)) s"
  return 1
}
winmsg() { PLATFORM_DISPLAY=headless XDG_RUNTIME_DIR=$runtime "$build/testbin/winmsg" "$@" 2>/dev/null; }
inserts() { grep -c "order insert: .*answer accepted" "$exchange_log" 2>/dev/null; }

# Once connected the terminal's command tells the road the demo's private window registry,
# starts the user screen's receiver there and holds the terminal until the road's steps are
# done; the settings dialog, the orders' driver and the exit message follow in the script.
printf -v drive '%s\n' \
  "printf '%s\n' \"\$XDG_RUNTIME_DIR\" >$(printf %q "$folder/runtime.dir")" \
  "$(printf %q "$build/testbin/screenreceiver") $(printf %q "$received") 400 </dev/null >/dev/null 2>&1 &" \
  "echo \$! >$(printf %q "$folder/receiver.pid")" \
  "for i in \$(seq 50); do grep -q '^ready$' $(printf %q "$received") 2>/dev/null && break; sleep 0.1; done" \
  "touch $(printf %q "$folder/connected")" \
  "for ((i = 0; i < 3000; ++i)); do [ -e $(printf %q "$folder/steps.done") ] && break; sleep 0.1; done" \
  "true"
printf '%s' "$drive" >"$folder/drive.sh"

# The orders' driver waits (each wait 60 s at most) while the road's steps run, then opens the
# boards, sends the order and opens the position book. The order goes through the quote
# screen's dialog 10 ticks over the price the screen lists, so that it meets the ask of the
# moving market and fills.
waits=6
orders=$(printf 'wait,%.0s' $(seq $waits))"quoteform:$code,open:1102,open:1101,watchedit,open:5201,$code:1:+10"
# Two buys rest 30 ticks under the market in the working-order list (2103): the first is
# cancelled by a click on its row and F3, the second by its row's menu.
orders+=",open:2103,$code:1:-30,cancelkey:$code,$code:1:-30,cancelmenu:$code,open:5503"
orders+=",bookproduct:c_o,bookproduct:cu_o"
cmdline_watch $$ &
watcher=$!
demo_bound=330
clock=20261216213000
export DEMO_ORDERS_SECONDS=200
export TERMINAL_WATCH_AUTOMATION=$name TERMINAL_WATCH_AUTOMATION_GO="$folder/automation.go" \
  TERMINAL_WATCH_AUTOMATION_SHOTS="$shots" TERMINAL_WATCH_AUTOMATION_ACCOUNT=$user TERMINAL_WATCH_AUTOMATION_STUDIO=1
export STUDIO_WATCH_FILE="$folder/studio.log" STUDIO_WATCH_SHOTS="$shots"
export TERMINAL_WATCH_STRATEGY=MACross TERMINAL_WATCH_STRATEGY_MODE=automatic TERMINAL_WATCH_WIZARD=$signal
export TERMINAL_WATCH_FORM_PRESS="7001:Buy:$folder/press.go"
timing() { echo "-- $1 at $SECONDS s"; }
runtime="" launcher_pid="" terminal_pid=""

# ---- 1. Signed in and connected --------------------------------------------------------------
if [ "$mode" = headless ]; then
  run_demo "$folder/run.out" --credentials-stdin --clock "$clock" --order-shots "$shots" --orders "$orders" \
    --settings-screenshot "$steps/settings.png" --on-connected "bash $folder/drive.sh" \
    --open-screen "1101:$steps/watchlist-viewer.png" <"$folder/credentials.secret" &
  demo=$!
  if wait_file "$folder/connected" 1200; then
    runtime=$(cat "$folder/runtime.dir")
    timing "connected"
    step_shot connected
  fi
else
  # ./run's script with the sign-in dialog for a person: what its headless mode exports, the
  # road exports itself; the dialog is typed into as a trader types.
  runtime=$XDG_RUNTIME_DIR
  export TERMINAL_WATCH_FILE=$raw TERMINAL_WATCH_INSTRUMENT=$symbol TERMINAL_WATCH_ORDERS=$orders \
    TERMINAL_WATCH_SHOTS=$shots TERMINAL_CLOCK=$clock
  # The strategy chart takes the indicator typed in the formula editor in place of MACD.
  export TERMINAL_WATCH_STRATEGY_INDICATOR=$indicator
  timeout -k 10 "$demo_bound" "$root/scripts/demo" --build "$build" --folder "$folder" --clock "$clock" \
    >"$folder/run.out" 2>&1 </dev/null &
  demo=$!
  launcher_pid=$(winmsg find launcher2010 30000)
  wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "${launcher_pid:-0}"
  check "the sign-in dialog is drawn" screen_drawn 100 "the sign-in dialog" empty
  step_shot signin
  type_keys "$launcher_pid" type --delay 30 "$user"
  type_keys "$launcher_pid" key Tab
  # The password reaches xdotool through a pipe (printf is a shell builtin), not its arguments.
  printf '%s' "$password" | type_keys "$launcher_pid" type --delay 30 --file -
  type_keys "$launcher_pid" key Return
  if wait_until 900 grep -qs "^login-complete" "$raw"; then
    terminal_pid=$(winmsg find terminal2010 5000)
    wait_until 300 grep -qs "^quote " "$raw"
    PLATFORM_DISPLAY=headless bash "$folder/drive.sh" &
    wait_file "$folder/connected" 100
    timing "connected"
    step_shot connected
  fi
fi

# ---- 2. The automation screen's strategy -----------------------------------------------------
"$build/testbin/automation_setup" "$folder" "$name" "$user" "$symbol" >"$folder/setup.out" 2>&1 &&
  touch "$folder/automation.go"
auto_before=$(ctl "books $account")
# The list's editor button starts the studio, which asks the terminal for the accounts. On
# screen the strategy is opened in it, a line typed at its top, verified (415) and saved; the
# studio is closed and the driver applies the strategy.
studio_pid="" studio_line="written in the studio" verified="" saved_script=""
studio_log="$folder/studio.log"
studio_has() { env LC_ALL=C grep -Eq "$1" "$studio_log" 2>/dev/null; }
edit_in_studio() {
  local verifications
  k() { type_keys "$studio_pid" key --delay 60 "$@"; }
  wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$studio_pid" || return 1
  check "the studio is drawn" screen_drawn 100 "the studio" - || return 1
  screen_keep studio
  winmsg post TivSpotStudioWnd 273 57601  # 打开: the open dialog, its name box focused
  check "the studio's open dialog is drawn" screen_drawn 100 "the studio's open dialog" studio || return 1
  type_keys "$studio_pid" type --delay 40 "$name"
  screen_keep open-dialog
  k Return
  wait_until 100 studio_has "^strategy-window $name " || return 1
  check "the strategy's window is drawn" screen_drawn 100 "the strategy's window in the studio" open-dialog || return 1
  # A new first line; the editor pairs brackets and quotes, End leaves them.
  k ctrl+Home Return Up
  type_keys "$studio_pid" type --delay 40 "Main.MessageLog"
  k shift+9 shift+apostrophe
  type_keys "$studio_pid" type --delay 40 "$studio_line"
  k End
  type_keys "$studio_pid" type --delay 40 ";"
  wait_until 100 studio_has "^strategy-modified " || return 1
  verifications=$(env LC_ALL=C grep -c "^strategy-verified " "$studio_log")
  winmsg post TivSpotStudioWnd 273 415
  wait_until 150 bash -c '[ "$(env LC_ALL=C grep -c "^strategy-verified " "$1")" -gt "$2" ]' _ "$studio_log" "$verifications" &&
    verified=$(env LC_ALL=C grep "^strategy-verified " "$studio_log" | tail -1)
  step_shot studio-verified
  k ctrl+s
  # Saved once the automation base's reader finds the typed line first in the file's script.
  wait_until 100 bash -c 'cd "$1" && "$2" "Spot/$3.qssx" 2>/dev/null | head -1 | grep -qF "$4"' _ \
    "$folder" "$build/testbin/strategyscript" "$name" "Main.MessageLog(\"$studio_line\");"
  saved_script=$(cd "$folder" && "$build/testbin/strategyscript" "Spot/$name.qssx" 2>/dev/null | head -1)
}
if wait_watch "^automation-editor pressed" 1 300; then
  studio_pid=$(winmsg find TivSpotStudioWnd 20000)
  for ((i = 0; i < 200; ++i)); do grep -q "^accounts " "$studio_log" 2>/dev/null && break; sleep 0.1; done
  [ "$mode" = on-screen ] && [ -n "$studio_pid" ] && edit_in_studio
  step_shot studio
  winmsg post TivSpotStudioWnd 16 >/dev/null
  for ((i = 0; i < 100; ++i)); do [ -n "$studio_pid" ] && [ -d "/proc/$studio_pid" ] || break; sleep 0.1; done
fi
touch "$folder/automation.go"
wait_watch "^automation-done" 1 1200 && auto_after=$(ctl "books $account")
timing "automation done"
step_shot automation

# ---- 2b. On screen: an indicator typed in the formula editor, compiled (F7) and saved ----------
editor_pid="" editor_box=""
if [ "$mode" = on-screen ]; then
  screen_keep automation
  winmsg post terminal2010 273 64001  # the terminal's 策略管理者 command
  editor_pid=$(winmsg find FormulaEditorClass_4 20000)
  if [ -n "$editor_pid" ] &&
    wait_until 200 bash -c '[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]' _ "$editor_pid" &&
    check "the formula editor is drawn" screen_drawn 100 "the formula editor" automation; then
    type_keys "$editor_pid" type --delay 20 "Input: Length(10);"
    type_keys "$editor_pid" key Return
    type_keys "$editor_pid" type --delay 20 'Plot1(MA(Close, Length), "Avg");'
    check "the typed formula is drawn" screen_drawn 100 "the typed formula" -
    screen_keep typed
    type_keys "$editor_pid" key F7
    # The editor stands where it first opens on the 1280x800 screen: its list and status line.
    check "the compile's result is drawn" screen_drawn 100 "the compile's result" typed 84 500 790 152
    screen_keep compiled
    type_keys "$editor_pid" key ctrl+s
    # The name dialog of a new formula has the keyboard.
    if wait_until 100 titled "新建公式" && check "the name dialog is drawn" screen_drawn 100 "the name dialog" compiled; then
      xdotool type --delay 20 "$indicator"
      xdotool key Return
    fi
    wait_until 100 grep -qa "$indicator" "$folder/TivLang/Indicators.qfg"
    # A box would come right after the file is listed: nothing shows that none comes.
    sleep 0.5
    titled "公式编辑器" && editor_box=shown  # the box of a save that did not compile
    step_shot formula-saved
    winmsg post FormulaEditorClass_4 16  # WM_CLOSE
    wait_until 100 bash -c '! kill -0 "$1" 2>/dev/null' _ "$editor_pid"
  fi
  timing "formula saved"
fi

# ---- 3. The condition wizard's formula, then the strategy chart: indicator, strategy, fills -----
# The wizard's signal is compiled and applied in alert mode on a chart that is then closed; the
# market is held until the strategy's own chart has loaded and the strategy is applied, so that
# no tick becomes a bar between.
held=$(ctl "market manual")
touch "$shots/strategy-go"
strategy_before="" strategy_after="" resumed=""
wait_watch "^strategy-applied mode=1 " 1 900 && step_shot wizard-signal
wait_watch "^strategy-chart period=" 2 900 && strategy_before=$(ctl "books $account")
wait_watch "^strategy-applied mode=2 " 1 900
resumed=$(ctl "market auto")
wait_watch "^strategy-done" 1 2600 && strategy_after=$(ctl "books $account")
timing "strategy done"
step_shot strategy

# ---- 4. The user screen 7001 ------------------------------------------------------------------
# The inserts are counted from before the screen opens: one it sent by itself would count.
screen_before=$(inserts) screen_after=""
if winmsg post terminal2010 1577 7001 && wait_received "^log live" 200; then
  touch "$folder/press.go"
  wait_received "^log fill" 200 && screen_after=$(inserts)
fi
timing "user screen done"
step_shot userscreen

# ---- 5. The settings dialog, then the orders' driver -------------------------------------------
touch "$folder/steps.done"
settings=""
if [ "$mode" = headless ]; then
  for ((i = 0; i < 300; ++i)); do grep -q '^run: settings:' "$folder/run.out" && settings=confirmed && break; sleep 0.1; done
elif screen_keep before-settings && winmsg post terminal2010 1602 && winmsg find "#32770" 10000 "界面设置" >/dev/null; then
  # Pictured, then its 确认 clicked where the dialog, centred on the 1280x800 screen, has it.
  check "the settings dialog is drawn" screen_drawn 100 "the settings dialog" before-settings
  "$build/testbin/xwdpng" "$folder/fb/Xvfb_screen0" "$steps/settings.png" 2>/dev/null
  xdotool mousemove "${SETTINGS_OK_X:-750}" "${SETTINGS_OK_Y:-638}" click 1
  wait_until 100 test "$(winmsg count "#32770" "界面设置")" = 0 && settings=confirmed
fi
timing "settings applied"
# The futures quotes (1105) read twice with the market held: first at the price the exchange
# is set to, then at the one it is moved to between the readings.
quote0=$(sed -n "s/^quote $code price=\([0-9.]*\).*/\1/p" "$raw" | head -1)
form_held=$(ctl "market manual") form_first=$(ctl "price $code ${quote0:-0}") form_second="" form_resumed=""
# The driver's waits still to come are let go.
for ((i = 0; i < 600; ++i)); do
  waiting=$(grep -c '^orders-waiting' "$raw" 2>/dev/null) resumed_waits=$(grep -c '^orders-resumed' "$raw" 2>/dev/null)
  [ "${resumed_waits:-0}" -ge "$waits" ] && break
  [ "${waiting:-0}" -gt "${resumed_waits:-0}" ] && touch "$shots/go"
  sleep 0.1
done
if wait_watch "^quote-form $code shown=" 1 300; then
  tick=$(sed -n "s/^quote-form $code shown=.* tick=\([0-9.]*\)$/\1/p" "$raw" | head -1)
  form_second=$(ctl "price $code $(awk -v p="${form_first#OK }" -v t="${tick:-0}" 'BEGIN { printf "%.4f", p + 5 * t }')")
  wait_watch "^quote-form $code shown=" 2 300 && step_shot quote-form
fi
form_resumed=$(ctl "market auto")
books="" cancelled=""
wait_watch "^menu 1102 opened" 1 300 && step_shot board
wait_watch "^watchlist \(manager closed\|gave up\)" 1 300 && step_shot watchlist-edited
wait_watch "^menu 5201 opened" 1 300 && step_shot option-board
wait_watch "^notice kind=2099 " 1 400 && step_shot order-filled
wait_watch "^cancel-key $code done" 1 300 && step_shot cancelled-by-key
wait_watch "^cancel-menu $code done" 1 300 && cancelled=$(ctl "books $account") && step_shot cancelled-by-menu
wait_watch "^menu 5503 opened" 1 300
# The exchange's books once the driver wrote the ledger's; the script then opens the watch-list
# viewer again (headless, seconds before its exit message) or the road sends the exit message.
wait_watch "^orders-done" 1 900 && books=$(ctl "books $account")
step_shot order-log-inquiry
timing "orders done"
if [ "$mode" = on-screen ]; then
  # The terminal's exit message, as its menu sends it; ./run's script stops the servers after.
  winmsg post terminal2010 2074
  for ((i = 0; i < 300; ++i)); do [ -n "$terminal_pid" ] && [ -d "/proc/$terminal_pid" ] || break; sleep 0.1; done
fi
wait "$demo"
rc=$?
touch "$folder/cmdline.stop"
wait "$watcher"
receiver=$(cat "$folder/receiver.pid" 2>/dev/null)
[ -z "$receiver" ] || kill -TERM "$receiver" 2>/dev/null
iconv -f GB18030 -t UTF-8 -c "$raw" >"$watch" 2>/dev/null
timing "ended"

# ---- The checks ---------------------------------------------------------------------------------
check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
# 1. Sign-in, update, hand-over, connections, the watch list.
check "the launcher signed in at the update server" has_line "$hostsim" "signed in '$user'"
check "the update had no changes" has_line "$hostsim" "update finished: 0 files"
if [ "$mode" = headless ]; then
  check "the launcher handed over to the terminal" has_line "$folder/run.out" "the terminal has taken over"
else
  check "the sign-in dialog was typed into and the launcher handed over to the terminal" \
    test -n "$launcher_pid" -a -n "$terminal_pid" -a ! -d "/proc/${launcher_pid:-0}"
fi
check "the log-in completed with both connections up" has_line "$watch" "^login-complete.* exchange=up.* own-server=up"
check "a quote of $code reached the receiver" has_line "$watch" "^quote $code price=[0-9]"
check "the edited watch list's cell shows ag2702 from its snapshot" has_line "$watch" "^ticker 0_01 snapshot ag2702 price=[0-9]"
check "and live" has_line "$watch" "^ticker 0_01 realtime ag2702 price=[0-9]"
# 2. The automation screen's strategy.
long() { sed -n "s/.*$code:long:\([0-9]*\).*/\1/p" <<<"$1" | head -1; }
check "the set-up wrote the strategy file" test -s "$folder/Spot/$name.qssx"
check "the automation screen's editor button was pressed" has_line "$watch" "^automation-editor pressed "
check "it started the studio (pid '${studio_pid}')" test -n "$studio_pid"
check "whose account list from the terminal holds $user" \
  has_line "$folder/studio.log" "^accounts [1-9][0-9]* \([^ ]*,\)\?$user\(,\|$\)"
if [ "$mode" = on-screen ]; then
  check "the studio opened $name from its open dialog" has_line "$studio_log" "^strategy-window $name "
  check "the line typed at its top marked it modified" has_line "$studio_log" "^strategy-modified $name"
  check "415 verified it: the engine loaded and started it (${verified:-none})" test "${verified##* }" = 1
  check "its verification ended with 验证完毕." \
    env LC_ALL=C grep -q "^error-logged $name -\?[0-9]* 1 $(printf '%s' "验证完毕" | iconv -f UTF-8 -t GB18030)\.$" "$studio_log"
  check "Ctrl+S saved it: the file's script starts with the typed line (${saved_script:-none})" \
    test "$saved_script" = "Main.MessageLog(\"$studio_line\");"
fi
check "and the studio closed" test -n "$studio_pid" -a ! -d "/proc/${studio_pid:-0}"
check "the automation screen opened from its menu entry" has_line "$watch" "^automation-menu 6004 opened CTivSpotScreen$"
check "its tree listed the strategy" has_line "$watch" "^automation-tree items=[1-9][0-9]* strategy=$name$"
check "the setting dialog took automatic orders and $user" has_line "$watch" "^automation-setting mode=2 accounts=$user$"
check "the strategy was applied and runs" has_line "$watch" "^automation-applied $name mode=2 running=1 rows=1$"
check "its fill came with one lot and a price" has_line "$watch" "^automation-script $name - road fill count=1 price=[1-9]"
[ "$mode" = on-screen ] &&
  check "the line typed in the studio ran in the automation screen" has_line "$watch" "^automation-script $name - $studio_line *$"
check "the order list shows it filled whole (全部成交)" has_line "$watch" "^automation-order \(all\|filled\) row=0 .* status=全部成交 "
check "the exchange's long $code grew by the lot ($(long "${auto_before:-}") to $(long "${auto_after:-}"))" \
  test -n "$(long "${auto_before:-}")" -a "$(long "${auto_after:-}")" = "$(($(long "${auto_before:-}") + 1))"
# 3. The wizard's formula, then the strategy chart.
check "the condition wizard opened as its screen" has_line "$watch" "^wizard-screen opened CConditionbuilderScreen$"
check "its condition list chose the delivered item" has_line "$watch" "^wizard-item chose 均线交叉$"
check "the item was added from its form" has_line "$watch" "^wizard-item added$"
check "the compound was saved and listed as $signal" has_line "$watch" "^wizard-compound listed $signal$"
check "the wizard compiled the signal formula and said it was saved" has_line "$watch" "^wizard-sent box .*已保存"
formula=$(find "$folder" -ipath "*/TivLang/Signals/$signal.*" 2>/dev/null | head -1)
check "the formula's file was written (${formula#$folder/})" test -s "$formula"
check "the strategy chooser chose the compiled $signal" has_line "$watch" "^strategy-chooser 策略选择 chose $signal$"
check "the chart applied it in alert mode" has_line "$watch" "^strategy-applied mode=1 price=8 qty=1 result=1$"
check "and its chart was closed before the strategy's" has_line "$watch" "^wizard-chart closed yes$"
check "the market was held until the apply ('$held') and went on ('$resumed')" test "$held" = OK -a "$resumed" = OK
check "the strategy chart (kind 1) opened on $code for each" \
  test "$(grep -c "^strategy-chart opened [A-Z]*:$code kind=1$" "$watch")" -eq 2
check "hostsim answered its bars" has_line "$hostsim" "TR 1001 result 0"
if [ "$mode" = on-screen ]; then
  check "the formula editor started from its command (pid '${editor_pid}')" test -n "$editor_pid"
  check "the typed indicator was compiled and saved" test -s "$folder/TivLang/Indicators/$indicator.qin"
  check "and listed with the indicators" grep -qa "$indicator" "$folder/TivLang/Indicators.qfg"
  check "no box came up for its save" test -z "$editor_box"
  check "the editor closed" test -n "$editor_pid" -a ! -d "/proc/${editor_pid:-0}"
  check "the indicator chooser applied the typed $indicator to the strategy chart" \
    has_line "$watch" "^strategy-chooser 指标选择 chose $indicator$"
else
  check "the indicator chooser chose the delivered MACD" has_line "$watch" "^strategy-chooser 指标选择 chose MACD$"
fi
check "the strategy chooser chose the delivered MACross" has_line "$watch" "^strategy-chooser 策略选择 chose MACross$"
check "it was applied in automatic mode" has_line "$watch" "^strategy-applied mode=2 price=8 qty=1 result=1$"
filled=$(sed -n 's/^strategy-notice 312[0-9] signal=\([0-9]*\) type=[1-4] status=13 .*/\1/p' "$watch" | awk '!seen[$0]++' | head -2)
check "two of its signals became orders that filled (${filled//$'\n'/ })" test "$(printf '%s\n' $filled | grep -c .)" -eq 2
for seq in $filled; do
  check "signal $seq's order frame was answered 3 (3525)" has_line "$watch" "^strategy-order 3525 signal=$seq answer=3$"
  check "and its order answer (2098) reached the order manager" \
    has_line "$watch" "^strategy-trade 2046 kind=2098 tr=53000 result=0 seq=$seq$"
done
check "the performance report opened with closed trades" has_line "$watch" "^strategy-report trade-list rows=[0-9]* closed=[1-9]"
check "the monitor lists both orders as 全部成交" test "$(grep -c '^strategy-monitor-order .*|全部成交$' "$watch")" -ge 2
check "the driver ended with the strategy's lots closed" has_line "$watch" "^strategy-done$"
check "the account holds after the strategy what it held before it ('$strategy_before', '$strategy_after')" \
  test -n "$strategy_before" -a "$strategy_before" = "$strategy_after"
# 4. The user screen.
order=$(grep '^log ' "$received" 2>/dev/null | sed -n 's/^log \(created\|last\|live\|buy\|order answer\|fill\).*/\1/p' | uniq | paste -sd, -)
check "the user screen's script logged created, the last price, live, the buy, the answer and the fill (got '$order')" \
  test "$order" = "created,last,live,buy,order answer,fill"
check "the watch pressed its buy button" has_line "$watch" "^form-press 7001 Buy$"
check "the press asked the order confirmation, which was accepted" has_line "$watch" "^form-press done$"
check "no confirmation came before the press" lacks_line "$watch" "^form-confirmation before the press"
check "the screen from its opening to its fill made exactly one insert (${screen_before:-?} to ${screen_after:-?})" \
  test -n "$screen_before" -a "${screen_after:-0}" = "$((${screen_before:-0} + 1))"
check "the fill reached the screen: $code, a price, one lot" has_line "$received" "^log fill $code [1-9][0-9.]* 1$"
# 5. The settings.
check "the settings dialog was pictured and confirmed" test "$settings" = confirmed -a -s "$steps/settings.png"
check "its OK wrote the settings" has_line "$folder/SysFiles/User/SetBaseFile.ini" "^nSerVersion=2"
# 6. The futures quotes, the boards, the order and the position book.
readings=$(sed -n "s/^quote-form $code shown=\([0-9.]*\) .*/\1/p" "$watch" | paste -sd' ' -)
same_price() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(a > 0 && d < 1e-6 && d > -1e-6) }'; }
check "the market was held for the futures quotes ('$form_held') and went on ('$form_resumed')" \
  test "$form_held" = OK -a "$form_resumed" = OK
check "1105's row of $code read the exchange's price first (${readings%% *} against '${form_first}')" \
  same_price "${readings%% *}" "${form_first#OK }"
check "and the price it was moved to next (${readings##* } against '${form_second}')" \
  same_price "${readings##* }" "${form_second#OK }"
check "the two readings differ (${readings:-none})" \
  test "$(wc -w <<<"$readings")" -eq 2 -a "${readings%% *}" != "${readings##* }"
check "its buy button opened the order form (7002) on $code" has_line "$watch" "^order-form opened code=$code$"
check "whose order filled" has_line "$watch" "^order-form status=成交 $code "
check "the favourites board opened from its menu entry" has_line "$watch" "^menu 1102 opened "
check "a board row took a real-time quote" has_line "$watch" "^board-quote [^ ]* price=[0-9]"
# The watch list edited in the manager the viewer's edit button opens: its first group's last
# item deleted and the group saved.
group=$(sed -n 's/^watchlist manager group=\(.*\) before=.*/\1/p' "$watch" | head -1)
before=$(sed -n 's/^watchlist manager group=.* before=\(.*\)/\1/p' "$watch" | head -1)
after=$(sed -n 's/^watchlist manager after=\(.*\)/\1/p' "$watch" | head -1)
gone=${before##*,}
# The manager lists a group by its short number and name; its file is named by the name.
group_file=$(sed 's/^[0-9]* //' <<<"$group")
check "the viewer's edit button opened the watch-list manager" has_line "$watch" "^watchlist edit button pressed$"
check "its group '${group:-none}' lost its last item ${gone:-none} (${before:-?} to ${after:-?})" \
  test -n "$gone" -a "$after" = "${before%,*}"
check "the manager was closed" has_line "$watch" "^watchlist manager closed$"
check "the saved group file no longer holds $gone" \
  bash -c 'grep -aq -- "$1" "$2" && ! grep -aq -- "$1" "$3"' _ "${gone:-none}" \
  "$build/dist/Data/InterestGroup/$group_file.gup" "$folder/Data/InterestGroup/$group_file.gup"
check "the option board opened from its menu entry" has_line "$watch" "^menu 5201 opened COptRefExScreen$"
check "it drew its series' first greeks" has_line "$watch" "^option-board series=.* first greeks drawn$"
seq=$(sed -n 's/^order-answer 3 seq=\([0-9]*\).*/\1/p' "$watch" | head -1)
check "the order dialog's order was confirmed and answered 3 with a sequence number ($seq)" \
  test -n "$seq" -a "$(grep -c '^confirmation ' "$watch")" -ge 1
check "its order notice reached the requesting window" has_line "$watch" "^notice kind=2098 .* result=0 seq=${seq:-x}$"
check "and its fill" has_line "$watch" "^notice kind=2099 .* result=0 "
check "the fill's pop-up was shown" has_line "$watch" "^popup kind=3"
check "the order-log window got the order sent" has_line "$watch" "^orderlog 买入 "
check "and its fill" has_line "$watch" "^orderlog \[成交通知\] "
check "the ledger holds the long position of $code" has_line "$watch" "^ledger-book position $code side=2 position=[1-9]"
check "the working-order list opened from its menu entry" has_line "$watch" "^menu 2103 opened "
rested=$(grep -c "^order-answer 3 " "$watch")
check "the two resting buys were sent and answered (${rested} answers of 3 in all)" test "$rested" -ge 3
check "a click on the first's row selected it and F3 cancelled it" \
  bash -c 'grep -q "^cancel-key $1 row=[0-9]* clicked$" "$2" && grep -q "^cancel-key $1 F3$" "$2" &&
    grep -q "^cancel-key $1 done$" "$2"' _ "$code" "$watch"
check "the second's row menu came up on a right click and its 撤单 cancelled it" \
  bash -c 'grep -q "^cancel-menu $1 row=[0-9]* right-clicked$" "$2" && grep -q "^cancel-menu $1 menu entry 2 chosen$" "$2" &&
    grep -q "^cancel-menu $1 done$" "$2"' _ "$code" "$watch"
# The two resting buys are the last inserts; the exchange took one cancel (an order action) of each.
rest_refs=$(sed -n "s/.*order insert: session [0-9-]*, ref \([^,]*\), instrument $code, answer accepted.*/\1/p" "$exchange_log" | tail -2)
cancels=0
for ref in $rest_refs; do
  [ "$(grep -c "order action: .*, ref $ref, instrument $code, answer accepted" "$exchange_log")" -eq 1 ] && cancels=$((cancels + 1))
done
check "the exchange took one cancel of each ($(echo $rest_refs))" test "$cancels" -eq 2
check "nothing rests at the exchange after the cancels ('$cancelled')" has_line <(printf '%s\n' "$cancelled") "^OK resting 0 "
check "the option position book opened on demo01's cu2702 series" \
  has_line "$watch" "^positionbook rows=[1-9][0-9]* underlying=cu2702 "
check "and took its first greeks push" has_line "$watch" "^positionbook first greeks push .*cu2702[CP]"
check "corn picked in the book's list shows its main contract, which demo01 holds nothing of" \
  has_line "$watch" "^positionbook picked=c_o underlying=c2703 rows=0$"
check "copper picked again shows demo01's long calls of cu2702" \
  has_line "$watch" "^positionbook picked=cu_o underlying=cu2702 rows=[1-9].*cu2702C78000:0:2"
check "and its short puts" has_line "$watch" "^positionbook picked=cu_o underlying=cu2702 rows=[1-9].*cu2702P76000:1:3"
# 7. The books, the end, the password, the processes.
check_books "$watch" "$books"
check "one insert per order reference" \
  test -z "$(sed -n 's/.*order insert: session \([0-9-]*\), ref \([^,]*\),.*/\1 \2/p' "$exchange_log" | sort | uniq -d)"
check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
check "the terminal logged out of the exchange on its way out" has_line "$exchange_log" "logged out $account"
# The script's dialog mode tells a person the demo password on its output: read on screen only.
if [ "$mode" = headless ]; then
  check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out" "$received"
else
  check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$received"
fi
# The delivered demo account's file and the road's own secrets are the only files with it.
with_password=$(grep -rlaF -f "$secret" "$folder" 2>/dev/null |
  grep -vxF -e "$folder/demo/demo.ini" -e "$secret" -e "$folder/credentials.secret" -e "$folder/run.out")
check "no other file holds the password${with_password:+ (${with_password//$'\n'/, })}" test -z "$with_password"
read -r scans watched <"$folder/cmdline.scans" 2>/dev/null
check "no command line held the password (${scans:-0} scans)$(sed 's/^/; /' "$folder/cmdline.found" 2>/dev/null | tr -d '\n')" \
  test "${scans:-0}" -ge 5 -a ! -e "$folder/cmdline.found"
check "no process of the road is left" end_leftovers

out=${E2E_SCREENSHOT_DIR:-$build/screenshots/trader_road}
mkdir -p "$out" && rm -f "$out"/*.png && cp "$steps"/*.png "$out"/ 2>/dev/null
for f in "$shots"/*.png; do [ -e "$f" ] && cp "$f" "$out/driver-${f##*/}"; done
echo "pictures: $out"
echo "wall time: $SECONDS s"
if [ "$failures" -ne 0 ]; then
  show_logs
  grep '^automation\|^strategy-\(done\|applied\|chooser\)\|^orders\|^menu\|^positionbook\|^form' "$watch" 2>/dev/null | tail -40
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
rm -rf "$folder"
echo "passed"
