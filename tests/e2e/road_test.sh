#!/usr/bin/env bash
# The whole road headless, through scripts/demo (the script ./run uses), in a demo folder
# of its own:
#   road_test.sh signin_road BUILD_DIR     sign-in with the demo account, an update with
#       no changes, the terminal started and handed over, both connections up, a quote of
#       the watched instrument at a receiver, a screenshot, the settings dialog opened,
#       pictured and confirmed with its files written, every code the screens registered
#       (main months and continuous codes among them) taking live updates in the 20 s after
#       the log-in, their counts printed, a clean shut-down
#   road_test.sh wrong_password BUILD_DIR  the same road refused: the launcher's message,
#       no terminal started
#   road_test.sh refusals BUILD_DIR        starts that cannot go on end at once with their
#       reason: an empty password, a language library that is not there, a display that
#       names no X server
#   road_test.sh status_reasons BUILD_DIR  sign-ins that fail with a status-line text end
#       at once printing it: an update server nobody listens on, an update file that cannot
#       be written
#   road_test.sh chinese_folder BUILD_DIR  the road in a demo folder with a Chinese name
#   road_test.sh boards_road BUILD_DIR     after the log-in, the favourites board (1102, 2 by 2
#       panes by the folder's splitter settings) and the watch-list viewer (1101) open with
#       their answers from hostsim and the exchange's real-time quotes, a picture of each
#   road_test.sh overview_road BUILD_DIR   after the log-in, the check-information screen
#       (4700: the exchanges' periods and the continuous futures) and the option total
#       screen (1103) open, a picture of each
#   road_test.sh overview_chart_road BUILD_DIR  after the log-in, the option chain (5202)
#       chooses a call and the option total screen (1103) opens on it, its chart tab showing
#       the option's bars from hostsim; a picture of it
#   road_test.sh userscreen_road BUILD_DIR  after the log-in, the demo user screen (7001, an
#       XML screen of map/Builder) opens with the script log and the TR monitor at a
#       receiver: its script sets cu2701, TR 1130 answers its quote, the real-time quotes keep
#       it live and it sends nothing by itself; its 买入 pressed buys one lot through the
#       order data of kind 3 after the order confirmation, the exchange takes the one insert
#       and the fill reaches the screen; a picture of it; no password in any log
#   road_test.sh userscreen_on_screen BUILD_DIR  the same road drawn on an X server of its own
#       (Xvfb, the SDL back end; display E2E_X_DISPLAY when set), the X screen pictured
#   road_test.sh screens_road BUILD_DIR   the delivered screens from the menu: the futures
#       quote form (1105) shows the exchange's last price twice 10 s apart and its buy button
#       opens the order form (7002), whose script shows the fill; the futures
#       quote screen (2001) follows two ticks in its list and summary; a double click on the
#       listed price and its buy button each open the order dialog, a limit buy is
#       confirmed, sent and filled; the fills (2102) and positions (2104) list them; the
#       greeks board (1104) opened with no link shows the default option, the option chain
#       (5202) chooses a call, the board shows it, the option overview (1103) opens on it
#       with its panel's board on it too and its time and daily pages filled; the order-log
#       inquiry (6320) shows the orders; no error box, no password in any log
#   road_test.sh options_road BUILD_DIR   the option information charts (5401 to 5407: call/put
#       ratio, rise/fall rate, open interest, historical volatility, implied volatility,
#       greeks, price composition), the option reference board's six tabs (5101 to 5106,
#       each drawing its series' pushes), the option board (5201, its series live from the greeks
#       service), the option strategy-analysis (5501) and synthetic-profit
#       (5502) screens and the option rank table and graph (5301, 5302) of the menu (期权) open
#       as their screens; a picture of each, and of the terminal with each chart opened again;
#       hostsim answers the charts' quote, daily-history and bar requests (TR 1110, 1140, 1123)
#       and refuses none; then the
#       strategy analysis opened again gets three legs as a trader adds them (its add button
#       添加品种 and a click on the symbol dialog's chain: a straddle and the call a strike
#       up), their quotes come, the expiration chart under the grid draws their curves (read
#       from its chart control: the expiry's with a rise and a fall, the theoretical); its property
#       dialog opens from the chart's button and closes by Cancel, the curves staying; then
#       the strategy form's outlook radios choose the delivered long straddle, the underlying's
#       price comes (TR 1110), Apply puts the at-the-money call and put in the leg grid in the
#       straddle's place and the chart draws them, the valuation tab takes them; a click on the
#       form's template tab 用户策略 opens the user page, whose manager button opens the
#       strategy manager, which closes by Cancel; a click on 基本策略 shows the basic page's
#       templates again; pictures of the dialogs, the screen and the form's pages; no error
#       box, no password in any log
#   road_test.sh options_on_screen BUILD_DIR  on an X server of its own (Xvfb, the SDL back
#       end; display E2E_X_DISPLAY when set): the option rank table (5301) opened by clicks on the
#       menu bar (期权, 期权排名分析, 排名表) and its calls' 现价 heading clicked twice, the X
#       screen pictured after each; the watch reports the table sorted ascending on that column;
#       then 历史波动率 (5404) from the menu bar, drawn and pictured, 认购认沽比率 (5401) with a
#       put clicked into its chart and 期权涨跌率 (5402) with its base changed by the keyboard,
#       each pictured; hostsim's answers show each step's requests; last 综合行情表 (5101, 期权,
#       期权参考) pictured and its Call行情表 tab clicked, pictured again
#   road_test.sh option_board_on_screen BUILD_DIR  on an X server of its own: the option board opened by
#       clicks on the menu bar (期权, 期权行情板), its column dialog by its button (a column
#       moved, Enter), its right-button menu's sell order dialog (keys, Escape); pictures
#   road_test.sh autopanel_road BUILD_DIR the automation screen of the menu (6004, 程序化交易 →
#       自动交易) opens docked with its frame, play window and order list; a second 6004 brings
#       the same screen forward; a strategy of its list double-clicked, its setting dialog's
#       OK pressed, runs in the play window and its Grid object's pop-up window shows what the
#       script wrote; a picture of it
#   road_test.sh automation_road BUILD_DIR  a JavaScript strategy written with the engine's
#       writers into the strategy list, applied from the automation screen's tree by a double
#       click, its setting dialog answered with automatic orders and the demo account: its
#       quote, its buy at the upper limit filled by the exchange, its fill and its position
#   road_test.sh wizard_road BUILD_DIR    the condition wizard of the menu (6003, 程序化交易 →
#       条件生成器) opens as its screen with the wizard in it; a picture of it; then the
#       strategy driver chooses a delivered item in its condition list, adds it from its form,
#       types the strategy's name, saves the compound (listed), sends the signal formula with
#       the name in the file-name dialog (written and compiled into the signals' list) and
#       applies it on the strategy chart (6001) through the strategy chooser and the trade
#       settings in alert mode; pictures; no error box, no password in any log
#   road_test.sh chart_road BUILD_DIR     the strategy chart of the menu (6001) opens as the
#       real-time kind, the watch hands it the demo instrument as an opener does, hostsim
#       answers its bars (TR 1001), the chart shows them and takes a live update; its canvas is
#       tagged by its tag button and the watch connects to the tag through the main frame, as a
#       strategy's Chart object does; its price tag and the
#       last bar's close (read through the chart's read interface) are the exchange's last
#       price within a tick, at once and after 20 s; a picture of it;
#       all of it twice, with the servers' clocks before the day session and inside it
#   road_test.sh strategy_road BUILD_DIR  the watch's strategy driver on the exchange's night
#       session: the strategy chart (6001) given the demo instrument in its toolbar's code box,
#       with hostsim's bars, turned to one-tick bars from its toolbar's tick box, the delivered
#       MACD applied from the chart toolbar's indicator button (指标选择), the delivered
#       MACross from its strategy button through the chooser (策略选择) and the trade settings,
#       each step by the trader's clicks and keys (inputs 1 and 2, one lot,
#       automatic orders with price kind 8, the limit price, confirmed), its first two
#       signals raised (10001, 10002), sent (3525 answered 3), answered (2098, 53000) and
#       filled (2099) at the order manager with status 13; inserts at the exchange, one per
#       order reference; data/RSList.rpt with the filled records, the account enciphered and
#       no password; the performance report opened from the toolbar's button shows the
#       summary its trade list sums to; the chart closed by its close box and the lots the
#       strategy still holds closed from the positions list (2104), so that the account ends
#       as it began;
#       the monitor screen lists the signals and orders as filled; pictures of the chart, the
#       report and the monitor's tabs; no password in any log
#   road_test.sh strategy_alert_road BUILD_DIR  the same in alert mode: the alert window
#       appears for each signal (a picture), the driver presses its order button, the order
#       fills and the window closes
#   road_test.sh strategy_minute_road BUILD_DIR  the watch's strategy driver timed on a 1-minute
#       chart: the strategy chart (6001) on the demo instrument turned to 1-minute bars from its
#       toolbar and tagged, the delivered MACross with inputs 2 and 3 in automatic orders at the
#       trade settings' delivered price kinds, the exchange's market moved up and down at each new
#       bar; three whole minutes of the exchange's clock after the first live bar: the chart gains
#       one bar a minute (the bars' times, through the chart's read interface), the strategy raises
#       no bar's signal twice, the exchange takes one insert per ordered signal at the chart's
#       current price of the signal, never a limit price; a picture of the chart
#   road_test.sh strategy_optimise_road BUILD_DIR  the simulation chart of the menu (6012) on
#       the demo instrument with bars from hostsim's simulation port, the delivered MACross
#       applied from its strategy chooser with both inputs given ranges in the trade settings,
#       the optimiser's progress window, the optimisation report its end opens, its result
#       grid sorted by net profit from its heading; the grid's rows and its best row checked
#       against the run's result file
#   road_test.sh strategy_exchange_killed BUILD_DIR  the strategy road (automatic orders)
#       with the exchange's answer to the entry's order held back and the exchange killed
#       before it came, then started again from its books: the strategy's next exit is
#       raised and filled after the restart, and the run ends flat: the driver closes what
#       the strategy still holds, and the exchange's position is what it was before
#   road_test.sh strategy_exchange_frozen BUILD_DIR  the same with the exchange frozen as the
#       entry is raised (its order reaching it or not, no answer coming) and then killed
#   road_test.sh positionbook_road BUILD_DIR the option position book of the menu (5503, 期权 →
#       期权持仓簿) opens docked with its main window on cu2702: its grid lists demo01's
#       copper positions (the future and two options of the series, and cu2701), the first
#       greeks push reaches the options; a picture of it after that push
#   road_test.sh screens_on_screen BUILD_DIR  the same road drawn on an X server of its own
#       (Xvfb, the SDL back end), the quote screen opened by clicks on the menu bar, and the
#       option position book (期权, 期权持仓簿) too, the X screen pictured once its first
#       greeks push is in
#   road_test.sh secrets_in_memory BUILD_DIR  once connected, the terminal's memory (what a
#       core file of it would carry) holds the password at most once; no command line of the
#       road or of what it starts holds the password at any time (watched every 0.2 s)
#   road_test.sh order_road BUILD_DIR     with orders confirmed, a buy starting at the best
#       ask and the price band on, the terminal's watch buys one SHFE lot through the order
#       dialog and accepts the confirmation: the answer and its sequence number, the order
#       and fill notices at the requesting window, the ledger's change notices followed by
#       its refresh and funds queries, the order-log lines and file, a pop-up,
#       one insert at the exchange, the server copies in hostsim and the inquiry screen; a
#       second order beyond the band is refused by the check and never reaches the exchange;
#       with the trading front down (the exchange's control port) an order typed meanwhile is
#       refused as not connected and never sent, the administrator cancels a resting order,
#       the front comes back; the lost-connection dialog's OK restarts the launcher, which
#       signs in again; the restarted terminal sends nothing again, its order query shows
#       the cancel once, its books match the exchange's, and the re-login monitor opens
#   road_test.sh data_link_road BUILD_DIR  hostsim killed while the strategy chart (6001), the
#       favourites board (1102), the click order (2001), the option chain (5202), the quote
#       form (1105) and the tickers take quotes, then started again on its ports: the loss is
#       told at once (the link's state, one pop-up naming the server), the terminal connects
#       and logs in again by itself within its back-off, the ticker and the board ask hostsim
#       for their quotes again, the chart for its bars, the tick lists for their first pages,
#       the summaries for their quotes and the quote form its automatic request; the ticker,
#       board and chart take quotes after it, and an order placed then fills
#   road_test.sh data_link_lost_road BUILD_DIR  hostsim killed and not started again: told
#       the same way, the attempts end at their bound with the link still shown down and
#       the give-up told, an order dialog opened then starts at the last price and its
#       order goes out, and the terminal ends cleanly
#   road_test.sh unknown_order_after_restart BUILD_DIR  killed_before_answer with the terminal
#       restarted through the launcher while the exchange is down: the new terminal reads
#       the unknown order from SysFiles\User\UnknownOrders.dat and settles it
#   road_test.sh unknown_order_on_screen BUILD_DIR  killed_before_answer drawn on an X server
#       of its own (Xvfb, the SDL back end; display E2E_X_DISPLAY when set), with pictures
#       of the screen while the order's state is unknown and once it is settled
# Every process started from the test's folder is gone at the end, whatever failed. The
# folder is removed when the case passes and kept (its path printed) when it fails.
set -uo pipefail

road=${1:?road}
build=$(cd "${2:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/cannot_run.sh"
if [ "$road" = chinese_folder ]; then
  folder=$(mktemp -d "$build/e2e-演示目录.XXXXXX")
else
  folder=$(mktemp -d "$build/e2e-$road.XXXXXX")
fi
failures=0

source "$root/tests/e2e/road_lib.sh"

# The waits of an on-screen road's driver (a script the demo runs once connected), written to
# $folder/waits.sh for it to source: each is bounded and, when it runs out, writes what it
# waited for to $folder/waits.failed and ends the driver, which fails the road. The waits on
# the X screen are x_session.sh's (settled, drawn, screen_keep).
write_waits() {
  cat >"$folder/waits.sh" <<WAITS
root="$root" build="$build" folder="$folder" x_screen=1280x800 failures=0
xwdpng="$build/testbin/xwdpng"
watch_log="$folder/logs/watch.log"
hostsim_log="$folder/servers/logs/hostsim.log"
mkdir -p "$folder/looks"
source "$root/tests/e2e/x_session.sh"
missed() {  # what, seconds
  echo "the driver waited \$2 s for \$1 (\$(date +%T))" | tee -a "$folder/waits.failed" >&2
  exit 1
}
# A picture of the X screen as it is now.
picture() { "\$xwdpng" "$folder/fb/Xvfb_screen0" "$folder/\$1.png"; }
# Until the watch writes a line (a grep pattern); prints its first such line.
watch_line() {  # pattern seconds
  local end=\$((SECONDS + \$2))
  while [ \$SECONDS -lt \$end ]; do
    grep -aq -- "\$1" "\$watch_log" 2>/dev/null && { grep -a -m1 -- "\$1" "\$watch_log"; return 0; }
    sleep 0.1
  done
  missed "the watch's line '\$1'" "\$2"
}
# hostsim's answers of result 0 to a TR so far.
answers() { grep -c "TR \$1 result 0" "\$hostsim_log" 2>/dev/null; }
# Until hostsim has answered the TR more than the times given.
answered() {  # tr times seconds
  local end=\$((SECONDS + \$3))
  while [ \$SECONDS -lt \$end ]; do
    [ "\$(answers "\$1")" -gt "\$2" ] && return 0
    sleep 0.1
  done
  missed "hostsim's answer to TR \$1 (more than \$2)" "\$3"
}
# Until the terminal's X window is on the screen.
terminal_shown() {  # pid
  timeout 30 xdotool search --sync --onlyvisible --pid "\$1" >/dev/null 2>&1 || missed "the terminal's X window" 30
}
WAITS
}

case "$road" in
  signin_road)
    TERMINAL_WATCH_UPDATE_SECONDS=20 run_demo "$folder/run.out" --screenshot "$folder/terminal.png" \
      --settings-screenshot "$folder/settings.png" </dev/null
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    hostsim="$folder/servers/logs/hostsim.log"
    check "the launcher signed in at the update server" has_line "$hostsim" "signed in 'demo01'"
    check "the update had no changes" has_line "$hostsim" "update finished: 0 files"
    check "the demo user's level copies its order log to the data server" has_line "$folder/servers/users.ini" "^level=UYYY$"
    check "the launcher handed over to the terminal" has_line "$folder/run.out" "the terminal has taken over"
    watch="$folder/logs/watch.log"
    check "the log-in completed with the exchange connection up" has_line "$watch" "^login-complete.* exchange=up"
    check "the log-in completed with the own-server connection up" has_line "$watch" "^login-complete.* own-server=up"
    # hostsim's own market-data connection comes first; the terminal makes one of each.
    exchange_log="$folder/servers/logs/ctpexchange.log"
    check "the exchange accepted the trader and market-data log-ins" \
      test "$(grep -c 'trader#[0-9]* connected from' "$exchange_log" 2>/dev/null)" -ge 1 \
        -a "$(grep -c 'md#[0-9]* connected from' "$exchange_log" 2>/dev/null)" -ge 2
    check "the instrument was subscribed" has_line "$watch" "^subscribe SHFE:cu2701 ok"
    check "a quote of it reached the receiver with a price" has_line "$watch" "^quote cu2701 price=[0-9][0-9.]*$"
    check "hostsim answered the ticker's quote request" has_line "$hostsim" "TR 1110 result 0"
    check "hostsim answered the ticker's exchange list" has_line "$hostsim" "TR 1111 result 0"
    for cell in 0_00 0_01 0_02; do
      check "ticker cell $cell showed a snapshot price" has_line "$watch" "^ticker $cell snapshot [^ ]* price=[0-9]"
      check "ticker cell $cell showed a real-time price" has_line "$watch" "^ticker $cell realtime [^ ]* price=[0-9]"
    done
    echo "live updates per registered code in the 20 s after the log-in:"
    grep '^updates' "$watch" 2>/dev/null | sed 's/^/  /'
    check "the update count covered the screens' codes" has_line "$watch" "^updates-done codes=[1-9]"
    check "no registered code stayed without live updates" has_line "$watch" "^updates-done .* without-updates=0$"
    for code in cu2702 ag2702 cu00 ag00; do
      check "$code is registered and took live updates" has_line "$watch" "^updates SHFE:$code count=[1-9]"
    done
    check "the screenshot of the terminal is a PNG" is_png "$folder/terminal.png"
    check "the screenshot of the settings dialog is a PNG" is_png "$folder/settings.png"
    user="$folder/SysFiles/User"
    for f in SetBaseFile.ini SetBackFile.ini SetScreenFile.ini SetInfo.ini AccelFile.ini SetMainTB.ini \
             SetupScreenMode.ini SetupSpot.ini Toolbar.ini Ticker_Base.ini Ticker_Interest.ini Usermenulist.ini; do
      check "the settings' OK wrote $f" test -s "$user/$f"
    done
    check "SetBaseFile.ini holds nSerVersion 2" has_line "$user/SetBaseFile.ini" "^nSerVersion=2"
    check "SetupScreenMode.ini holds nSerVersion 2" has_line "$user/SetupScreenMode.ini" "^nSerVersion=2"
    check "no temporary file is left in SysFiles/User" \
      test -z "$(find "$user" -maxdepth 1 -name '.*.tmp' -print -quit 2>/dev/null)"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    check "the terminal logged out of the exchange on its way out" \
      has_line "$folder/servers/logs/ctpexchange.log" "logged out 9999/demo01"
    check "the password reached no log" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the committed user list keeps its own hash" \
      bash -c '! cmp -s <(grep "^password=" "$1") <(grep "^password=" "$2")' _ \
      "$root/install/demo/hostsim/users.ini" "$folder/servers/users.ini"
    ;;
  wrong_password)
    run_demo "$folder/signin.out" --signin-screenshot "$folder/signin.png" </dev/null
    check "the sign-in dialog's screenshot is a PNG" is_png "$folder/signin.png"
    check "the sign-in dialog was left without a sign-in" lacks_line "$folder/servers/logs/hostsim.log" "sign-in"
    printf 'demo01\nnot-the-password\n' | run_demo "$folder/run.out" --credentials-stdin
    rc=$?
    check "the road ends with code 1 (got $rc)" test "$rc" -eq 1
    check "the launcher's message is shown" has_line "$folder/run.out" "^launcher: "
    check "the sign-in failure is reported" has_line "$folder/run.out" "the sign-in failed"
    check "the update server refused the sign-in" has_line "$folder/servers/logs/hostsim.log" "sign-in of 'demo01' refused"
    check "no terminal started" test ! -e "$folder/logs/watch.log"
    check "the exchange saw no log-in of the terminal" lacks_line "$folder/servers/logs/ctpexchange.log" "trader#[0-9]* connected from"
    check "the exchange saw no log-in of the user" lacks_line "$folder/servers/logs/ctpexchange.log" "demo01"
    ;;
  refusals)
    printf 'demo01\n\n' | run_demo "$folder/empty.out" --credentials-stdin
    rc=$?
    check "an empty password ends the sign-in with code 1 (got $rc)" test "$rc" -eq 1
    check "with the dialog's own refusal" has_line "$folder/empty.out" "^launcher: 请输入用户密码."
    check "and no sign-in reached the server" lacks_line "$folder/servers/logs/hostsim.log" "sign-in"
    mkdir -p "$folder/SysFiles/User"
    printf '[CUSTOM]\r\nLANGUAGE=KLINGON\r\n' >"$folder/SysFiles/User/launcher.ini"
    run_demo "$folder/language.out" </dev/null
    rc=$?
    check "a missing language library ends the start (got $rc)" test "$rc" -eq 1
    check "naming the library" has_line "$folder/language.out" "launchresjap.dll"
    rm -f "$folder/SysFiles/User/launcher.ini"
    n=90
    while [ -e "/tmp/.X11-unix/X$n" ] && [ $n -lt 99 ]; do n=$((n + 1)); done
    DISPLAY=":$n" timeout -k 10 60 "$root/scripts/demo" --build "$build" --folder "$folder" >"$folder/display.out" 2>&1 </dev/null
    rc=$?
    check "a display with no X server ends the start at once (got $rc)" test "$rc" -eq 1
    check "saying so" has_line "$folder/display.out" "no window can open on the display"
    ;;
  status_reasons)
    # The launcher takes hostlistVIP.cfg before the demo's hostlist.cfg: its one server
    # is a loopback port that refuses connections.
    closed=""
    for p in $(shuf -i 20000-60000 -n 20); do
      if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then closed=$p; break; fi
    done
    site=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="site" {sub(/^[^=]*=/, ""); print; exit}' \
      "$build/dist/demo/demo.ini")
    printf '[%s]\r\nTivCnt=1\r\nTiv000=127.0.0.1|%s|%s|plain|\r\n' "$site" "$closed" "$closed" \
      >"$folder/hostlistVIP.cfg"
    run_demo "$folder/unreachable.out" </dev/null
    rc=$?
    check "an unreachable update server ends the sign-in with code 1 (got $rc)" test "$rc" -eq 1
    check "printing the status line's text" has_line "$folder/unreachable.out" "^launcher: 不能连接服务器."
    check "and no sign-in reached the demo's server" lacks_line "$folder/servers/logs/hostsim.log" "sign-in"
    rm -f "$folder/hostlistVIP.cfg"
    # An update file into a folder whose name a plain file holds: the folder cannot be made.
    mkdir -p "$folder/servers/update/blocked"
    echo "an update" >"$folder/servers/update/blocked/note.txt"
    echo "not a folder" >"$folder/blocked"
    run_demo "$folder/file.out" </dev/null
    rc=$?
    check "an update file that cannot be written ends the sign-in with code 1 (got $rc)" test "$rc" -eq 1
    check "printing the status line's text naming the file" has_line "$folder/file.out" \
      "^launcher: 不能新建FILE夹. (note.txt"
    check "and no terminal started" test ! -e "$folder/logs/watch.log"
    ;;
  chinese_folder)
    run_demo "$folder/run.out" </dev/null
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    watch="$folder/logs/watch.log"
    check "the log-in completed with both connections up" has_line "$watch" "^login-complete.* exchange=up.* own-server=up"
    check "a quote reached the receiver" has_line "$watch" "^quote cu2701 price="
    ;;
  boards_road)
    mkdir -p "$folder/Data"
    printf '[INTEREST_TOTAL]\r\nROW=2\r\nCOL=2\r\n[INTEREST_VIEWER]\r\nROW=1\r\nCOL=3\r\n' \
      >"$folder/Data/SplitterBasic.cfg"
    run_demo "$folder/run.out" --open-screen "1102:$folder/board-total-favourites.png" \
      --open-screen "1101:$folder/board-watchlist-viewer.png" </dev/null
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    hostsim="$folder/servers/logs/hostsim.log"
    # The ticker asks for one exchange list; the board for the exchange of each of its panes.
    check "hostsim answered the board's exchange lists" \
      test "$(grep -c 'TR 1111 result 0' "$hostsim" 2>/dev/null)" -ge 5
    check "hostsim answered the boards' quote requests" \
      test "$(grep -c 'TR 1110 result 0' "$hostsim" 2>/dev/null)" -ge 3
    check "hostsim refused none of the boards' requests" lacks_line "$hostsim" "TR 111[01] result [1-9]"
    check "a board row took a real-time quote" has_line "$folder/logs/watch.log" "^board-quote [^ ]* price=[0-9]"
    check "the picture of the favourites board is a PNG" is_png "$folder/board-total-favourites.png"
    check "the picture of the watch-list viewer is a PNG" is_png "$folder/board-watchlist-viewer.png"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  overview_road)
    run_demo "$folder/run.out" --open-screen "4700:$folder/board-check-info.png" \
      --open-screen "1103:$folder/board-option-total.png" </dev/null
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    watch="$folder/logs/watch.log"
    check "the check-information screen listed the six demo exchanges" \
      test "$(grep -c '^check-info exchange ' "$watch" 2>/dev/null)" -eq 6
    check "SHFE shows its night, morning and afternoon periods" has_line "$watch" \
      "^check-info exchange SHFE 21:00:000000 [0-9:]* 09:00:000000 [0-9:]* [0-9:]* 15:00:000000$"
    check "the check-information screen listed the continuous futures" has_line "$watch" "^check-info continuous [1-9]"
    check "the option total screen opened on its chart tab, of six tabs" has_line "$watch" "^option-total opened tab 4 tabs 6$"
    check "the picture of the check-information screen is a PNG" is_png "$folder/board-check-info.png"
    check "the picture of the option total screen is a PNG" is_png "$folder/board-option-total.png"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  overview_chart_road)
    mkdir -p "$folder/shots"
    printf -v start 'touch %q' "$folder/shots/go"
    run_demo "$folder/run.out" --clock 20261216145600 --orders "wait,open:5202,chain" --order-shots "$folder/shots" \
      --on-connected "$start" \
      --open-screen "1103:$folder/board-option-total-chart.png" </dev/null
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    watch="$folder/logs/watch.log"
    option=$(sed -n 's/^chain-choice \([^ ]*\)$/\1/p' "$watch" | head -1)
    check "the chain chose a call (got '${option}')" test -n "$option"
    check "the option total screen opened on its chart tab" has_line "$watch" "^option-total opened tab 4 tabs 6$"
    check "it opened on the chain's option" has_line "$watch" "^option-total code $option$"
    check "its chart took the option's bars" has_line "$watch" "^option-total chart data [0-9] 0 code $option$"
    check "hostsim answered the chart's bar requests" has_line "$folder/servers/logs/hostsim.log" "TR 1001 result 0,"
    check "hostsim refused no bar request" lacks_line "$folder/servers/logs/hostsim.log" "TR 1001 result [1-9]"
    check "the picture of the option total screen is a PNG" is_png "$folder/board-option-total-chart.png"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  order_road)
    # Orders are confirmed, a buy starts at the best ask, and the erroneous-order check
    # refuses prices more than 5 ticks from the current price.
    mkdir -p "$folder/SysFiles/User"
    printf '[Order Info]\r\nEnterWnd=1\r\n[Fuopt Info]\r\nMesu Price=6\r\nFuture Limit Price=1\r\nFUture Limit Price Value=5\r\n' \
      >"$folder/SysFiles/User/OrderSet.ini"
    code=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="instrument" {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
      "$build/dist/demo/demo.ini")
    code=${code#*:}
    # Once the market stands still, each through the quote screen's dialog at the price it
    # lists: a buy 2 ticks over it that meets the ask and fills, one beyond the band, one 5
    # ticks lower that rests; then, with the trading front taken down on the exchange's control port,
    # one typed meanwhile; the administrator cancels the resting order, the front comes
    # back, and the lost-connection dialog is answered OK, which restarts the terminal
    # through the launcher.
    # Two sign-ins and two terminals.
    demo_bound=200
    run_demo "$folder/run.out" --clock 20261216100000 --order-shots "$folder" --order-log-copy \
      --orders "wait,$code:1:+2,$code:1:+20,$code:1:-5,wait,$code:1,wait,reconnect" </dev/null &
    demo=$!
    account="$(demo_setting broker)/$(demo_setting user)"
    down="" cancelled="" up="" still="" books=""
    # The market stands still once the first quote is in, so that the first order's start
    # price is the exchange's best ask and the order resting 5 ticks below it stays unfilled.
    wait_watch "^quote " 1 900 && still=$(ctl "market manual")
    wait_watch "^orders-waiting" 1 900 && sleep 1
    touch "$folder/go"
    # The front goes down once the ledger has followed the fill with its refresh and funds
    # queries (each some seconds after the change).
    wait_watch "^orders-waiting" 2 900 && wait_watch "^ledger-funds sent" 1 150
    sleep 1
    down=$(ctl "front trader down")
    wait_watch "^connection exchange=lost" 1 150
    touch "$folder/go"
    if wait_watch "^orders-waiting" 3 600; then
      cancelled=$(ctl "cancel-all $account")
      up=$(ctl "front trader up")
      # Nothing trades from here on (the market stands still, no order is sent again).
      books=$(ctl "books $account")
    fi
    touch "$folder/go"
    wait "$demo"
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    # The watch file is in the system code page.
    watch="$folder/logs/watch-utf8.log"
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    exchange_log="$folder/servers/logs/ctpexchange.log"
    hostsim="$folder/servers/logs/hostsim.log"
    check "the orders ran to their end" has_line "$watch" "^orders-done"
    seq=$(sed -n 's/^order-answer 3 seq=\([0-9]*\).*/\1/p' "$watch" | head -1)
    check "3525 answered 3 with a sequence number for the first order" test -n "$seq"
    check "the dialog showed a start price" has_line "$watch" "^dialog price=[0-9]"
    check "the quantity was typed with synthetic keys" has_line "$watch" "^quantity typed 1$"
    check "the confirmation was shown and accepted" has_line "$watch" "^confirmation "
    check "the order notice reached the requesting window" has_line "$watch" "^notice kind=2098 .* result=0 seq=$seq$"
    check "the fill reached the requesting window" has_line "$watch" "^notice kind=2099 .* result=0 "
    check "the order-log window got the order sent" has_line "$watch" "^orderlog 买入 "
    check "the order-log window got the answer" has_line "$watch" "^orderlog 订单号 "
    check "the order-log window got the fill" has_line "$watch" "^orderlog \[成交通知\] "
    check "the order-log file reads back the order, its answer and its fill" \
      test "$(grep -c '^orderlog-file ' "$watch" 2>/dev/null)" -ge 4
    check "a pop-up was shown" has_line "$watch" "^popup kind=3"
    # The window that asked for the account's positions and orders hears of the changes:
    # the unfilled row added, then gone with the position row added by the fill.
    added=$(grep -n '^ledger-change unfilled-added:' "$watch" | head -1 | cut -d: -f1)
    gone=$(grep -n "^ledger-change .*unfilled-gone:.* position-added:$code" "$watch" | head -1 | cut -d: -f1)
    check "the ledger told of the unfilled row added" test -n "$added"
    check "and then of it gone with the position row added" test -n "$gone" -a "${gone:-0}" -gt "${added:-0}"
    # The ledger follows a change with a refresh of the positions and a funds query.
    refresh=$(grep -n '^ledger-refresh sent tr=52001$' "$watch" | head -1 | cut -d: -f1)
    funds=$(grep -n '^ledger-funds sent tr=52001$' "$watch" | head -1 | cut -d: -f1)
    check "the ledger refreshed the positions after the change" test -n "$refresh" -a "${refresh:-0}" -gt "${added:-0}"
    check "and queried the funds" test -n "$funds" -a "${funds:-0}" -gt "${added:-0}"
    # The second order lies beyond the band: refused by the check, never at the exchange.
    # The refusal goes to the quote screen that opened the dialog; the trader sees its pop-up.
    check "the order beyond the band was refused by the check, as its pop-up shows" \
      has_line "$watch" "^order-refusal shown \[订单接收错误\] 因触到防止错误下单的设置条件"
    check "and was not sent" test "$(grep -c '^order-answer none' "$watch" 2>/dev/null)" -eq 1
    check "the market stood still (got '$still')" test "$still" = OK
    check "the trading front went down (got '$down')" test "$down" = OK
    check "the terminal saw its trading connection lost" has_line "$watch" "^connection exchange=lost"
    check "the order typed meanwhile was refused with the not-connected text" \
      has_line "$watch" "^orderlog 未连接交易系统服务器"
    check "at the requesting window as well" has_line "$watch" "^notice kind=2098 .* result=1000100 "
    check "the administrator cancelled the resting order while the front was down (got '$cancelled')" test "$cancelled" = "OK 1"
    check "the front came back (got '$up')" test "$up" = OK
    check "only the filled and the resting order reached the exchange, each once" \
      test "$(grep -c 'order insert: .*instrument '"$code"', answer accepted' "$exchange_log" 2>/dev/null)" -eq 2
    # The reconnection: the terminal ends, the launcher it starts again signs in and starts
    # the terminal that takes its place.
    check "the lost-connection dialog was answered OK" has_line "$watch" "^reconnect: the lost-connection dialog answered OK"
    check "the launcher signed in again" test "$(grep -c "signed in 'demo01'" "$hostsim" 2>/dev/null)" -eq 2
    check "the demo followed the restarted terminal" has_line "$folder/run.out" "the terminal restarted"
    check "the restarted terminal logged in with the exchange connection up" \
      test "$(grep -c '^login-complete.* exchange=up' "$watch" 2>/dev/null)" -eq 2
    check "the restarted terminal sent none of the orders again" \
      has_line "$watch" "^orders sent before this terminal started; none sent again"
    # The private flow is taken from the log-in on (quick mode): the restarted terminal
    # learns of the cancel through its order query, which lists the order once, cancelled.
    resting=$(sed -n 's/.*order insert: session [0-9-]*, ref \([^,]*\),.*/\1/p' "$exchange_log" | sed -n 2p)
    check "the restarted terminal's order query shows the resting order once" \
      test -n "$resting" -a "$(grep -c "^ledger-order $resting " "$watch" 2>/dev/null)" -eq 1
    check "and cancelled" has_line "$watch" "^ledger-order $resting .* status=5$"
    check_books "$watch" "$books"
    check "the re-login monitor opened on the reconnection journal" has_line "$watch" "^relogin-monitor shown=1 "
    # A reconnection the user asked for is not an automatic one: the journal stays empty.
    check "whose journal is empty outside the automatic mode" has_line "$watch" "^relogin-monitor shown=1 rows=0$"
    check "no order reference reached the exchange twice" \
      test -z "$(sed -n 's/.*order insert: session \([0-9-]*\), ref \([^,]*\),.*/\1 \2/p' "$exchange_log" | sort | uniq -d)"
    check "hostsim kept the server copies of the order, its answer and its fill" \
      test "$(grep -c 'TR 6310 result 0' "$hostsim" 2>/dev/null)" -ge 3
    check "the inquiry screen listed them from hostsim" has_line "$watch" "^inquiry rows=[3-9]"
    check "the inquiry shows the order sent" has_line "$watch" "^inquiry-row 下单 | 买入 "
    check "the notice list was shown" has_line "$watch" "^notice-list shown"
    for shot in order-dialog order-confirmation trade-popup notice-list orderlog-inquiry relogin-monitor; do
      check "the picture $shot is a PNG" is_png "$folder/$shot.png"
    done
    check "the password reached no log" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  killed_before_answer|killed_after_answer|frozen_then_resumed|restart_before_fill_notice|unknown_order_on_screen|\
  unknown_order_after_restart)
    kind=$road
    pictures=(--order-shots "$folder")
    steps="wait,ORDER,wait"
    relogin=2
    if [ "$road" = unknown_order_on_screen ]; then
      # The first case again, drawn on an X server with the SDL back end and pictured there
      # while the order's state is unknown and once it is settled.
      kind=killed_before_answer
      start_screen
      pictures+=(--on-screen)
    fi
    if [ "$road" = unknown_order_after_restart ]; then
      # The first case again, but the terminal is restarted through the launcher (the
      # lost-connection dialog's OK) while the exchange is still down: the terminal that
      # signs in again takes the unknown order from its file and settles it.
      kind=killed_before_answer
      steps="wait,ORDER,wait,reconnect"
      relogin=0
    fi
    # One order with the exchange failing around it. The terminal reconnects by itself (the
    # exchange API's own retries) and the exchange comes back from its books on the same
    # ports: the order ends once, in the ledger and the order log as in the exchange's books.
    mkdir -p "$folder/SysFiles/User"
    printf '[Order Info]\r\nEnterWnd=1\r\n[Fuopt Info]\r\nMesu Price=6\r\n' >"$folder/SysFiles/User/OrderSet.ini"
    printf '[Global_Setting]\r\nUseReLogin=%s\r\n' "$relogin" >"$folder/SysFiles/User/SetBaseFile.ini"
    code=$(demo_setting instrument)
    code=${code#*:}
    account="$(demo_setting broker)/$(demo_setting user)"
    # The first two cases buy 2 ticks over the listed price, which meets the ask (the order
    # fills as the exchange takes it); the others rest 5 ticks under it until the market is
    # moved there.
    order="$code:1:+2"
    [ "$kind" = killed_after_answer ] || [ "$kind" = restart_before_fill_notice ] && order="$code:1:-5"
    demo_bound=200
    run_demo "$folder/run.out" --clock 20261216100000 --exchange-restarts "${pictures[@]}" \
      --orders "${steps/ORDER/$order}" </dev/null &
    demo=$!
    exchange_log="$folder/servers/logs/ctpexchange.log"
    exchange_pid() { ctl pid | sed -n 's/^OK \([0-9]*\)$/\1/p'; }
    trader_logins() { grep -c "trader#[0-9]* $account logged in" "$exchange_log" 2>/dev/null; }
    restart_exchange() {  # starts the exchange again, its market standing still; its new pid
      local i was=$1 now=""
      printf '%s\n' --market manual >"$folder/servers/exchange.start.tmp"
      mv -f "$folder/servers/exchange.start.tmp" "$folder/servers/exchange.start"
      for ((i = 0; i < 150; ++i)); do
        now=$(exchange_pid)
        [ -n "$now" ] && [ "$now" != "$was" ] && break
        sleep 0.1
      done
      printf '%s' "$now"
    }
    # The price the resting order was given, from the exchange's log; the market moves one
    # tick of the demo's copper (10) under it.
    order_price() { sed -n 's/.*order insert: .*answer accepted, price \([0-9.]*\)$/\1/p' "$exchange_log" | tail -1; }
    still="" pid="" again="" moved="" books="" silent=""
    wait_watch "^quote " 1 900 && still=$(ctl "market manual")
    wait_watch "^orders-waiting" 1 900 && sleep 1
    pid=$(exchange_pid)
    logins=$(trader_logins)
    case "$kind" in
      killed_before_answer)
        # Frozen while the order goes out, then killed: the order never reached its books.
        kill -STOP "$pid"
        touch "$folder/go"
        wait_watch "^order-answer 3 " 1 300
        kill -KILL "$pid"
        wait_watch "^unknown-orders 1$" 1 300
        screen_shot unknown
        if [ "$road" = unknown_order_after_restart ]; then
          # The lost-connection dialog answered; the exchange comes back once the first
          # terminal has ended, leaving the order in its file.
          first=$(terminal_pid)
          wait_watch "^orders-waiting" 2 300
          touch "$folder/go"
          wait_watch "^reconnect: the lost-connection dialog answered OK" 1 300
          for ((i = 0; i < 300; ++i)); do [ -n "$first" ] && [ -d "/proc/$first" ] || break; sleep 0.1; done
          saved=$(test -s "$folder/SysFiles/User/UnknownOrders.dat" && echo kept)
          again=$(restart_exchange "$pid")
          # The new terminal settles the order while it signs in and then ends its road:
          # the exchange's books are taken at its order inquiry.
          wait_watch "^inquiry rows=" 1 900
        else
          again=$(restart_exchange "$pid")
          wait_watch "^unknown-orders 0$" 1 300
        fi
        screen_shot settled
        ;;
      frozen_then_resumed)
        # Frozen while the order goes out, until the terminal has declared the link lost;
        # then it runs on and takes the order.
        kill -STOP "$pid"
        touch "$folder/go"
        wait_watch "^order-answer 3 " 1 300
        wait_watch "^unknown-orders 1$" 1 300
        kill -CONT "$pid"
        again=$pid
        wait_watch "^unknown-orders 0$" 1 300
        ;;
      killed_after_answer)
        # The order rests and its answer is in; the exchange is killed, comes back, and the
        # market reaches the order after the terminal has logged in again.
        touch "$folder/go"
        wait_watch "^ledger-change unfilled-added:" 1 300
        kill -KILL "$pid"
        again=$(restart_exchange "$pid")
        for ((i = 0; i < 300; ++i)); do [ "$(trader_logins)" -gt "$logins" ] && break; sleep 0.1; done
        price=$(order_price)
        moved=$(ctl "price $code $(awk -v p="$price" 'BEGIN { print p - 10 }')")
        wait_watch "^notice kind=2099 " 1 300
        ;;
      restart_before_fill_notice)
        # The order fills while the front says nothing more to the terminal; the exchange is
        # killed before the fill's notice went out, and its books carry the notice over.
        touch "$folder/go"
        wait_watch "^ledger-change unfilled-added:" 1 300
        silent=$(ctl "disconnect trader $account heartbeat")
        price=$(order_price)
        moved=$(ctl "price $code $(awk -v p="$price" 'BEGIN { print p - 10 }')")
        kill -KILL "$pid"
        again=$(restart_exchange "$pid")
        wait_watch "^notice kind=2099 " 1 300
        ;;
    esac
    # The ledger's follow-up queries of the last change (a restarted terminal ends its road
    # by itself: its books are taken at once).
    [ "$road" = unknown_order_after_restart ] || sleep 3
    books=$(ctl "books $account")
    touch "$folder/go"
    wait "$demo"
    rc=$?
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    watch="$folder/logs/watch-utf8.log"
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the orders ran to their end" has_line "$watch" "^orders-done"
    check "the market stood still (got '$still')" test "$still" = OK
    check "the exchange named its process (got '$pid')" test -n "$pid"
    check "the exchange ran again (pid '$again')" test -n "$again"
    check "the order went out once" test "$(grep -c '^order-answer 3 ' "$watch" 2>/dev/null)" -eq 1
    check "the order log holds it once" test "$(grep -c '^orderlog-file 买入 ' "$watch" 2>/dev/null)" -eq 1
    inserts=$(grep -c "order insert: .*instrument $code, answer accepted" "$exchange_log" 2>/dev/null)
    case "$kind" in
      killed_before_answer|frozen_then_resumed)
        check "the terminal told of the order's unknown state in its order log" has_line "$watch" "^orderlog 订单状态未知"
        check "which keeps it in its file" has_line "$watch" "^orderlog-file 订单状态未知"
        check "with a pop-up" has_line "$watch" "^popup kind="
        [ "$road" = unknown_order_after_restart ] ||
          check "and settled it after the reconnection" has_line "$watch" "^unknown-orders 0$"
        ;;
    esac
    case "$kind" in
      killed_before_answer)
        check "the order never reached the exchange" test "$inserts" -eq 0
        # After a restart the window that sent the order is gone with its terminal: the
        # settlement is told in the order log only.
        [ "$road" = unknown_order_after_restart ] ||
          check "the settlement refused it as not at the exchange" has_line "$watch" "^notice kind=[0-9]* tr=[0-9]* result=1000008 "
        check "in the order log as well" has_line "$watch" "^orderlog-file 重新连接后查询: 交易所无此订单"
        ;;
      *)
        check "the exchange took the order once" test "$inserts" -eq 1
        check "its fill reached the requesting window once" test "$(grep -c '^notice kind=2099 ' "$watch" 2>/dev/null)" -eq 1
        check "the order log holds the fill once" test "$(grep -c '^orderlog-file \[成交通知\] ' "$watch" 2>/dev/null)" -eq 1
        ;;
    esac
    case "$kind" in
      killed_after_answer|restart_before_fill_notice)
        check "the market was moved to the resting order (got '$moved')" has_line <(printf '%s\n' "$moved") "^OK "
        ;;
    esac
    [ "$kind" = restart_before_fill_notice ] && check "the front fell silent first (got '$silent')" test "$silent" = "OK 1"
    check_books "$watch" "$books"
    check "no order reference reached the exchange twice" \
      test -z "$(sed -n 's/.*order insert: session [0-9-]*, ref \([^,]*\),.*/\1/p' "$exchange_log" | sort | uniq -d)"
    check "the exchange kept its books in servers/exchange_books.dat" test -s "$folder/servers/exchange_books.dat"
    check "the password reached no log" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    if [ "$road" = unknown_order_after_restart ]; then
      check "the lost-connection dialog was answered OK" has_line "$watch" "^reconnect: the lost-connection dialog answered OK"
      check "a terminal started again through the launcher" has_line "$watch" "^orders sent before this terminal started"
      check "the unknown order waited in its file for it (got '${saved:-}')" test "${saved:-}" = kept
      restarted=$(grep -n '^orders sent before this terminal started' "$watch" | head -1 | cut -d: -f1)
      settled=$(grep -n '^orderlog-file 重新连接后查询: 交易所无此订单' "$watch" | tail -1 | cut -d: -f1)
      check "which settled the order once" test -n "$restarted" -a "${settled:-0}" -gt "${restarted:-0}" -a \
        "$(grep -c '^orderlog-file 重新连接后查询' "$watch")" -eq 1
      check "and left no file of unknown orders" test ! -e "$folder/SysFiles/User/UnknownOrders.dat"
    fi
    if [ -n "$xvfb" ]; then
      check "the unknown state was pictured on the X screen" is_png "$folder/screen-unknown.png"
      check "and its settlement" is_png "$folder/screen-settled.png"
    fi
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  userscreen_road|userscreen_on_screen)
    printf '[TEST]\r\nLoggingScript=1\r\n' >"$folder/MakeBrevantoPathglow.ini"
    # The receiver joins the demo's private window registry once the terminal is connected.
    received="$folder/receiver.log"
    printf -v start '%q %q 200 </dev/null >/dev/null 2>&1 & echo $! >%q; for i in $(seq 50); do grep -q "^ready$" %q 2>/dev/null && break; sleep 0.1; done; true' \
      "$build/testbin/screenreceiver" "$received" "$folder/receiver.pid" "$received"
    # The screen is opened from the connected command; once its quote is live the exchange's
    # inserts so far are counted and the watch presses its 买入 and accepts the confirmation;
    # the screen is pictured once the fill has reached it.
    exchange_log="$folder/servers/logs/ctpexchange.log"
    export TERMINAL_WATCH_FORM_PRESS="7001:Buy:$folder/press.go"
    # The buy goes at the ask the screen shows; when the exchange's market has moved up before
    # it arrives it rests, and the market then comes back to it, as it may for a trader's.
    meet_resting_buy() {
      local price
      price=$(sed -n 's/.*order insert: .*instrument cu2701, answer accepted, price \([0-9.]*\)$/\1/p' "$exchange_log" | tail -1)
      [ -z "$price" ] || ctl "price cu2701 $(awk -v p="$price" 'BEGIN { print p - 10 }')" >/dev/null
    }
    export -f ctl meet_resting_buy
    export folder exchange_log
    printf -v start '%s; PLATFORM_DISPLAY=headless %q post terminal2010 1577 7001 && for i in $(seq 150); do grep -q "^log live" %q && break; sleep 0.1; done; grep -c "order insert" %q >%q; %s; touch %q; for i in $(seq 50); do grep -q "^log fill" %q && break; sleep 0.1; done; grep -q "^log fill" %q || meet_resting_buy; for i in $(seq 100); do grep -q "^log fill" %q && break; sleep 0.1; done' \
      "$start" "$build/testbin/winmsg" "$received" "$exchange_log" "$folder/inserts-before-press" \
      "$([ "$road" = userscreen_on_screen ] && printf 'source %q; screen_keep press' "$folder/waits.sh" || echo true)" \
      "$folder/press.go" "$received" "$received" "$received"
    if [ "$road" = userscreen_on_screen ]; then
      # Drawn on an X server with the SDL back end: the X screen is pictured once the fill shows
      # in the screen's text and its notice list and pop-up are drawn.
      start_screen
      write_waits
      printf -v start '%s; %s' "$start" 'settled press -cdcccc 2 30 "the fill in the screen" 40 530 200 18 &&
        settled press -ffffff 2 30 "the notice list'"'"'s fills" 724 638 325 40 &&
        drawn press +e9ebf7 30 "the fill'"'"'s pop-up" 1064 666 66 128 && picture userscreen'
      run_demo "$folder/run.out" --on-screen --on-connected "$start" </dev/null
    else
      printf -v start '%s; sleep 1.5; cp "$PLATFORM_SCREEN_PNG" %q; true' "$start" "$folder/userscreen.png"
      run_demo "$folder/run.out" --on-connected "$start" </dev/null
    fi
    rc=$?
    receiver=$(cat "$folder/receiver.pid" 2>/dev/null)
    [ -z "$receiver" ] || kill -TERM "$receiver" 2>/dev/null
    check "the receiver was up" has_line "$received" "^ready$"
    sed -n 's/^log /script log: /p' "$received"
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    [ "$road" = userscreen_on_screen ] &&
      check "the driver's waits all came$(sed 's/^/; /' "$folder/waits.failed" 2>/dev/null | tr -d '\n')" test ! -e "$folder/waits.failed"
    order=$(grep '^log ' "$received" | sed -n 's/^log \(created\|last\|live\|buy\|order answer\|fill\).*/\1/p' | uniq | paste -sd, -)
    check "the script logged created, the last price, live, the buy, the order answer and the fill, in that order (got '$order')" \
      test "$order" = "created,last,live,buy,order answer,fill"
    check "the last price the script read is a price" has_line "$received" "^log last [1-9][0-9.]*$"
    check "the monitor holds the screen's quote request" has_line "$received" "^monitor request 7001 1130 [1-9]"
    check "the monitor holds its answer" has_line "$received" "^monitor reply 7001 1130 [1-9]"
    check "the monitor holds the order data (TR 2, 156 bytes)" has_line "$received" "^monitor request 7001 2 156$"
    check "opening the screen sent nothing: no insert before the press (got '$(cat "$folder/inserts-before-press" 2>/dev/null)')" \
      test "$(cat "$folder/inserts-before-press" 2>/dev/null)" = 0
    watch="$folder/logs/watch.log"
    check "the watch pressed the screen's buy button" has_line "$watch" "^form-press 7001 Buy$"
    check "the press asked the order confirmation, which was accepted" has_line "$watch" "^form-press done$"
    check "no confirmation came before the press" lacks_line "$watch" "^form-confirmation before the press"
    check "the exchange took exactly one insert, the screen's buy of cu2701" \
      test "$(grep -c 'order insert: .*instrument cu2701, answer accepted' "$exchange_log" 2>/dev/null)" -eq 1 -a \
      "$(grep -c 'order insert' "$exchange_log" 2>/dev/null)" -eq 1
    check "the fill reached the screen: cu2701, a price, one lot" has_line "$received" "^log fill cu2701 [1-9][0-9.]* 1$"
    hostsim="$folder/servers/logs/hostsim.log"
    check "hostsim answered TR 1130 with result 0" has_line "$hostsim" "TR 1130 result 0"
    check "hostsim refused no quote request" lacks_line "$hostsim" "TR 1130 result [1-9]"
    check "the picture of the user screen is a PNG" is_png "$folder/userscreen.png"
    check "no log holds the password" no_password_in "$received" "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  screens_road|screens_on_screen)
    mkdir -p "$folder/SysFiles/User" "$folder/shots"
    printf '[Order Info]\r\nEnterWnd=1\r\n' >"$folder/SysFiles/User/OrderSet.ini"
    code=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="instrument" {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
      "$build/dist/demo/demo.ini")
    code=${code#*:}
    # Three ticks above the listed price: the limit buy meets the book. The quote form's
    # samples and order come first: the list takes longer.
    demo_bound=260
    export DEMO_ORDERS_SECONDS=210
    orders="wait,quoteform:$code,dblclick:$code:1:+3,button:$code:1:+3,open:1104,open:5202,chain,open:1103,tabs,open:2102,open:2104"
    if [ "$road" = screens_on_screen ]; then
      command -v xdotool >/dev/null || cannot_run "xdotool is not installed"
      start_screen
      # The position book's settings as a trader left them (demo01's cu2702 series).
      cp "$build/dist/SysFiles/User/launcher.ini" "$folder/SysFiles/User/launcher.ini"
      printf '\r\n[5503]\r\nUnderlying=cu2702\r\nExchangeCode=SHFE\r\n' >>"$folder/SysFiles/User/launcher.ini"
      # The menu bar's 交易 and its first entry (2001), clicked; then 期权 and its last entry,
      # 期权持仓簿 (5503), the menu and, once the book took its first greeks push, the X screen
      # pictured; then the driver goes on.
      # Each click waits for what it opens: a menu for its area to change and stand still, the
      # quote screen for hostsim's answers to its list and its depth and then its list's codes,
      # the book for the watch's line of its first greeks and then its rows on the X screen.
      write_waits
      cat >"$folder/drive.sh" <<DRIVE
source "$folder/waits.sh"
terminal_shown "\$1"
settled - - 3 30 "the menu bar standing still" 0 20 1280 30
screen_keep menu
xdotool mousemove 252 32 click 1
drawn menu - 30 "the menu 交易" 258 48 80 14
list=\$(answers 1100) depth=\$(answers 1120)
screen_keep screen
xdotool mousemove 290 54 click 1
answered 1100 \$list 60
answered 1120 \$depth 60
settled screen -ffffff 2 60 "the quote screen's list" 38 240 60 360
# and its positions from the exchange
settled screen -ffffff:90 2 60 "the quote screen's positions" 343 612 75 76
picture menu-click
screen_keep menu
xdotool mousemove ${BOOK_MENU_X:-288} 32 click 1
drawn menu - 30 "the menu 期权" \$((${BOOK_MENU_X:-288} + 3)) 48 100 40
picture menu-options
screen_keep book
xdotool mousemove ${BOOK_ENTRY_X:-350} ${BOOK_ENTRY_Y:-346} click 1
watch_line "^positionbook first greeks push" 40 >/dev/null
drawn book - 30 "the position book's rows" 62 172 600 90
picture positionbook-menu-bar
touch "$folder/shots/go"
DRIVE
      start="bash $folder/drive.sh"
      demo_bound=300
      run_demo "$folder/run.out" --on-screen --order-shots "$folder/shots" --orders "$orders" \
        --on-connected "$start" </dev/null
    else
      printf -v start 'touch %q' "$folder/shots/go"
      run_demo "$folder/run.out" --order-shots "$folder/shots" --orders "$orders" \
        --on-connected "$start" </dev/null
    fi
    rc=$?
    watch="$folder/logs/watch.utf8"
    iconv -f GB18030 -t UTF-8 "$folder/logs/watch.log" >"$watch" 2>/dev/null || cp "$folder/logs/watch.log" "$watch"
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    [ "$road" = screens_on_screen ] &&
      check "the driver's waits all came$(sed 's/^/; /' "$folder/waits.failed" 2>/dev/null | tr -d '\n')" test ! -e "$folder/waits.failed"
    if [ "$road" = screens_on_screen ]; then
      check "the menu bar's clicks opened the quote screen" has_line "$watch" "^quote-screen found open chain=0$"
      check "the menu bar's clicks opened the option position book" has_line "$watch" "^positionbook found open$"
      check "whose grid has demo01's four copper rows on cu2702" has_line "$watch" "^positionbook rows=4 underlying=cu2702 "
      check "and took its first greeks push" has_line "$watch" "^positionbook first greeks push .*cu2702[CP]"
      check "the X screen with the book is a PNG" is_png "$folder/positionbook-menu-bar.png"
      mkdir -p "$build/screenshots/positionbook"
      cp "$folder/positionbook-menu-bar.png" "$build/screenshots/positionbook/positionbook-menu-bar.png" 2>/dev/null
    else
      check "the quote screen opened from its menu entry" has_line "$watch" "^menu 2001 opened CFOTotalHogaClick$"
    fi
    # The futures quote form (1105) against the terminal's quote of the exchange, 10 s apart.
    check "the quote form's last price of $code followed the exchange twice, within a tick" test "$(awk -v c="$code" \
      '$1 == "quote-form" && $2 == c { split($3, s, "="); split($4, t, "="); split($5, k, "=")
        d = s[2] - t[2]; if (d < 0) d = -d; if (s[2] > 0 && d <= k[2] + 1e-9) n++ } END { print n + 0 }' "$watch")" -ge 2
    if [ "$road" = screens_on_screen ]; then
      check "both pictures of the quote form were taken" test -s "$folder/shots/quote-form-1.png" -a -s "$folder/shots/quote-form-2.png"
      # Two different prices show as two different pictures.
      shown=$(awk -v c="$code" '$1 == "quote-form" && $2 == c { split($3, s, "="); print s[2] }' "$watch" | sort -u | wc -l)
      if [ "$shown" -ge 2 ]; then
        check "and show its two prices" differ "$folder/shots/quote-form-1.png" "$folder/shots/quote-form-2.png"
      fi
    fi
    check "the quote form's buy button opened the order form (7002) on $code" has_line "$watch" "^order-form opened code=$code$"
    check "the fill reached the order form's script" has_line "$watch" "^order-form status=成交 $code "
    check "the list took the price of $code" has_line "$watch" "^quote-list $code price=[1-9]"
    check "two ticks of the exchange reached the list and the summary" \
      test "$(grep -c "^quote-list $code tick=[1-9][0-9.]* summary=[1-9]" "$watch")" -ge 2
    check "the double click opened the order dialog on $code" has_line "$watch" "^order-dialog via=dblclick mode=0 code=$code$"
    check "the buy button opened the order dialog on $code" has_line "$watch" "^order-dialog via=button mode=0 code=$code$"
    check "both orders were confirmed" test "$(grep -c '^confirmation ' "$watch")" -ge 2
    check "both orders were answered and filled" test "$(grep -c '^notice kind=2099 ' "$watch")" -ge 2
    exchange_log="$folder/servers/logs/ctpexchange.log"
    check "the exchange took exactly the three inserts (the order form's and the two of the quote screen)" \
      test "$(grep -c "order insert: .*instrument $code, answer accepted" "$exchange_log" 2>/dev/null)" -eq 3
    check "the fills list shows the fills" has_line "$watch" "^account-list tr=52003 rows=[2-9].*$code"
    check "the positions list shows the position" has_line "$watch" "^account-list tr=52001 rows=[1-9].*$code"
    check "the option chain opened from its menu entry" has_line "$watch" "^menu 5202 opened CFOTotalHogaClick$"
    option=$(sed -n 's/^chain-choice \([^ ]*\)$/\1/p' "$watch" | head -1)
    check "the chain chose a call (got '${option}')" test -n "$option"
    first=$(sed -n 's/^greeks-board option=\([^ ]*\)$/\1/p' "$watch" | head -1)
    check "the greeks board opened with no link shows an option (got '${first}')" \
      test -n "$first" -a "$first" != none
    check "the greeks board and the overview's panel show the chain's option" \
      test "$(grep -c "^greeks-board option=$option$" "$watch")" -ge 2
    check "the option overview opened on the chain's option" has_line "$watch" "^option-total code $option$"
    check "its time page shows the option's last price" has_line "$watch" "^overview-tab 1 form=loaded last=[1-9]"
    check "its daily page shows it" has_line "$watch" "^overview-tab 2 form=loaded last=[1-9]"
    check "the order-log inquiry opened from its menu entry" has_line "$watch" "^menu 6320 opened CScriptScreen$"
    check "the inquiry shows the two orders and their fills" test "$(grep -c "^inquiry-row .*$code" "$watch")" -ge 6
    for shot in quote-screen order-dialog order-confirmation option-chain screen-1104 overview-time overview-daily \
      screen-2102 screen-2104 orderlog-inquiry; do
      check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
      cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    ;;
  options_road)
    mkdir -p "$folder/shots"
    watch="$folder/logs/watch-utf8.log"
    # The orders' driver opens the option board and both analysis screens from the menu and
    # pictures them (the board once its first greeks are drawn); then the legs' driver opens
    # 5501 again and gives it its legs through the add button and the symbol dialog, reads the
    # chart, opens and closes the chart's property dialog and applies a template from the
    # strategy form; the orders' driver waits for it before it settles.
    # The information charts come first; after the legs each is opened again and the
    # terminal pictured.
    printf -v start 'touch %q; for ((i = 0; i < 1200; ++i)); do grep -q "^screenshot screen-5302" %q && break; sleep 0.1; done; touch %q; for ((i = 0; i < 1500; ++i)); do grep -q "^option-legs done" %q && break; sleep 0.1; done; touch %q; true' \
      "$folder/shots/go" "$folder/logs/watch.log" "$folder/shots/legs-go" "$folder/logs/watch.log" "$folder/shots/go"
    info_screens="5401 5402 5403 5404 5405 5406 5407"
    orders=wait
    shots=()
    for number in $info_screens; do
      orders+=",open:$number"
      shots+=(--open-screen "$number:$folder/shots/terminal-$number.png")
    done
    demo_bound=330
    export DEMO_ORDERS_SECONDS=240
    TERMINAL_WATCH_OPTION_LEGS=1 run_demo "$folder/run.out" --order-shots "$folder/shots" \
      --orders "$orders,open:5101,open:5102,open:5103,open:5104,open:5105,open:5106,open:5201,open:5501,open:5502,open:5301,open:5302,wait" --on-connected "$start" "${shots[@]}" </dev/null
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    classes=(COptionRatioScreen COptionTodayDungrakRateScreen COptionOpenInterestScreen COptionHVScreen
      COptionIVChartScreen COptionGrixChartScreen COptionPriceComposeScreen)
    for number in $info_screens; do
      class=${classes[$((number - 5401))]}
      check "the information chart $number opened from its menu entry as $class" has_line "$watch" "^menu $number opened $class$"
      check "the picture of screen $number is a PNG" is_png "$folder/shots/screen-$number.png"
      cp "$folder/shots/screen-$number.png" "$folder/$road-screen-$number.png" 2>/dev/null
      check "the terminal was pictured with screen $number opened again" is_png "$folder/shots/terminal-$number.png"
      cp "$folder/shots/terminal-$number.png" "$folder/$road-terminal-$number.png" 2>/dev/null
    done
    hostsim="$folder/servers/logs/hostsim.log"
    for tr in 1110 1140 1123; do
      check "hostsim answered TR $tr with result 0" has_line "$hostsim" "TR $tr result 0"
      check "hostsim refused no TR $tr request" lacks_line "$hostsim" "TR $tr result [1-9]"
    done
    check "the strategy analysis opened from its menu entry" has_line "$watch" "^menu 5501 opened COptStgAnalysisScreen$"
    check "the synthetic profit opened from its menu entry" has_line "$watch" "^menu 5502 opened COptSyntheticProfitScreen$"
    check "the rank table opened from its menu entry" has_line "$watch" "^menu 5301 opened COptRankAnalysisScreen$"
    check "the rank graph opened from its menu entry" has_line "$watch" "^menu 5302 opened COptRankAnalysisScreen$"
    # The option reference board's six tabs, one menu entry each, each drawing its series' pushes.
    for number in 5101 5102 5103 5104 5105 5106; do
      check "the option reference board $number opened from its menu entry" has_line "$watch" "^menu $number opened COptionReferEx$"
      check "the picture of screen $number is a PNG" is_png "$folder/shots/screen-$number.png"
      cp "$folder/shots/screen-$number.png" "$folder/$road-screen-$number.png" 2>/dev/null
    done
    for tab in 0 1 2 3 4 5; do
      check "the option reference board's tab $tab drew its series' first pushes" \
        has_line "$watch" "^option-refer tab=$tab series=[A-Z]*/[^ ]*/[0-9]\{4\} options=[1-9][0-9]* strikes=[1-9][0-9]* flags=[0-9]* first pushes drawn$"
    done
    check "the combined sensitivity tab registered without the order book" has_line "$watch" "^option-refer tab=1 .* flags=257 first"
    grep '^option-refer' "$watch" 2>/dev/null | sed 's/^/  /'
    check "the option board opened from its menu entry" has_line "$watch" "^menu 5201 opened COptRefExScreen$"
    check "the option board drew its series' first greeks" \
      has_line "$watch" "^option-board series=[A-Z]*/[^ ]*/[0-9]\{4\} options=[1-9][0-9]* strikes=[1-9][0-9]* first greeks drawn$"
    grep '^option-board' "$watch" 2>/dev/null | sed 's/^/  /'
    for number in 5201 5501 5502 5301 5302; do
      check "the picture of screen $number is a PNG" is_png "$folder/shots/screen-$number.png"
      cp "$folder/shots/screen-$number.png" "$folder/$road-screen-$number.png" 2>/dev/null
    done
    echo "the legs, their quotes and the chart:"
    grep '^option-legs leg\|^option-legs quote\|^option-chart\|^option-curve' "$watch" 2>/dev/null | sed 's/^/  /'
    check "the legs' driver opened the strategy analysis from the menu" \
      has_line "$watch" "^option-legs screen 5501 COptStgAnalysisScreen$"
    check "it pressed the add button (添加品种) three times" test "$(grep -c '^option-legs press 添加品种$' "$watch")" -eq 3
    check "the symbol dialog listed its options page's chain" has_line "$watch" "^option-legs dialog page=options strikes=[1-9]"
    for n in 1 2 3; do
      check "the click on the chain added leg $n, the option clicked" has_line "$watch" "^option-legs leg $n [^ ]* side=0 qty=1 as clicked$"
    done
    check "the three legs took their quotes with a price" \
      test "$(grep -c '^option-legs quote [^ ]* status=[01] price=[0-9.]*[1-9]' "$watch")" -eq 3
    check "the chart drew the three legs over its range" \
      has_line "$watch" "^option-chart drawn legs=3 panes=1 curves=[2-9] points=[1-9][0-9]* low=[0-9.]* high=[0-9.]*$"
    # Long calls and a put: the expiry profit falls from the lowest price to the middle strike
    # and rises beyond it; before expiry the theoretical profit stays above its lowest point.
    curve() { grep "^option-curve drawn $1: " "$watch" | head -1; }
    field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }
    above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && b != "" && a + 0 > b + 0) }'; }
    both_above() { above "$1" "$3" && above "$2" "$3"; }
    expiry=$(curve 到期盈亏)
    theory=$(curve 理论盈亏)
    check "the expiry curve has its points (${expiry#option-curve drawn })" test "$(field points "$expiry")" -gt 1 2>/dev/null
    check "it falls to its lowest inside the range and rises beyond" \
      both_above "$(field first "$expiry")" "$(field last "$expiry")" "$(field min "$expiry")"
    check "the theoretical curve has its points (${theory#option-curve drawn })" test "$(field points "$theory")" -gt 1 2>/dev/null
    check "its lowest lies above the expiry's" above "$(field min "$theory")" "$(field min "$expiry")"
    check "the property dialog opened from the chart's button" has_line "$watch" "^option-chart properties opened 盈亏图表属性$"
    check "its Cancel closed it" has_line "$watch" "^option-chart properties closed$"
    check "the chart keeps its curves after the dialog" \
      test "$(grep '^option-chart after ' "$watch" | sed 's/ low=.*//; s/^option-chart after //')" = \
        "$(grep '^option-chart drawn ' "$watch" | sed 's/ low=.*//; s/^option-chart drawn //')"
    echo "the strategy form:"
    grep '^option-form' "$watch" 2>/dev/null | sed 's/^/  /'
    check "the form's outlook radios chose the delivered long straddle with its picture and explanation" \
      has_line "$watch" "^option-form template 010买入跨式 legs=2 items=[1-9][0-9]* explanation=[1-9]"
    check "the underlying's price came to the form" has_line "$watch" "^option-form price [0-9.]*[1-9]"
    check "Apply (应    用) was pressed" has_line "$watch" "^option-form press 应    用$"
    call=$(grep '^option-form leg 1 ' "$watch" | head -1)
    put=$(grep '^option-form leg 2 ' "$watch" | head -1)
    check "leg 1 is a call bought at the money (${call#option-form leg 1 })" \
      awk -v l="$call" 'BEGIN { n = split(l, f, " "); for (i = 1; i <= n; ++i) { split(f[i], kv, "="); v[kv[1]] = kv[2] }
        exit !(v["type"] == "call" && v["side"] == "0" && v["qty"] == "1" && v["strike"] == v["nearest"] && v["price"] + 0 > 0) }'
    check "leg 2 is the put of the same strike (${put#option-form leg 2 })" \
      test -n "$put" -a "$(field strike "$call")" = "$(field strike "$put")" -a "$(field type "$put")" = put
    check "the chart drew the straddle's two legs" \
      has_line "$watch" "^option-chart straddle legs=2 panes=1 curves=[2-9] points=[1-9]"
    check "the valuation tab (动态权益) took the straddle's two legs and was answered" \
      has_line "$watch" "^option-valuation legs=2 "
    check "a click on the template tab 用户策略 left the basic page" has_line "$watch" "^option-form tab click 用户策略 from page 0$"
    check "it opened the user page" has_line "$watch" "^option-form page 用户策略 strategies=[0-9]*$"
    check "the user page's button opened the strategy manager" has_line "$watch" "^option-form manager opened 用户策略管理者 presets=11$"
    check "its Cancel closed it" has_line "$watch" "^option-form manager closed$"
    check "a click on the template tab 基本策略 left the user page" has_line "$watch" "^option-form tab click 基本策略 from page 1$"
    check "it showed the basic page's templates again" \
      has_line "$watch" "^option-form page 基本策略 templates=[1-9][0-9]* shown=1$"
    check "the legs' driver ended" has_line "$watch" "^option-legs done$"
    for shot in symbol-dialog strategy-legs chart-properties strategy-form strategy-form-applied strategy-valuation \
      strategy-form-user strategy-manager strategy-form-basic-again; do
      check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
      cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^option-\|^screenshot' "$watch"
    ;;
  options_on_screen)
    # On an X server of its own: the rank table (5301) opened by clicks on the menu bar (期权,
    # 期权排名分析, 排名表), its calls' 现价 heading clicked twice, the X screen pictured after
    # each step; the watch then reports the table's sort.
    command -v xdotool >/dev/null || cannot_run "xdotool is not installed"
    mkdir -p "$folder/shots"
    start_screen
    # Each click waits for what it opens: a menu for its area of the X screen to change and
    # stand still, a screen for hostsim's answer to its first request and then for its area
    # to stand still.
    write_waits
    cat >"$folder/drive.sh" <<DRIVE
source "$folder/waits.sh"
menu_x=${RANK_MENU_X:-287}
head_x=${RANK_HEAD_X:-122} head_y=${RANK_HEAD_Y:-241}
# The menu 期权 opened from the menu bar (over the tool bar, which stands still).
options_menu() {
  screen_keep menu
  xdotool mousemove \$menu_x 32 click 1
  drawn menu - 30 "the menu 期权" \$((menu_x + 3)) 48 100 40
}
# An entry of the menu 期权 clicked; then, once hostsim answered the screen's request (TR,
# more than before the click), its chart's time axis labelled (x y w h), which does not tick.
open_entry() {  # y tr what x y w h
  local entry=\$1 tr=\$2 what=\$3 before
  shift 3
  options_menu
  before=\$(answers \$tr)
  screen_keep screen
  xdotool mousemove 350 \$entry click 1
  answered \$tr \$before 60
  settled screen -000000 2 60 "\$what's time axis" "\$@"
}
terminal_shown "\$1"
settled - - 3 30 "the menu bar standing still" 0 20 1280 30
picture menu-bar
options_menu
picture menu-options
screen_keep group
xdotool mousemove ${RANK_GROUP_X:-330} ${RANK_GROUP_Y:-120}
drawn group - 30 "the submenu 期权排名分析" 446 112 60 16
picture menu-rank
before=\$(answers 1121)
screen_keep table
xdotool mousemove ${RANK_ENTRY_X:-470} ${RANK_ENTRY_Y:-120} click 1
answered 1121 \$before 60
settled table -ffffff 2 60 "the rank table's strikes" 40 257 46 130
picture rank-table
# Each click on the heading moves or turns its sort mark; the calls' strikes sorted with it
# stand still (their prices tick).
for order in descending ascending; do
  screen_keep heading
  xdotool mousemove \$head_x \$head_y click 1
  drawn heading - 30 "the heading's sort mark \$order" \$((head_x - 34)) \$((head_y - 5)) 14 10
  settled - - 2 30 "the calls' strikes \$order" 40 257 46 130
  picture rank-table-\$order
done
answers 1140 >"$folder/hv-before.count"
open_entry 211 1140 "the historical volatility" 462 643 353 12
picture option-hv
answers 1140 >"$folder/hv-opened.count"
open_entry 145 1123 "the call/put ratio" 487 666 348 12
answers 1123 >"$folder/ratio-opened.count"
# The put clicked into the chart: its bars asked and drawn (the charts' areas leave out their
# newest points, which move with the prices).
before=\$(answers 1123)
screen_keep put
xdotool mousemove 359 469 click 1
answered 1123 \$before 60
drawn put - 60 "the ratio's chart with the put" 487 240 300 420
picture option-ratio
answers 1123 >"$folder/ratio-put.count"
open_entry 167 1123 "the rise/fall rate" 512 691 348 12
answers 1123 >"$folder/rate-opened.count"
screen_keep base
xdotool mousemove 744 233 click 1
drawn base +ffffff 30 "the base selector's list" 662 250 160 30
before=\$(answers 1123)
screen_keep rate
xdotool key Down Return
answered 1123 \$before 60
drawn rate - 60 "the rise/fall chart on its new base" 512 250 300 440
picture option-rate
answers 1123 >"$folder/rate-base.count"
# 综合行情表 (期权, 期权参考): the watch names its third tab's place once it drew its pushes.
screen_keep refer
options_menu
screen_keep group
xdotool mousemove 330 54
drawn group - 30 "the submenu 期权参考" 446 46 60 16
xdotool mousemove 470 54 click 1
xy=\$(watch_line "^refer-screen click-tab " 60) || exit 1
drawn refer - 30 "the combined quotes' headings" 135 225 970 40
picture option-refer
screen_keep tab
xdotool mousemove \${xy#refer-screen click-tab } click 1
watch_line "^refer-screen tab=2 " 60 >/dev/null
drawn tab - 30 "the call quotes' headings" 135 225 970 40
picture option-refer-calls
touch "$folder/shots/go"
DRIVE
    start="bash $folder/drive.sh"
    demo_bound=260
    run_demo "$folder/run.out" --on-screen --order-shots "$folder/shots" --orders "wait" --on-connected "$start" </dev/null
    rc=$?
    watch="$folder/logs/watch-utf8.log"
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the driver's waits all came$(sed 's/^/; /' "$folder/waits.failed" 2>/dev/null | tr -d '\n')" test ! -e "$folder/waits.failed"
    check "the menu bar's clicks opened the rank table" has_line "$watch" "^rank-screen tab=0 title=排名表 calls=[1-9]"
    check "two clicks on its 现价 heading left it ascending on that column" \
      has_line "$watch" "^rank-screen tab=0 .* column=1 descending=0$"
    for shot in rank-table rank-table-descending rank-table-ascending; do
      check "the picture $shot is a PNG" is_png "$folder/$shot.png"
      cp "$folder/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "the two orders look different" differ "$folder/rank-table-descending.png" "$folder/rank-table-ascending.png"
    counted() { cat "$folder/$1.count" 2>/dev/null || echo 0; }
    check "the menu bar's clicks opened the historical volatility, which asked its daily history ($(counted hv-before) then $(counted hv-opened))" \
      test "$(counted hv-opened)" -gt "$(counted hv-before)"
    check "a click on the ratio screen's list added a put, whose bars were asked ($(counted ratio-opened) then $(counted ratio-put))" \
      test "$(counted ratio-put)" -gt "$(counted ratio-opened)"
    check "the rise/fall screen's new base reloaded its bars ($(counted rate-opened) then $(counted rate-base))" \
      test "$(counted rate-base)" -gt "$(counted rate-opened)"
    check "the menu bar's clicks opened the option reference board's combined quotes" \
      has_line "$watch" "^refer-screen opened tab=0 title=5101|综合行情表"
    check "a click on its third tab showed the call quotes" has_line "$watch" "^refer-screen tab=2 title=5103|Call行情表 .* rows=[1-9]"
    for shot in option-hv option-ratio option-rate option-refer option-refer-calls; do
      check "the picture $shot is a PNG" is_png "$folder/$shot.png"
      cp "$folder/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^rank-\|^menu\|^orders' "$watch"
    ;;
  option_board_on_screen)
    command -v xdotool >/dev/null || cannot_run "xdotool is not installed"
    mkdir -p "$folder/shots"
    start_screen
    watch="$folder/logs/watch-utf8.log"
    # The menu bar's 期权 and its 期权行情板 clicked; then each click where the watch says it
    # goes: the column button (the watch moves the first column down with the mouse, a click
    # on its OK closes the dialog), a right click on a call row (its menu pictured, the first item, the
    # sell order, chosen with the keys), the order dialog closed with Escape.
    write_waits
    cat >"$folder/drive.sh" <<DRIVE
source "$folder/waits.sh"
at() { local line; line=\$(watch_line "^option-board \$1 " 60) || exit 1; echo "\${line#option-board \$1 }"; }
terminal_shown "\$1"
settled - - 3 30 "the menu bar standing still" 0 20 1280 30
screen_keep menu
xdotool mousemove 288 32 click 1
drawn menu - 30 "the menu 期权" 290 48 100 40
picture menu-click
xdotool mousemove 330 76 click 1
touch "$folder/shots/go"
xy=\$(at click-columns) || exit 1
xdotool mousemove \$xy click 1
# The watch moves the column with the dialog's button before it writes the line.
watch_line "^option-board column moved" 60 >/dev/null
xy=\$(at click-ok) || exit 1
xdotool mousemove \$xy click 1
xy=\$(at click-row) || exit 1
screen_keep row
xdotool mousemove \$xy click 3
read -r x y <<<"\$xy"
drawn row +d4d0c8 30 "the row's menu" \$((x + 4)) \$((y + 4)) 60 30
picture context-menu
screen_keep dialog
xdotool key Down Return
watch_line "^option-board order dialog opened" 60 >/dev/null
drawn dialog +c8e4f9 30 "the order dialog" 420 300 230 250
picture order-dialog
xdotool key Escape
DRIVE
    demo_bound=200
    run_demo "$folder/run.out" --on-screen --order-shots "$folder/shots" --orders "wait,board" \
      --on-connected "bash $folder/drive.sh" </dev/null
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the driver's waits all came$(sed 's/^/; /' "$folder/waits.failed" 2>/dev/null | tr -d '\n')" test ! -e "$folder/waits.failed"
    check "the menu bar's clicks opened the option board with its series' greeks" \
      has_line "$watch" "^option-board opened by the menu bar series=[A-Z]*/[^ ]*/[0-9]\{4\}$"
    check "its column button opened the column dialog" has_line "$watch" "^option-board column dialog opened$"
    check "the first column was moved down by the dialog's button" has_line "$watch" "^option-board column moved$"
    check "its OK closed it with the moved column on both wings" has_line "$watch" "^option-board columns swapped on both wings$"
    check "the right button's menu gave the sell order dialog" has_line "$watch" "^option-board order dialog opened mode=1$"
    check "Escape closed it" has_line "$watch" "^option-board done$"
    for shot in menu-click context-menu order-dialog shots/option-board shots/column-dialog; do
      check "the picture $shot is a PNG" is_png "$folder/$shot.png"
    done
    cp "$folder/shots/option-board.png" "$folder/$road-option-board.png" 2>/dev/null
    cp "$folder/shots/column-dialog.png" "$folder/$road-column-dialog.png" 2>/dev/null
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^option-board\|^screenshot\|^menu' "$watch"
    ;;
  autopanel_road)
    mkdir -p "$folder/shots"
    watch="$folder/logs/watch-utf8.log"
    symbol=$(demo_setting instrument)
    code=${symbol#*:}
    # Once connected the set-up puts the strategy with its Grid object into the list; then the
    # driver opens the screen and applies it from the list as the trader does.
    printf -v start '%q %q RoadSpot %q %q grid >%q 2>&1; touch %q; true' "$build/testbin/automation_setup" "$folder" \
      "$(demo_setting user)" "$symbol" "$folder/setup.out" "$folder/shots/go"
    demo_bound=150
    TERMINAL_WATCH_SPOT=RoadSpot run_demo "$folder/run.out" --order-shots "$folder/shots" \
      --orders "wait,open:6004,open:6004" --on-connected "$start" </dev/null
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the automation screen opened from its menu entry" has_line "$watch" "^menu 6004 opened CTivSpotScreen$"
    check "the second 6004 found the screen open" test "$(grep -c '^spot-screens 1$' "$watch")" -eq 2
    check "it made no second automation screen" lacks_line "$watch" "^spot-screens [02-9]"
    check "its frame holds the play window and the order list" has_line "$watch" "^spot-frame play=1 orders=1 left=[0-9]* top=[0-9]*$"
    check "the set-up wrote the strategy file ($(head -1 "$folder/setup.out" 2>/dev/null))" test -s "$folder/Spot/RoadSpot.qssx"
    check "the strategy's item in the list was double-clicked" has_line "$watch" "^spot-tree double-clicked RoadSpot$"
    check "its setting dialog's OK was pressed" has_line "$watch" "^spot-setting confirmed$"
    check "the strategy applied in the play window runs" has_line "$watch" "^spot-applied RoadSpot running=1 rows=1$"
    check "its Grid object's window shows what the script wrote, its view button in the row" \
      has_line "$watch" "^spot-grid windows=1 shown=1 cell=$code button=查看$"
    check "the picture of the automation screen is a PNG" is_png "$folder/shots/screen-6004.png"
    cp "$folder/shots/screen-6004.png" "$folder/$road-screen-6004.png" 2>/dev/null
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^menu\|^spot' "$watch"
    ;;
  automation_road)
    symbol=$(demo_setting instrument)
    code=${symbol#*:}
    user=$(demo_setting user)
    account="$(demo_setting broker)/$user"
    name=RoadAuto
    demo_bound=220
    watch="$folder/logs/watch-utf8.log"
    hostsim="$folder/servers/logs/hostsim.log"
    exchange_log="$folder/servers/logs/ctpexchange.log"
    mkdir -p "$folder/shots"
    # Once connected the road's set-up writes the strategy and the list, the driver starts;
    # the terminal is held until the driver's end and the exchange's books after it.
    printf -v ready '%q %q %q %q %q >%q 2>&1 && touch %q; for ((i = 0; i < 1500; ++i)); do grep -q "^automation-done" %q && break; sleep 0.1; done; for ((i = 0; i < 100; ++i)); do [ -e %q ] && break; sleep 0.1; done; true' \
      "$build/testbin/automation_setup" "$folder" "$name" "$user" "$symbol" "$folder/setup.out" "$folder/automation.go" \
      "$folder/logs/watch.log" "$folder/books.taken"
    TERMINAL_WATCH_AUTOMATION=$name TERMINAL_WATCH_AUTOMATION_GO="$folder/automation.go" \
      TERMINAL_WATCH_AUTOMATION_SHOTS="$folder/shots" TERMINAL_WATCH_AUTOMATION_ACCOUNT=$user \
      run_demo "$folder/run.out" --on-connected "$ready" </dev/null &
    demo=$!
    before="" books=""
    wait_watch "^automation-menu " 1 900 && before=$(ctl "books $account")
    wait_watch "^automation-done" 1 1600 && books=$(ctl "books $account")
    touch "$folder/books.taken"
    wait "$demo"
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    long() { sed -n "s/.*$code:long:\([0-9]*\).*/\1/p" <<<"$1" | head -1; }
    held_before=$(long "$before")
    held_after=$(long "$books")
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the set-up wrote the strategy file ($(head -1 "$folder/setup.out" 2>/dev/null))" test -s "$folder/Spot/$name.qssx"
    check "the automation screen opened from its menu entry" has_line "$watch" "^automation-menu 6004 opened CTivSpotScreen$"
    check "its tree listed the strategy" has_line "$watch" "^automation-tree items=[1-9][0-9]* strategy=$name$"
    check "the setting dialog took automatic orders and $user" has_line "$watch" "^automation-setting mode=2 accounts=$user$"
    check "the strategy was applied in automatic mode and runs" has_line "$watch" "^automation-applied $name mode=2 running=1 rows=1$"
    check "hostsim answered its quote (TR 1130)" has_line "$hostsim" "TR 1130 result 0"
    check "the start line appeared" has_line "$watch" "^automation-script $name - road start *$"
    quote=$(grep -m1 "^automation-script $name - road quote $code " "$watch")
    check "a quote line for $code between its limits (${quote#automation-script })" \
      awk -v l="$quote" 'BEGIN { n = split(l, f, /[ =:]/); for (i = 1; i < n; ++i) v[f[i]] = f[i + 1]
        p = v["price"] + 0; split(substr(l, index(l, "limits=") + 7), m, ":")
        exit !(l != "" && p > 0 && p >= m[1] + 0 && p <= m[2] + 0) }'
    check "the buy had a sequence number" has_line "$watch" "^automation-script $name - road order [1-9][0-9]* *$"
    seq=$(sed -n "s/^automation-script $name - road order \([1-9][0-9]*\).*/\1/p" "$watch" | head -1)
    check "the play window gave the order list the buy ($seq)" \
      has_line "$watch" "^automation-placed number=${seq:-x} class=0 quantity=1$"
    # The placed state lasts until the order's answer, which may come before the list is
    # looked at: a row of the order seen filled shows it was placed.
    placed_or_filled() {
      has_line "$watch" "^automation-order all row=0 number=$1 status=买入发生下单 " ||
        has_line "$watch" "^automation-order all row=0 number=$1 status=全部成交 "
    }
    check "the order list showed the order ($seq) placed (买入发生下单), or filled after it was placed" \
      placed_or_filled "${seq:-x}"
    inserts=$(grep -c "order insert: .*instrument $code, answer accepted" "$exchange_log" 2>/dev/null)
    check "the exchange took exactly one insert (got ${inserts:-0})" test "${inserts:-0}" -eq 1
    check "its order answer was normal with an order number" has_line "$watch" "^automation-script $name - road response normal=true order=[^ ]\+"
    check "its fill came with one lot and a price" has_line "$watch" "^automation-script $name - road fill count=1 price=[1-9]"
    check "the order list shows it filled whole (全部成交) in all and filled" \
      test "$(grep -c "^automation-order \(all\|filled\) row=0 .* status=全部成交 " "$watch")" -ge 2
    balance=$(sed -n "s/^automation-script $name - road balance count=\([0-9]*\).*/\1/p" "$watch" | tail -1)
    check "an account update after the fill gave a Balance count ($balance)" test "${balance:-0}" -ge 1
    check "the exchange's long $code grew by the lot (${held_before:-0} to ${held_after:-0})" \
      test "${held_after:-0}" -eq $((${held_before:-0} + 1))
    check "the run report (TR 4703) reached hostsim" has_line "$hostsim" "TR 4703"
    check "the driver ended" has_line "$watch" "^automation-done$"
    for shot in automation-setting automation-screen; do
      check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
      cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^automation' "$watch"
    ;;
  wizard_road)
    code=$(demo_setting instrument)
    code=${code#*:}
    name=WizardCross
    mkdir -p "$folder/shots"
    watch="$folder/logs/watch-utf8.log"
    # The wizard from its menu entry pictured first (the orders' driver); then the strategy
    # driver opens it again, adds its item, saves the compound and sends the signal under
    # the name, and applies that signal on the strategy chart in alert mode.
    printf -v start 'touch %q; for ((i = 0; i < 600; ++i)); do grep -q "^screenshot screen-6003" %q && break; sleep 0.1; done; touch %q; for ((i = 0; i < 1200; ++i)); do grep -q "^strategy-done" %q && break; sleep 0.1; done; true' \
      "$folder/shots/go" "$folder/logs/watch.log" "$folder/shots/strategy-go" "$folder/logs/watch.log"
    demo_bound=200
    TERMINAL_WATCH_STRATEGY=$name TERMINAL_WATCH_WIZARD=1 TERMINAL_WATCH_STRATEGY_MODE=alert \
      run_demo "$folder/run.out" --clock 20261216213000 --order-shots "$folder/shots" --orders "wait,open:6003" \
      --on-connected "$start" </dev/null
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the condition wizard opened from its menu entry" has_line "$watch" "^menu 6003 opened CConditionbuilderScreen$"
    check "the picture of the wizard screen is a PNG" is_png "$folder/shots/screen-6003.png"
    cp "$folder/shots/screen-6003.png" "$folder/$road-screen-6003.png" 2>/dev/null
    check "the driver's wizard is the screen of the menu" has_line "$watch" "^wizard-screen opened CConditionbuilderScreen$"
    check "its condition list chose the delivered item" has_line "$watch" "^wizard-item chose 均线交叉$"
    check "the item was added from its form" has_line "$watch" "^wizard-item added$"
    check "the strategy's name was typed and the compound listed under it" has_line "$watch" "^wizard-compound listed $name$"
    compound=$(find "$folder" -ipath "*/Conditionbuilder/Compound/$name.ucf" 2>/dev/null | head -1)
    check "the compound file was written (${compound#$folder/})" test -s "$compound"
    check "Send asked for the file name, given the strategy's" has_line "$watch" "^wizard-file-name dialog .* shows $name$"
    # The wizard saves a signal only once it compiled, and then says so.
    check "the wizard compiled the signal and said it was saved" has_line "$watch" "^wizard-sent box .*已保存"
    signal=$(find "$folder" -ipath "*/TivLang/Signals/$name.*" 2>/dev/null | head -1)
    check "the signal formula's file was written (${signal#$folder/})" test -s "$signal"
    check "the strategy chart (kind 1) opened on $code" has_line "$watch" "^strategy-chart opened [A-Z]*:$code kind=1$"
    check "the strategy chooser (策略选择) chose the sent signal" has_line "$watch" "^strategy-chooser 策略选择 chose $name$"
    check "the trade settings were set to alert mode" has_line "$watch" "^strategy-sheet mode=1 price=8 qty=1 start=entry$"
    check "the chart applied it" has_line "$watch" "^strategy-applied mode=1 price=8 qty=1 result=1$"
    check "the driver ended" has_line "$watch" "^strategy-done$"
    for shot in wizard-item wizard-sent wizard-chart; do
      check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
      cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^wizard\|^strategy' "$watch"
    ;;
  positionbook_road)
    mkdir -p "$folder/shots" "$folder/SysFiles/User"
    # The book's settings as a trader left them: demo01's copper of the cu2702 options.
    cp "$build/dist/SysFiles/User/launcher.ini" "$folder/SysFiles/User/launcher.ini"
    printf '\r\n[5503]\r\nUnderlying=cu2702\r\nExchangeCode=SHFE\r\n' >>"$folder/SysFiles/User/launcher.ini"
    watch="$folder/logs/watch-utf8.log"
    printf -v start 'touch %q; true' "$folder/shots/go"
    demo_bound=150
    run_demo "$folder/run.out" --order-shots "$folder/shots" --orders "wait,open:5503" --on-connected "$start" </dev/null
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the option position book opened from its menu entry" has_line "$watch" "^menu 5503 opened COptPosBook$"
    # demo01's copper of the cu2702 series (the futures of the product count): the future
    # and the long call, the short put, and cu2701; the first greeks push reaches an option.
    rows=$(grep -m1 '^positionbook rows=' "$watch")
    check "the book's grid has demo01's four copper rows on cu2702 (${rows:-none})" \
      has_line <(printf '%s\n' "$rows") "^positionbook rows=4 underlying=cu2702 "
    for held in cu2701:0:2 cu2702:0:1 cu2702C78000:0:2 cu2702P76000:1:3; do
      check "among them $held" has_line <(printf '%s\n' "$rows" | tr ' ,' '\n\n') "^$held$"
    done
    push=$(grep -m1 '^positionbook first greeks push' "$watch")
    # A long call and a short put both carry a positive delta.
    check "the first greeks push reached an option of the book (${push:-none})" \
      has_line <(printf '%s\n' "$push") " cu2702\(C78000\|P76000\)=[0-9.]*[1-9]"
    at() { grep -n -m1 -- "$1" "$watch" | cut -d: -f1; }
    check "the rows came before the push, the picture after it" \
      test -n "$(at '^positionbook rows=')" -a -n "$(at '^screenshot screen-5503 ok')" -a \
      "$(at '^positionbook rows=')" -lt "$(at '^positionbook first greeks push')" -a \
      "$(at '^positionbook first greeks push')" -lt "$(at '^screenshot screen-5503 ok')"
    check "the picture of the position book is a PNG" is_png "$folder/shots/screen-5503.png"
    cp "$folder/shots/screen-5503.png" "$folder/$road-screen-5503.png" 2>/dev/null
    mkdir -p "$build/screenshots/positionbook"
    cp "$folder/shots/screen-5503.png" "$build/screenshots/positionbook/positionbook-road.png" 2>/dev/null
    check "the book kept the underlying of its settings" has_line "$folder/SysFiles/User/launcher.ini" "^Underlying=cu2702"
    check "no error box was shown" lacks_line "$watch" "^popup kind=[^3]"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^menu\|^positionbook\|^screenshot' "$watch"
    ;;
  chart_road)
    code=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="instrument" {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
      "$build/dist/demo/demo.ini")
    code=${code#*:}
    tick=$(awk -F, -v c="$code" '$1 == c {print $11; exit}' "$root"/outside/instruments/data/*.csv)
    demo_bound=180
    # The exchange's answer "OK price"; true when a later line has both the price tag and the
    # last bar's close read through the chart's read interface within a tick of it.
    chart_follows() {
      local last=${1#OK } i tag close
      for ((i = 0; i < 100; ++i)); do
        tag=$(sed -n "s/^chart-price code=$code tag=\([0-9.]*\) .*/\1/p" "$folder/logs/watch.log" | tail -1)
        close=$(sed -n "s/^chart-price code=$code tag=[0-9.]* close=\([0-9.]*\) .*/\1/p" "$folder/logs/watch.log" | tail -1)
        [ -n "$tag" ] && [ -n "$close" ] && awk -v a="$tag" -v c="$close" -v b="$last" -v t="$tick" \
          'BEGIN {d = a - b; e = c - b; exit !(d <= t && -d <= t && e <= t && -e <= t)}' && return 0
        sleep 0.1
      done
      echo "the chart's tag is ${tag:-none}, its last close ${close:-none}, the exchange's last price ${last:-none}"
      return 1
    }
    # Two runs, each in a folder of its own: both servers' clocks start before the day session
    # opens, then inside it (the newest bar's interval still running when the chart loads).
    top=$folder
    for moment in pre-open:20261230082500 in-session:20261230100000; do
      when=${moment%%:*}
      folder="$top/$when"
      failed_before=$failures
      mkdir -p "$folder/shots"
      echo "---- the chart road with the clocks at ${moment#*:} ($when)"
      printf -v start 'touch %q' "$folder/shots/go"
      run_demo "$folder/run.out" --clock "${moment#*:}" --order-shots "$folder/shots" \
        --orders "wait,chart:$code,wait" \
        --on-connected "$start" </dev/null &
      demo=$!
      # The chart's price tag and its last bar's close against the exchange's last price, within
      # a tick: the market held and moved three ticks, at once and after 20 s of live ticks.
      follows=()
      if wait_watch "^orders-waiting" 2 900 && wait_watch "^chart-price code=$code " 1 100; then
        for round in start later; do
          [ "$round" = later ] && { ctl "market auto" >/dev/null; sleep 20; }
          ctl "market manual" >/dev/null
          tag=$(sed -n "s/^chart-price code=$code tag=\([0-9.]*\) .*/\1/p" "$folder/logs/watch.log" | tail -1)
          moved=$(ctl "price $code $(awk -v p="$tag" -v t="$tick" 'BEGIN {print p + 3 * t}')")
          chart_follows "$moved" && follows+=("$round")
        done
        ctl "market auto" >/dev/null
      fi
      touch "$folder/shots/go"
      wait "$demo"
      rc=$?
      watch="$folder/logs/watch.log"
      hostsim="$folder/servers/logs/hostsim.log"
      check "$when: the road ends with code 0 (got $rc)" test "$rc" -eq 0
      check "$when: the strategy chart opened from its menu entry" has_line "$watch" "^menu 6001 opened CStratlabChart$"
      check "$when: hostsim answered the chart's bars" has_line "$hostsim" "TR 1001 result 0"
      check "$when: the real-time chart shows $code" has_line "$watch" "^chart-screen kind=1 code=$code series=[1-9]"
      check "$when: the chart's host applied a live update of $code" has_line "$watch" "^chart-live code=$code updates=[1-9]"
      check "$when: the chart's canvas was tagged and the watch connected to it through the main frame, as a Chart object does" \
        has_line "$watch" "^chart-data tag=[A-Za-z]* checked-in=1 interface=given$"
      check "$when: the chart's price tag and last close follow the exchange's last price at once and after 20 s (${follows[*]})" \
        test "${follows[*]}" = "start later"
      check "$when: the picture of the chart is a PNG" is_png "$folder/shots/screen-6001.png"
      check "$when: the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
      grep "^chart-data\|^chart-price code=$code " "$watch" 2>/dev/null | tail -4
      [ "$failures" -ne "$failed_before" ] && { echo "---- logs of the $when run"; show_logs; }
    done
    folder=$top
    # The pictures of the first run are the road's.
    cp "$folder/pre-open/shots/screen-6001.png" "$folder/chart-strategy.png" 2>/dev/null
    ;;
  strategy_road | strategy_alert_road)
    # The watch's strategy driver: the strategy chart (6001) on the demo instrument, the
    # delivered MACD from the indicator chooser, the delivered moving-average cross applied from the chart toolbar's strategy button through the
    # chooser and the trade settings (inputs of one and two ticks, one lot, automatic orders,
    # or alert orders whose window's order button the driver presses), its first two signals'
    # orders filled at the exchange.
    code=$(demo_setting instrument)
    code=${code#*:}
    account="$(demo_setting broker)/$(demo_setting user)"
    mode=automatic
    [ "$road" = strategy_alert_road ] && mode=alert
    demo_bound=280
    watch="$folder/logs/watch-utf8.log"
    hostsim="$folder/servers/logs/hostsim.log"
    exchange_log="$folder/servers/logs/ctpexchange.log"
    mkdir -p "$folder/shots"
    # Once connected and the exchange's market is held, the driver starts; the road holds the
    # terminal until the exchange's books are taken after the driver's end. The market stays
    # held until the strategy is applied, so no tick becomes a bar between the chart's load
    # and the apply.
    printf -v ready 'touch %q; for ((i = 0; i < 300; ++i)); do [ -e %q ] && break; sleep 0.1; done; touch %q; for ((i = 0; i < 2500; ++i)); do grep -q "^strategy-done" %q && break; sleep 0.1; done; for ((i = 0; i < 100; ++i)); do [ -e %q ] && break; sleep 0.1; done; true' \
      "$folder/connected" "$folder/market.held" "$folder/shots/strategy-go" "$folder/logs/watch.log" "$folder/books.taken"
    # A night-session hour of the exchange's clock: the market trades, and its ticks come after
    # the bars of the day hostsim answers for the chart, so that each becomes a bar.
    TERMINAL_WATCH_STRATEGY=MACross TERMINAL_WATCH_STRATEGY_MODE=$mode run_demo "$folder/run.out" \
      --clock 20261216213000 --order-shots "$folder/shots" --on-connected "$ready" </dev/null &
    demo=$!
    before="" books="" report="$folder/RSList.rpt"
    # The exchange's books before the strategy is applied and after its orders; the report
    # file as the running terminal has it (its manager removes it when the terminal ends).
    held=""
    for ((i = 0; i < 900; ++i)); do
      [ -e "$folder/connected" ] && { held=$(ctl "market manual"); break; }
      kill -0 "$demo" 2>/dev/null || break
      sleep 0.1
    done
    touch "$folder/market.held"
    wait_watch "^strategy-chart period=" 1 900 && before=$(ctl "books $account")
    wait_watch "^strategy-applied " 1 900
    resumed=$(ctl "market auto")
    if wait_watch "^strategy-done" 1 2600; then
      books=$(ctl "books $account")
      cp "$(find "$folder" -maxdepth 2 -ipath "$folder/data/RSList.rpt" | head -1)" "$report" 2>/dev/null
    fi
    touch "$folder/books.taken"
    wait "$demo"
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the exchange's market was held until the apply ('$held') and went on ('$resumed')" \
      test "$held" = OK -a "$resumed" = OK
    check "the strategy chart (kind 1) opened on $code" has_line "$watch" "^strategy-chart opened [A-Z]*:$code kind=1$"
    check "hostsim answered the chart's bars" has_line "$hostsim" "TR 1001 result 0"
    check "the strategy chart shows its series" has_line "$watch" "^strategy-chart series=[1-9]"
    check "and turned to one-tick bars from its toolbar" has_line "$watch" "^strategy-chart period=0:1 count=[1-9]"
    check "the chart took the live ticks as bars" has_line "$watch" "^strategy-chart live updates=[1-9]"
    check "the indicator chooser (指标选择) chose the delivered MACD" has_line "$watch" "^strategy-chooser 指标选择 chose MACD$"
    check "the strategy chooser (策略选择) chose the delivered MACross" has_line "$watch" "^strategy-chooser 策略选择 chose MACross$"
    check "the trade settings took its inputs Fast 1 and Slow 2" \
      test "$(grep -c '^strategy-sheet input \(Fast=1\|Slow=2\)$' "$watch")" -eq 2
    check "the driver's monitor is registered with the process's order manager" has_line "$watch" "^strategy-monitor registered manager=1$"
    want=2
    [ "$mode" = alert ] && want=1
    check "the trade settings were set to $mode mode at price kind 8, one lot" \
      has_line "$watch" "^strategy-sheet mode=$want price=8 qty=1 start=entry$"
    [ "$mode" = automatic ] && check "the automatic orders were confirmed" has_line "$watch" "^strategy-confirm .* pressed$"
    check "the strategy was applied in $mode mode" has_line "$watch" "^strategy-applied mode=$want price=8 qty=1 result=1$"
    # The first two signals that filled (the entry, then its exit): raised, sent, answered.
    filled=$(sed -n 's/^strategy-notice 312[0-9] signal=\([0-9]*\) type=[1-4] status=13 .*/\1/p' "$watch" | awk '!seen[$0]++' | head -2)
    check "two signals filled (${filled//$'\n'/ })" test "$(printf '%s\n' $filled | grep -c .)" -eq 2
    for seq in $filled; do
      check "signal $seq was raised" has_line "$watch" "^strategy-notice 3124 signal=$seq type=[1-4] "
      check "its order frame was answered 3 (3525)" has_line "$watch" "^strategy-order 3525 signal=$seq answer=3$"
      check "its order answer (2098, 53000) reached the order manager" \
        has_line "$watch" "^strategy-trade 2046 kind=2098 tr=53000 result=0 seq=$seq$"
      check "the manager's notice shows it filled whole (status 13)" \
        has_line "$watch" "^strategy-notice 312[0-9] signal=$seq type=[1-4] status=13 filled=\([1-9]\) qty=\1$"
    done
    check "the fills (2099) reached the order manager" \
      test "$(grep -c '^strategy-trade 2046 kind=2099 tr=[0-9]* result=0 ' "$watch")" -ge 2
    check "the driver saw both orders filled" has_line "$watch" "^strategy-done$"
    inserts=$(grep -c "order insert: .*instrument $code, answer accepted" "$exchange_log" 2>/dev/null)
    check "the exchange took at least two inserts (got ${inserts:-0})" test "${inserts:-0}" -ge 2
    check "one insert per order reference" \
      test -z "$(sed -n 's/.*order insert: session \([0-9-]*\), ref \([^,]*\),.*/\1 \2/p' "$exchange_log" | sort | uniq -d)"
    # The back-test report from the chart toolbar's button: its summary figures are those summed from
    # its trade list, each within the rounding of the figures it shows.
    check "the performance report opened from the chart toolbar's button" has_line "$watch" "^strategy-report opened "
    check "its trade list holds closed trades" has_line "$watch" "^strategy-report trade-list rows=[0-9]* closed=[1-9]"
    for figure in net net-with-open running-total gross-profit gross-loss trades winners losers; do
      line=$(grep "^strategy-report figure $figure " "$watch" | tail -1)
      check "its summary's $figure is the trade list's (${line#strategy-report figure $figure })" \
        awk -v l="$line" 'BEGIN {
          n = split(l, f, /[ =]/); for (i = 1; i < n; ++i) v[f[i]] = f[i + 1]
          d = v["summary"] - v["list"]; exit !(l != "" && d <= v["within"] && -d <= v["within"]) }'
    done
    check "the picture of the report is a PNG" is_png "$folder/shots/backtest-report.png"
    cp "$folder/shots/backtest-report.png" "$folder/$road-backtest-report.png" 2>/dev/null
    # The run ends flat: the chart's close box takes the strategy off, the orders it sent fill,
    # and the lots it still holds are closed from the positions list (a double click on the
    # row of each side, its lots in the close dialog), so that the account holds what it held
    # before.
    check "the chart screen was closed by its close box" has_line "$watch" "^strategy-chart closed yes$"
    held=$(sed -n 's/^strategy-flat orders=[0-9]* filled long=\([0-9]*\) short=\([0-9]*\)$/\1 \2/p' "$watch")
    check "every order the strategy sent filled before the closing, leaving it lots (long, short: ${held:-none})" \
      test -n "$held" -a "$held" != "0 0"
    sides=$(for n in $held; do [ "$n" -gt 0 ] && echo side; done | grep -c .)
    check "a row of the positions list opened the close dialog for each side held" \
      test "$(grep -c "^strategy-flat close dialog mode=[23] qty=[1-9] price=[0-9]" "$watch")" -eq "$sides"
    check "the list shows each side's lots as before the strategy" \
      test "$(grep -c "^strategy-flat positions $code .* as before$" "$watch")" -eq "$sides"
    check "the account holds at the end what it held before the apply ('$before', '$books')" \
      test -n "$before" -a "$before" = "$books"
    check "the picture of the close dialog is a PNG" is_png "$folder/shots/close-dialog.png"
    size=$(stat -c %s "$report" 2>/dev/null)
    check "data/RSList.rpt holds whole records, two at least (${size:-no} bytes)" \
      test "${size:-0}" -ge 1200 -a $((${size:-1} % 600)) -eq 0
    records=$((${size:-0} / 600)) whole=0
    for ((r = 0; r < records; ++r)); do
      [ "$(od -An -t d4 -j $((r * 600 + 110)) -N 4 "$report" 2>/dev/null | tr -d ' ')" = 13 ] && whole=$((whole + 1))
      check "record $r's password bytes are zero" \
        test "$(od -An -t u1 -j $((r * 600 + 62)) -N 8 "$report" 2>/dev/null | tr -s ' ' '\n' | grep -vc '^0*$')" -eq 0
    done
    check "two of its records at least have status 13 (got $whole)" test "$whole" -ge 2
    check "the account is not in the clear in the report file" test -z "$(grep -aF -- "$(demo_setting user)" "$report" 2>/dev/null)"
    check "the monitor screen (6002) opened afterwards" has_line "$watch" "^strategy-monitor-screen opened CSystemMonitor$"
    check "it lists both signals" test "$(grep -c '^strategy-monitor-signal ' "$watch")" -ge 2
    check "it lists both orders as 全部成交" test "$(grep -c '^strategy-monitor-order .*|全部成交$' "$watch")" -ge 2
    check "its 成交 tab lists both" has_line "$watch" "^strategy-monitor-tab 1 rows=\([2-9]\|[1-9][0-9]\+\)$"
    check "its 未成交 tab was listed" has_line "$watch" "^strategy-monitor-tab 2 rows=[0-9]\+$"
    if [ "$mode" = alert ]; then
      check "the alert window appeared with the signals" has_line "$watch" "^strategy-alert shown rows=[1-9]"
      check "the driver pressed its order button for each of the two" \
        test "$(grep -c '^strategy-alert pressed 下单$' "$watch")" -ge 2
      check "and the window closed once its rows were ordered" has_line "$watch" "^strategy-alert closed$"
      check "the picture of the alert window is a PNG" is_png "$folder/shots/alert-window.png"
      cp "$folder/shots/alert-window.png" "$folder/strategy-alert-window.png" 2>/dev/null
    fi
    for shot in strategy-chart monitor-signals monitor-orders-all monitor-orders-filled monitor-orders-unfilled; do
      check "the picture $shot is a PNG" is_png "$folder/shots/$shot.png"
      cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null
    done
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    grep '^strategy' "$watch" 2>/dev/null
    ;;
  strategy_minute_road)
    # The watch's strategy driver timed: the strategy chart (6001) on the demo instrument at one
    # minute a bar, tagged for its read interface, the delivered moving-average cross (Fast 2,
    # Slow 3) in automatic orders at the price kinds its trade settings deliver; the run ends
    # once the newest bar starts four minutes after the first live one.
    code=$(demo_setting instrument)
    code=${code#*:}
    minutes=3
    demo_bound=440
    watch="$folder/logs/watch-utf8.log"
    exchange_log="$folder/servers/logs/ctpexchange.log"
    mkdir -p "$folder/shots"
    # As the strategy road: the market is held from the connection until the apply, and the
    # terminal until the road has counted the exchange's inserts after the driver's end.
    printf -v ready 'touch %q; for ((i = 0; i < 300; ++i)); do [ -e %q ] && break; sleep 0.1; done; touch %q; for ((i = 0; i < 4000; ++i)); do grep -q "^strategy-done" %q && break; sleep 0.1; done; for ((i = 0; i < 200; ++i)); do [ -e %q ] && break; sleep 0.1; done; true' \
      "$folder/connected" "$folder/market.held" "$folder/shots/strategy-go" "$folder/logs/watch.log" "$folder/inserts.counted"
    TERMINAL_WATCH_STRATEGY=MACross TERMINAL_WATCH_STRATEGY_PERIOD=minute:1 TERMINAL_WATCH_STRATEGY_INPUTS=Fast=2,Slow=3 \
      TERMINAL_WATCH_STRATEGY_PRICE=delivered TERMINAL_WATCH_STRATEGY_MINUTES=$minutes run_demo "$folder/run.out" \
      --clock 20261216213000 --order-shots "$folder/shots" --on-connected "$ready" </dev/null &
    demo=$!
    held=""
    for ((i = 0; i < 900; ++i)); do
      [ -e "$folder/connected" ] && { held=$(ctl "market manual"); break; }
      kill -0 "$demo" 2>/dev/null || break
      sleep 0.1
    done
    touch "$folder/market.held"
    resumed=""
    if wait_watch "^strategy-applied " 1 900; then
      resumed=$(ctl "market auto")
      # Each bar the chart appends moves the market a long way to the other side of the day's
      # middle, so that the bars' closes go up and down and the averages cross as bars end.
      limits=$(grep -a -m1 '^strategy-limits ' "$folder/logs/watch.log")
      upper=$(sed -n 's/.* upper=\([0-9.]*\).*/\1/p' <<<"$limits")
      lower=$(sed -n 's/.* lower=\([0-9.]*\).*/\1/p' <<<"$limits")
      middle=$(awk -v u="${upper:-0}" -v l="${lower:-0}" 'BEGIN { printf "%d", (u + l) / 20 * 10 }')
      seen=0 moves=0
      for ((i = 0; i < 4000; ++i)); do
        grep -aq "^strategy-done" "$folder/logs/watch.log" 2>/dev/null && break
        kill -0 "$demo" 2>/dev/null || break
        bars=$(grep -ac '^strategy-bar appended=' "$folder/logs/watch.log" 2>/dev/null)
        if [ "${bars:-0}" -gt "$seen" ] && [ "$middle" -gt 0 ]; then
          seen=$bars
          moves=$((moves + 1))
          ctl "price $code $((middle + (moves % 2 == 1 ? 600 : -600)))" >/dev/null
        fi
        sleep 0.1
      done
    fi
    # The orders of the last signals reach the exchange after the driver's end.
    sent=$(grep -ac '^strategy-order 3525 signal=[0-9]* answer=3$' "$folder/logs/watch.log" 2>/dev/null)
    for ((i = 0; i < 100; ++i)); do
      [ "$(grep -c "order insert: .*instrument $code," "$exchange_log" 2>/dev/null)" -ge "${sent:-0}" ] && break
      sleep 0.1
    done
    touch "$folder/inserts.counted"
    wait "$demo"
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the exchange's market was held until the apply ('$held') and went on ('$resumed')" \
      test "$held" = OK -a "$resumed" = OK
    check "the strategy chart (kind 1) opened on $code" has_line "$watch" "^strategy-chart opened [A-Z]*:$code kind=1$"
    check "and turned to 1-minute bars from its toolbar" has_line "$watch" "^strategy-chart period=1:60 count=[1-9]"
    check "its canvas was tagged and the watch checked in under the tag" has_line "$watch" "^strategy-bars tag=RoadBars checked-in=1 count=[1-9]"
    check "the strategy chooser (策略选择) chose the delivered MACross" has_line "$watch" "^strategy-chooser 策略选择 chose MACross$"
    check "the trade settings took its inputs Fast 2 and Slow 3" \
      test "$(grep -c '^strategy-sheet input \(Fast=2\|Slow=3\)$' "$watch")" -eq 2
    check "the trade settings deliver the current price (kind 0) for entries and exits" \
      has_line "$watch" "^strategy-sheet mode=2 price=0 qty=1 start=entry$"
    check "the automatic orders were confirmed" has_line "$watch" "^strategy-confirm .* pressed$"
    check "the strategy was applied in automatic mode" has_line "$watch" "^strategy-applied mode=2 price=0 qty=1 result=1$"
    check "the market was moved at each new bar (${moves:-0} moves)" test "${moves:-0}" -ge $((minutes + 1))
    # The bars: one a minute by the exchange's clock, none twice, none left out, never one a tick.
    at_end=$(grep -m1 '^strategy-bars at-end ' "$watch")
    gained=$(sed -n 's/.* gained=\([0-9]*\).*/\1/p' <<<"$at_end")
    updates=$(sed -n 's/.* live-updates=\([0-9]*\).*/\1/p' <<<"$at_end")
    times="$folder/bar-times.txt"
    sed -n 's/^strategy-bar-time \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$watch" >"$times"
    echo "bars gained: ${gained:-none} in $(grep -c '^strategy-bar appended=' "$watch") appends, live ticks: ${updates:-none}"
    sed 's/^/  bar /' "$times"
    check "the run reached its last minute" lacks_line "$watch" "^strategy-bars the run did not reach"
    check "the chart gained a bar a minute over $minutes whole minutes and the two around them (${gained:-none})" \
      test "${gained:-0}" -eq $((minutes + 2))
    check "each bar gained starts a minute after the one before, on the exchange's clock (21:30 on)" \
      awk -v n="${gained:-0}" '{ m = int($2 / 1000000); m = int(m / 100) * 60 + m % 100
        if ($1 != 20261216 || m < 21 * 60 + 30 || m > 22 * 60 || (NR > 1 && m != last + 1)) bad = 1; last = m }
        END { exit !(NR == n && n > 0 && !bad) }' "$times"
    check "the chart took each bar's many ticks into it (${updates:-0} live ticks for ${gained:-0} bars)" \
      test "${updates:-0}" -ge $((10 * ${gained:-1}))
    check "each append the canvas told was one bar" \
      test "$(grep -c '^strategy-bar appended=' "$watch")" -eq "${gained:-0}"
    # The signals: no bar's signal twice, at most an entry and an exit a bar (a reversal), each
    # on a bar gained; each reached the order manager once.
    chart_signals=$(sed -n 's/^strategy-chart-signal type=\([1-4]\) kind=[0-9]* time=\([0-9]*\) .*/\2 \1/p' "$watch" |
      awk '{ print substr($1, 1, length($1) - 6), $2 }')
    manager_signals=$(sed -n 's/^strategy-signal signal=[0-9]* type=\([1-4]\) time=\([0-9]*\)[.0-9]* .*/\2 \1/p' "$watch" |
      awk '{ print substr($1, 1, 12), $2 }')
    raised=$(grep -c . <<<"$chart_signals")
    echo "signals raised by the chart: $raised"
    sed 's/^/  signal /' <<<"$chart_signals"
    check "the moves made the averages cross: two signals at least ($raised)" test "$raised" -ge 2
    check "no bar's signal of a type was raised twice" test -z "$(sort <<<"$chart_signals" | uniq -d)"
    check "at most one entry and one exit a bar" test -z "$(awk '{ print $1, ($2 % 2 == 1 ? "entry" : "exit") }' <<<"$chart_signals" | sort | uniq -d)"
    # A signal is timed by the bar it was raised on: within it or at its end.
    bar_minutes=$(awk '{ m = int($2 / 1000000); m = int(m / 100) * 60 + m % 100
      for (k = 0; k < 2; ++k) printf "%s%02d%02d\n", $1, int((m + k) / 60), (m + k) % 60 }' "$times")
    check "every signal is on a bar gained" \
      test -z "$(awk '{ print $1 }' <<<"$chart_signals" | grep -vxF -f <(printf '%s\n' $bar_minutes))"
    # Trading starts at the first entry: an exit before it is told as incomplete, not ordered.
    first=$(sort <<<"$manager_signals" | head -1 | cut -d' ' -f1)
    check "every signal the manager took is one the chart raised, once" \
      test -n "$first" -a -z "$(comm -13 <(sort <<<"$chart_signals") <(sort <<<"$manager_signals"))"
    check "the chart's signals the manager did not take are exits before the first entry" \
      test -z "$(comm -23 <(sort <<<"$chart_signals") <(sort <<<"$manager_signals") | awk -v f="${first:-0}" '$2 % 2 == 1 || $1 > f')"
    # The orders: one frame for a signal at most, one insert at the exchange for a frame, each
    # at the current price the chart showed as its signal rose, inside the day's limits.
    sent_seqs=$(sed -n 's/^strategy-order 3525 signal=\([0-9]*\) answer=3$/\1/p' "$watch")
    sent=$(grep -c . <<<"$sent_seqs")
    inserts="$folder/inserts.txt"
    grep "order insert: .*instrument $code," "$exchange_log" 2>/dev/null >"$inserts"
    echo "orders sent: $sent, inserts at the exchange: $(grep -c . "$inserts")"
    sed 's/^/  /' "$inserts"
    check "no signal sent two orders" test -z "$(sort <<<"$sent_seqs" | uniq -d)"
    check "the strategy sent an order for a signal at most ($sent for $raised)" test "$sent" -ge 1 -a "$sent" -le "$raised"
    check "the exchange took one insert for each order sent" test "$(grep -c 'answer accepted' "$inserts")" -eq "$sent" -a "$(grep -c . "$inserts")" -eq "$sent"
    check "one insert per order reference" \
      test -z "$(sed -n 's/.*order insert: session \([0-9-]*\), ref \([^,]*\),.*/\1 \2/p' "$inserts" | sort | uniq -d)"
    wanted=$(awk -v seqs="$(echo $sent_seqs)" '/^strategy-signal signal=/ {
        s = $2; sub(/^signal=/, "", s); c = $NF; sub(/^current=/, "", c); if (!(s in cur)) cur[s] = c }
      END { n = split(seqs, q, " "); for (i = 1; i <= n; ++i) print cur[q[i]] }' "$watch")
    priced=$(sed -n 's/.*, price \([0-9.]*\)$/\1/p' "$inserts")
    echo "the chart's current prices of the sent signals: $(echo $wanted); the inserts' prices: $(echo $priced)"
    check "each insert went at the chart's current price of its signal, in turn" \
      test -n "$priced" -a "$(echo $priced)" = "$(echo $wanted)"
    check "no insert went at a day's limit (${lower:-?}, ${upper:-?})" \
      test -n "$upper" -a -z "$(grep -xF -e "$upper" -e "$lower" <<<"$priced")"
    check "the picture of the chart is a PNG" is_png "$folder/shots/strategy-chart.png"
    cp "$folder/shots/strategy-chart.png" "$folder/$road-strategy-chart.png" 2>/dev/null
    check "the chart screen was closed by its close box" has_line "$watch" "^strategy-chart closed yes$"
    check "the monitor screen (6002) opened afterwards" has_line "$watch" "^strategy-monitor-screen opened CSystemMonitor$"
    check "the driver ended" has_line "$watch" "^strategy-done$"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    [ "$failures" -ne 0 ] && grep '^strategy' "$watch" | grep -v '^strategy-bar-time'
    ;;
  strategy_optimise_road)
    # The watch's strategy driver on the simulation chart of the menu (6012, 程序化交易 →
    # 模拟图表): the delivered moving-average cross from the chart's strategy chooser, both
    # inputs given ranges in the trade settings' input dialog (its 最优化 box ticked), the
    # sheet confirmed; the optimiser runs with its progress window, its end opens the
    # optimisation report, whose result grid the driver sorts by net profit with a click on
    # its heading and reads. The road reads the run's result file while the terminal runs.
    code=$(demo_setting instrument)
    code=${code#*:}
    demo_bound=200
    watch="$folder/logs/watch-utf8.log"
    hostsim="$folder/servers/logs/hostsim.log"
    mkdir -p "$folder/shots"
    # The driver starts once connected; the terminal is held until the result file is taken.
    printf -v ready 'touch %q; for ((i = 0; i < 1500; ++i)); do grep -q "^strategy-done" %q && break; sleep 0.1; done; for ((i = 0; i < 100; ++i)); do [ -e %q ] && break; sleep 0.1; done; true' \
      "$folder/shots/strategy-go" "$folder/logs/watch.log" "$folder/table.taken"
    # The exchange's clock of the strategy roads, so that hostsim answers the same bars each run.
    TERMINAL_WATCH_STRATEGY=MACross TERMINAL_WATCH_STRATEGY_MODE=optimise run_demo "$folder/run.out" \
      --clock 20261216213000 --order-shots "$folder/shots" --on-connected "$ready" </dev/null &
    demo=$!
    table="$folder/optimise.tbl"
    if wait_watch "^strategy-done" 1 1500; then
      found=$(find "$folder/Simulation" -name '*.tbl' 2>/dev/null)
      [ "$(printf '%s\n' $found | grep -c .)" -eq 1 ] && cp "$found" "$table"
    fi
    touch "$folder/table.taken"
    wait "$demo"
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$folder/logs/watch.log" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the simulation chart (kind 2) opened on $code" has_line "$watch" "^strategy-chart opened [A-Z]*:$code kind=2$"
    check "hostsim's simulation port answered the chart's bars" has_line "$hostsim" "sim#[0-9]* .* TR 1001 result 0"
    check "the simulation chart shows its series" has_line "$watch" "^strategy-chart series=[1-9]"
    check "the strategy chooser (策略选择) chose the delivered MACross" has_line "$watch" "^strategy-chooser 策略选择 chose MACross$"
    check "the input dialog took the ranges Fast 2..5/1 and Slow 10..20/5" \
      test "$(grep -c '^strategy-sheet optimise \(Fast=2\.\.5/1\|Slow=10\.\.20/5\)$' "$watch")" -eq 2
    check "the trade settings were confirmed" has_line "$watch" "^strategy-sheet simulation .* qty=1 confirmed$"
    check "the progress window (策略模拟执行状态) opened" has_line "$watch" "^strategy-progress opened 策略模拟执行状态$"
    check "it was shown until the run ended, all 12 back-tests done" has_line "$watch" "^strategy-progress at the end shown .* 12/12 "
    check "and closed then" has_line "$watch" "^strategy-progress closed$"
    check "the picture of the progress window is a PNG" is_png "$folder/shots/optimise-progress.png"
    check "the run's end opened the optimisation report with its grid" has_line "$watch" "^strategy-optimise report .* rows=[1-9]"
    check "the grid was sorted by a click on its 总盈亏 heading" has_line "$watch" "^strategy-optimise heading 总盈亏 clicked$"
    check "the picture of the report is a PNG" is_png "$folder/shots/optimise-report.png"
    # The result file (the optimisation result file's layout): its header's entries, then
    # rows of a 372-byte head (round, kind, the 360-byte report whose all-trades block starts
    # at 240: gross loss at 8, gross profit at 16) and its pairs of input index and value.
    size=$(stat -c %s "$table" 2>/dev/null)
    check "the run's result file was found (${size:-no} bytes)" test "${size:-0}" -gt 414
    i32() { od -An -t d4 -j "$1" -N 4 "$table" | tr -d ' '; }
    f64() { od -An -t f8 -j "$1" -N 8 "$table" | tr -d ' '; }
    rows="$folder/optimise-rows.txt"
    : >"$rows"
    if [ "${size:-0}" -gt 414 ]; then
      entries=$(i32 406) at=$((414 + $(i32 410)))
      for ((e = 0; e < entries && e < 64; ++e)); do at=$((at + 4 + $(i32 $at) + 4 + 32)); done
      while [ $((at + 372)) -le "$size" ]; do
        pairs=$(i32 $((at + 368)))
        [ "$pairs" -ge 0 ] && [ $((at + 372 + pairs * 12)) -le "$size" ] || break
        line="$(i32 $((at + 4))) $(f64 $((at + 256))) $(f64 $((at + 264)))"
        for ((k = 0; k < pairs; ++k)); do line+=" $(i32 $((at + 372 + k * 12))):$(f64 $((at + 376 + k * 12)))"; done
        echo "$line" >>"$rows"
        at=$((at + 372 + pairs * 12))
      done
    fi
    # Each row of kind 1: net profit (gross profit + gross loss), then Fast and Slow (inputs 0, 1).
    results=$(awk '$1 == 1 { f = s = ""; for (i = 4; i <= NF; ++i) { split($i, p, ":"); if (p[1] == 0) f = p[2]; if (p[1] == 1) s = p[2] }
      printf "%.6f %g %g\n", $3 + $2, f, s }' "$rows")
    check "the file holds a back-test for each of the 4 x 3 combinations" \
      test "$(printf '%s\n' "$results" | awk 'NF == 3 { print $2, $3 }' | sort -u | grep -c .)" -eq 12
    check "the back-tests traded: their net profits differ" \
      test "$(printf '%s\n' "$results" | awk 'NF == 3 { print $1 }' | sort -u | grep -c .)" -ge 2
    grid=$(sed -n 's/^strategy-optimise row [0-9]* Fast=\([^ ]*\) Slow=\([^ ]*\) net=\([^ ]*\) .*/\3 \1 \2/p' "$watch" | tr -d ,)
    check "the grid lists the 12 back-tests" test "$(printf '%s\n' "$grid" | grep -c .)" -eq 12
    # The grid's rows are the file's, each net profit as the grid rounds it.
    check "each grid row shows its back-test's net profit" awk -v file="$results" -v grid="$grid" 'BEGIN {
        n = split(file, f, "\n"); for (i = 1; i <= n; ++i) { split(f[i], x, " "); net[x[2] " " x[3]] = x[1] }
        m = split(grid, g, "\n"); ok = m == 12
        for (i = 1; i <= m; ++i) { split(g[i], y, " "); k = (y[2] + 0) " " (y[3] + 0)
          if (!(k in net) || (net[k] - y[1] > 0.5 || y[1] - net[k] > 0.5)) ok = 0 }
        exit !ok }'
    best=$(printf '%s\n' "$results" | sort -g -r | head -1)
    line=$(grep "^strategy-optimise best " "$watch" | tail -1)
    check "the best row ($line) is the file's best back-test (${best:-none})" awk -v best="$best" -v line="$line" -v file="$results" 'BEGIN {
        split(best, b, " "); n = split(line, w, /[ =]/); for (i = 1; i < n; ++i) v[w[i]] = w[i + 1]
        gsub(",", "", v["net"]); d = v["net"] - b[1]
        m = split(file, f, "\n"); hit = 0
        for (i = 1; i <= m; ++i) { split(f[i], x, " "); if (x[1] == b[1] && x[2] == v["Fast"] + 0 && x[3] == v["Slow"] + 0) hit = 1 }
        exit !(line != "" && best != "" && hit && d <= 0.5 && -d <= 0.5) }'
    check "the chart carries the best result as its strategy" has_line "$watch" "^strategy-optimise chart strategy=1$"
    check "the picture of the chart is a PNG" is_png "$folder/shots/optimise-chart.png"
    check "no log holds the password" no_password_in "$folder/logs" "$folder/servers/logs" "$folder/run.out"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    for shot in optimise-progress optimise-report optimise-chart; do cp "$folder/shots/$shot.png" "$folder/$road-$shot.png" 2>/dev/null; done
    grep '^strategy' "$watch" 2>/dev/null
    ;;
  data_link_road | data_link_lost_road)
    code=$(demo_setting instrument)
    code=${code#*:}
    mkdir -p "$folder/shots"
    mkdir -p "$folder/SysFiles/User"
    printf '[Order Info]\r\nEnterWnd=1\r\n[Fuopt Info]\r\nMesu Price=6\r\n' >"$folder/SysFiles/User/OrderSet.ini"
    demo_bound=260
    # The chart, the board, the click order and the option chain (each with a tick list) and
    # the quote form (a user screen) open, then the watch holds twice (while the data server is
    # down and while it is made good or tried on) before it buys one lot 3 ticks above the
    # price its dialog starts at, and holds once more.
    TERMINAL_WATCH_DATA_LINK=1 run_demo "$folder/run.out" --hostsim-restarts --order-shots "$folder/shots" \
      --orders "chart:$code,open:1102,open:2001,open:5202,open:1105,wait,wait,$code:1:+3,wait" </dev/null &
    demo=$!
    raw="$folder/logs/watch.log"
    hostsim="$folder/servers/logs/hostsim.log"
    hostsim_pid() {
      local p
      for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$folder/hostsim" ] && { echo "${p#/proc/}"; return; }
      done
    }
    moves() {  # the quotes taken by the ticker, board and chart at the last count at or before line $1
      head -n "$1" "$raw" | sed -n 's/^data-link moves ticker=\([0-9]*\) board=\([0-9]*\) chart=\([0-9]*\)$/\1 \2 \3/p' | tail -1
    }
    lines() { wc -l <"$raw" 2>/dev/null || echo 0; }
    # All three moved after line $1 (each count above its value then); bound 30 s.
    moved_after() {
      local i before after
      before=$(moves "$1")
      for ((i = 0; i < 300; ++i)); do
        after=$(moves "$(lines)")
        [ -n "$before" ] && [ -n "$after" ] && awk -v b="$before" -v a="$after" \
          'BEGIN { split(b, x, " "); split(a, y, " "); exit !(y[1] > x[1] && y[2] > x[2] && y[3] > x[3]) }' && return 0
        sleep 0.1
      done
      echo "the screens did not all move after line $1 (before '$before', now '$after')"
      return 1
    }
    killed="" lost_at="" restored_at="" logins_before=""
    if wait_watch "^orders-waiting" 1 1200 &&
      wait_watch "^data-link moves ticker=[1-9][0-9]* board=[1-9][0-9]* chart=[1-9]" 1 300; then
      logins_before=$(grep -c 'TR 501 result 0' "$hostsim" 2>/dev/null)
      pid=$(hostsim_pid)
      [ -n "$pid" ] && kill -KILL "$pid" && killed=$pid
      wait_watch "^data-link state=lost recovering=1" 1 100 && lost_at=$(date +%s.%N)
      wait_watch "^popup kind=5$" 1 100
      if [ "$road" = data_link_road ]; then
        # Down for two seconds at least: the first attempts fail.
        wait_watch "^data-link state=lost recovering=1 attempts=[1-9]" 1 150
        sleep 2
        touch "$folder/servers/hostsim.start"
        touch "$folder/shots/go"
        wait_watch "^data-link state=up recovering=0" 2 300 &&
          restored_at=$(grep -n '^data-link state=up recovering=0' "$raw" | tail -1 | cut -d: -f1)
        [ -n "$restored_at" ] && moved_after "$restored_at"
      else
        touch "$folder/shots/go"
        # The ten fast attempts take about a minute; the first steady one follows 30 s later.
        wait_watch "^data-link state=lost recovering=1 attempts=11$" 1 1500
      fi
      touch "$folder/shots/go"
      wait_watch "^orders-waiting" 3 900
      [ "$road" = data_link_road ] && wait_watch "^notice kind=2099 " 1 300
    fi
    touch "$folder/shots/go"
    wait "$demo"
    rc=$?
    watch="$folder/logs/watch-utf8.log"
    iconv -f GB18030 -t UTF-8 -c "$raw" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the chart took $code as it was typed into its symbol box" has_line "$watch" "^chart symbol $code typed into its symbol box$"
    check "the chart showed live updates of $code" has_line "$watch" "^chart-live code=$code updates=[1-9]"
    check "the board opened from its menu entry" has_line "$watch" "^menu 1102 opened "
    check "hostsim was killed (pid '${killed}')" test -n "$killed"
    check "the loss was seen at once: the link down and connecting again" test -n "$lost_at"
    check "one pop-up told it" test "$(grep -c '^popup kind=5$' "$watch")" -eq 1
    check "the notice named the data server" has_line "$watch" "^data-link notice 重新连接数据服务器([^)]\+)中"
    check "no lost-connection dialog came up" lacks_line "$watch" "^reconnect:"
    check "the exchange's link stayed up" lacks_line "$watch" "^connection exchange=lost"
    if [ "$road" = data_link_road ]; then
      check "the terminal connected and logged in again by itself (line ${restored_at:-none})" test -n "$restored_at"
      check "hostsim answered the second log-in" \
        test "$(grep -c 'TR 501 result 0' "$hostsim" 2>/dev/null)" -gt "${logins_before:-99}"
      check "the restored link was told" test "$(grep -c '^popup kind=' "$watch")" -ge 2
      check "the ticker, the board and the chart took quotes after it" moved_after "${restored_at:-999999}"
      check "the order after it went out once" test "$(grep -c '^order-answer 3 ' "$watch")" -eq 1
      check "and filled" has_line "$watch" "^notice kind=2099 "
      relogged=$(grep -n 'TR 501 result 0' "$hostsim" 2>/dev/null | tail -1 | cut -d: -f1)
      check "the order dialog took its start price from the restarted hostsim" \
        test "$(tail -n +"${relogged:-999999}" "$hostsim" 2>/dev/null | grep -c 'TR 1130 result 0')" -ge 1
      check "the notice told the link made good" has_line "$watch" "^data-link notice 数据服务器([^)]\+)连接成功"
      # After the new log-in the screens ask again: the ticker's and the board's quotes,
      # the chart's bars.
      check "the ticker and the board asked for their quotes again" \
        test "$(tail -n +"${relogged:-999999}" "$hostsim" 2>/dev/null | grep -c 'TR 111[01] result 0')" -ge 2
      check "the chart asked for its bars again" \
        test "$(tail -n +"${relogged:-999999}" "$hostsim" 2>/dev/null | grep -c 'TR 1001 result 0')" -ge 1
      after_login() { tail -n +"${relogged:-999999}" "$hostsim" 2>/dev/null | grep -c "TR $1 result 0"; }
      check "the two tick lists asked for their first pages again ($(after_login 1120))" test "$(after_login 1120)" -ge 2
      check "the two summaries asked for their quotes again ($(after_login 1100))" test "$(after_login 1100)" -ge 2
      # The chain's underlying, the quote form's automatic request and the order dialog's
      # start price.
      check "the quote form sent its automatic request again ($(after_login 1130))" test "$(after_login 1130)" -ge 3
    else
      check "past the fast attempts the link is tried on" \
        has_line "$watch" "^data-link state=lost recovering=1 attempts=11$"
      check "and never given up" lacks_line "$watch" "^data-link state=lost recovering=0"
      check "that it goes on trying was told once" \
        test "$(grep -c '^data-link notice 数据服务器([^)]\+)多次重新连接失败.*每30秒再试一次' "$watch")" -eq 1
      check "and its pop-up came up" test "$(grep -c '^popup kind=' "$watch")" -ge 2
      # Choosing the symbol on the quote screen sends the linked screens' requests, which the
      # terminal answers itself while the data server is down: the box that tells it is read
      # and answered with its OK before the order goes on.
      check "the box telling the data server is not connected was answered with its OK" \
        has_line "$watch" "^message-box '未连接[^']\+服务器\.' answered OK$"
      check "the order dialog started at a price without the data server" has_line "$watch" "^dialog price=[1-9]"
      check "its order went out once" test "$(grep -c '^order-answer 3 ' "$watch")" -eq 1
    fi
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    grep '^data-link state\|^popup\|^connection' "$watch" 2>/dev/null
    ;;
  strategy_exchange_killed | strategy_exchange_frozen)
    code=$(demo_setting instrument)
    code=${code#*:}
    account="$(demo_setting broker)/$(demo_setting user)"
    demo_bound=300
    raw="$folder/logs/watch.log"
    watch="$folder/logs/watch-utf8.log"
    exchange_log="$folder/servers/logs/ctpexchange.log"
    mkdir -p "$folder/shots" "$folder/SysFiles/User"
    # The exchange API's thread connects again by itself, as on the order roads.
    printf '[Global_Setting]\r\nUseReLogin=2\r\n' >"$folder/SysFiles/User/SetBaseFile.ini"
    printf -v ready 'touch %q; for ((i = 0; i < 300; ++i)); do [ -e %q ] && break; sleep 0.1; done; touch %q; for ((i = 0; i < 2400; ++i)); do grep -q "^strategy-done" %q && break; sleep 0.1; done; for ((i = 0; i < 2000; ++i)); do [ -e %q ] && break; sleep 0.1; done; true' \
      "$folder/connected" "$folder/market.held" "$folder/shots/strategy-go" "$raw" "$folder/books.taken"
    TERMINAL_WATCH_STRATEGY=MACross TERMINAL_WATCH_STRATEGY_MODE=automatic run_demo "$folder/run.out" \
      --clock 20261216213000 --exchange-restarts --order-shots "$folder/shots" --on-connected "$ready" </dev/null &
    demo=$!
    exchange_pid() { ctl pid | sed -n 's/^OK \([0-9]*\)$/\1/p'; }
    # The exchange's net position in the instrument (long less short) in a "books" answer.
    net() { printf '%s\n' "${1#* positions }" | tr ',' '\n' | awk -F: -v c="$code" \
      '$1 == c { n += ($2 == "long" ? $3 : -$3) } END { print n + 0 }'; }
    for ((i = 0; i < 900; ++i)); do
      [ -e "$folder/connected" ] && { ctl "market manual" >/dev/null; break; }
      kill -0 "$demo" 2>/dev/null || break
      sleep 0.1
    done
    touch "$folder/market.held"
    before="" books="" pid="" again="" held="" restarted_at="" sent=""
    wait_watch "^strategy-chart period=" 1 900 && before=$(ctl "books $account")
    if wait_watch "^strategy-applied " 1 900; then
      pid=$(exchange_pid)
      if [ "$road" = strategy_exchange_killed ]; then
        # The answers to order inserts are held back; the exchange still takes the orders.
        held=$(ctl "delay 600000 ReqOrderInsert")
        ctl "market auto" >/dev/null
        # The market stands still once the entry went, so that its exit comes after the restart.
        wait_watch "^strategy-order 3525 signal=[0-9]* answer=3$" 1 1200 && sent=1 && ctl "market manual" >/dev/null
      else
        # Frozen as the entry is raised, so that its order reaches the exchange or not and
        # no answer comes; killed once the order has gone.
        held=OK
        ctl "market auto" >/dev/null
        wait_watch "^strategy-notice 3124 signal=" 1 1200 && kill -STOP "$pid" &&
          wait_watch "^strategy-order 3525 signal=[0-9]* answer=3$" 1 300 && sent=1
      fi
      if [ -n "$sent" ]; then
        sleep 2
        [ -n "$pid" ] && kill -KILL "$pid"
        restarted_at=$(wc -l <"$raw")
        printf '%s\n' --market auto >"$folder/servers/exchange.start.tmp"
        mv -f "$folder/servers/exchange.start.tmp" "$folder/servers/exchange.start"
        for ((i = 0; i < 150; ++i)); do
          again=$(exchange_pid)
          [ -n "$again" ] && [ "$again" != "$pid" ] && break
          again=""
          sleep 0.1
        done
        # The strategy's next exit after the restart, within the driver's bound of 150 s.
        exits=$(grep -c '^strategy-notice 3124 signal=[0-9]* type=[24] ' "$raw")
        for ((i = 0; i < 1500; ++i)); do
          [ "$(grep -c '^strategy-notice 3124 signal=[0-9]* type=[24] ' "$raw")" -gt "$exits" ] && break
          kill -0 "$demo" 2>/dev/null || break
          sleep 0.1
        done
      fi
    fi
    if wait_watch "^strategy-done" 1 1500; then
      ctl "market manual" >/dev/null
      sleep 3
      books=$(ctl "books $account")
    fi
    touch "$folder/books.taken"
    wait "$demo"
    rc=$?
    iconv -f GB18030 -t UTF-8 -c "$raw" >"$watch" 2>/dev/null
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    check "the strategy was applied in automatic mode" has_line "$watch" "^strategy-applied mode=2 price=8 qty=1 result=1$"
    check "the exchange held back the entry's answer (got '$held')" test "$held" = OK
    check "the exchange was killed after the entry's order went (pid '$pid') and ran again (pid '$again')" \
      test -n "$pid" -a -n "$again"
    after=$(tail -n +"${restarted_at:-999999}" "$watch" 2>/dev/null)
    check "an exit was raised after the restart" \
      has_line <(printf '%s\n' "$after") "^strategy-notice 3124 signal=[0-9]* type=[24] "
    check "the driver saw the entry and its exit filled" has_line "$watch" "^strategy-done$"
    # Every filled signal moves the position by its lots (entries of type 1 and exits of
    # type 4 buy, exits of type 2 and entries of type 3 sell); the driver then closes what
    # the strategy still holds, so the account ends as it began.
    moved=$(sed -n 's/^strategy-notice 312[0-9] signal=\([0-9]*\) type=\([1-4]\) status=13 filled=\([0-9]*\) .*/\1 \2 \3/p' "$watch" |
      awk '!seen[$1]++ { n += ($2 == 1 || $2 == 4) ? $3 : -$3 } END { print n + 0 }')
    check "the exchange answered its books (before '$before', after '$books')" has_line <(printf '%s\n' "$books") "^OK resting "
    check "the run ends flat: the strategy's signals moved the position by ${moved} and the driver closed it ($(net "$books") = $(net "$before"))" \
      test -n "$books" -a -n "$before" -a "$(net "$books")" = "$(net "$before")"
    check "one insert per order reference" \
      test -z "$(sed -n 's/.*order insert: session \([0-9-]*\), ref \([^,]*\),.*/\1 \2/p' "$exchange_log" | sort | uniq -d)"
    check "the terminal ended on its exit message" has_line "$folder/run.out" "the terminal has ended"
    grep '^strategy-\(notice\|order\|done\)' "$watch" 2>/dev/null | tail -20
    ;;
  secrets_in_memory)
    # memscan takes the password from the road's 0600 file; meanwhile the command lines of
    # everything the road starts are watched for it.
    cmdline_watch $$ &
    watcher=$!
    printf -v scan '%q %q >%q' "$build/testbin/memscan" "$secret" "$folder/copies.txt"
    run_demo "$folder/run.out" --on-connected "$scan" </dev/null
    rc=$?
    touch "$folder/cmdline.stop"
    wait "$watcher"
    read -r scans watched <"$folder/cmdline.scans" 2>/dev/null
    echo "command lines watched: ${scans:-0} scans, up to ${watched:-0} processes"
    check "the command lines were watched while the road ran (${scans:-0} scans)" test "${scans:-0}" -ge 5
    check "no command line of the road or its children held the password$(sed 's/^/; /' "$folder/cmdline.found" 2>/dev/null | tr -d '\n')" \
      test ! -e "$folder/cmdline.found"
    check "the road ends with code 0 (got $rc)" test "$rc" -eq 0
    copies=$(cat "$folder/copies.txt" 2>/dev/null)
    echo "copies of the password in the terminal's memory: ${copies:-none counted}"
    check "the terminal's memory holds the password at most once" test "${copies:-99}" -le 1
    ;;
  *)
    echo "unknown road $road"
    exit 2
    ;;
esac

check "no process of the road is left" end_leftovers
if [ "$failures" -ne 0 ]; then
  show_logs
  echo "$failures check(s) failed; the folder is kept: $folder"
  exit 1
fi
# Pictures for people, when a folder is named.
if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$E2E_SCREENSHOT_DIR" && cp "$folder"/*.png "$E2E_SCREENSHOT_DIR"/ 2>/dev/null || true
fi
rm -rf "$folder"
echo "passed"
