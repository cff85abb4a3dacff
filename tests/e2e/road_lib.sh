# What the headless roads share, sourced once they set root, build and folder (the road's own
# demo folder) and failures=0: checks that count failures, the road's processes and their end
# on exit, the X server of an on-screen case, the demo run, the password kept in a 0600 file
# and looked for in logs and command lines, the exchange's control port, waits on the watch
# file and the ledger's books against the exchange's.
check() {  # description, then the command
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
# The roads' drivers and their watch file: the library the terminal loads when it is named.
export TERMINAL_ROAD_LIBRARY="$build/testbin/libterminalroads.so"
has_line() { grep -q -- "$2" "$1" 2>/dev/null; }
differ() { ! cmp -s "$1" "$2"; }
lacks_line() { ! grep -q -- "$2" "$1" 2>/dev/null; }

# The processes whose program lies in the test's folder (launcher, terminal, servers).
# The terminal running from the test's folder.
terminal_pid() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$folder/terminal" ] && { echo "${p#/proc/}"; return; }
  done
}
folder_pids() {
  # One find over /proc, not a readlink per process: a loaded machine runs hundreds.
  find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -lname "$folder/*" 2>/dev/null | cut -d/ -f3
}
end_leftovers() {
  local pids
  pids=$(folder_pids)
  [ -z "$pids" ] && return 0
  echo "processes left behind: $pids"
  kill -TERM $pids 2>/dev/null
  sleep 1
  kill -KILL $(folder_pids) 2>/dev/null
  return 1
}
xvfb=""
trap 'end_leftovers >/dev/null; [ -z "$xvfb" ] || kill -TERM "$xvfb" 2>/dev/null' EXIT

# An X server of the case's own (display E2E_X_DISPLAY when set, else a free one), its
# frame buffer in the folder; skipped (exit 77, see cannot_run.sh) where Xvfb is missing or no server starts.
start_screen() {
  local i
  command -v Xvfb >/dev/null || cannot_run "Xvfb is not installed"
  mkdir -p "$folder/fb"
  if [ -n "${E2E_X_DISPLAY:-}" ]; then
    Xvfb ":$E2E_X_DISPLAY" -noreset -screen 0 1280x800x24 -fbdir "$folder/fb" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    echo "$E2E_X_DISPLAY" >"$folder/display.num"
  else
    exec 5>"$folder/display.num"
    Xvfb -displayfd 5 -noreset -screen 0 1280x800x24 -fbdir "$folder/fb" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    exec 5>&-
  fi
  for ((i = 0; i < 100; ++i)); do [ -s "$folder/fb/Xvfb_screen0" ] && [ -s "$folder/display.num" ] && break; sleep 0.1; done
  [ -s "$folder/fb/Xvfb_screen0" ] || { cat "$folder/xvfb.log"; cannot_run "no X server could start"; }
  export DISPLAY=":$(head -1 "$folder/display.num")"
  unset WAYLAND_DISPLAY
}
# A picture of the X screen (on-screen cases only), after what was announced is drawn: once
# the screen holds still over two looks 0.3 s apart (10 s at most, a failure past them).
screen_shot() {  # name
  [ -n "$xvfb" ] || return 0
  local end=$((SECONDS + 10)) a="$folder/fb/look-a" b="$folder/fb/look-b"
  while :; do
    cp "$folder/fb/Xvfb_screen0" "$a"
    sleep 0.3
    cp "$folder/fb/Xvfb_screen0" "$b"
    cmp -s "$a" "$b" && break
    [ "$SECONDS" -lt "$end" ] || { echo "FAILED: the X screen did not hold still for the picture $1 within 10 s"; failures=$((failures + 1)); break; }
  done
  "$build/testbin/xwdpng" "$b" "$folder/screen-$1.png" 2>/dev/null
}

run_demo() {  # output file, options; stdin: credentials or nothing (bound: $demo_bound s)
  local out=$1
  shift
  timeout -k 10 "${demo_bound:-120}" "$root/scripts/demo" --build "$build" --folder "$folder" --headless "$@" >"$out" 2>&1
}
is_png() { test "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a; }

show_logs() {
  for f in "$folder/signin.out" "$folder/run.out" "$folder/logs/launcher.log" "$folder/logs/watch.log" \
           "$folder/servers/logs/hostsim.log" "$folder/servers/logs/ctpexchange.log"; do
    [ -f "$f" ] && { echo "---- ${f#$folder/}"; tail -n 40 "$f"; }
  done
}

password=$(awk -F= '/^\[/{s=$0} s=="[demo]" && $1=="password" {sub(/^[^=]*=/, ""); print; exit}' \
  "$build/dist/demo/demo.ini")
# The password for the tools that look for it, in a file only the user can read: it is
# never an argument of a command (every process of the machine can read those).
secret="$folder/password.secret"
(umask 077 && printf '%s\n' "$password" >"$secret")
# No log under the folders named holds the password (a folder that is not there holds none).
no_password_in() { [ -s "$secret" ] && ! grep -rqF -f "$secret" -- "$@" 2>/dev/null; }

# The command lines of the road, its children and the processes run from its folder, read
# every 0.2 s until the road ends; one holding the password is written to
# $folder/cmdline.found by its pid and program (never its arguments). Builtins only: the
# scanner's own command line stays that of the road.
cmdline_watch() {
  local p line rest known=" $1 " reported=" " grew found scans=0
  local -a args fields
  local -A parent=()
  while [ ! -e "$folder/cmdline.stop" ]; do
    parent=()
    for p in /proc/[0-9]*; do
      { read -r line <"$p/stat"; } 2>/dev/null || continue
      rest=${line##*) }
      read -ra fields <<<"$rest"
      parent[${p#/proc/}]=${fields[1]}
    done
    for p in $(folder_pids); do known+="$p "; done
    grew=1
    while [ $grew -eq 1 ]; do
      grew=0
      for p in "${!parent[@]}"; do
        [[ $known == *" ${parent[$p]} "* && $known != *" $p "* ]] && { known+="$p "; grew=1; }
      done
    done
    for p in $known; do
      [ -r "/proc/$p/cmdline" ] || continue
      { mapfile -d '' args <"/proc/$p/cmdline"; } 2>/dev/null || continue
      [ ${#args[@]} -gt 0 ] || continue
      found=0
      for line in "${args[@]}"; do [[ $line == *"$password"* ]] && found=1; done
      [ $found -eq 1 ] && [[ $reported != *" $p "* ]] && {
        reported+="$p "
        printf 'pid %s program %s\n' "$p" "${args[0]##*/}" >>"$folder/cmdline.found"
      }
    done
    scans=$((scans + 1))
    printf '%s %s\n' "$scans" "$(wc -w <<<"$known")" >"$folder/cmdline.scans"
    sleep 0.2
  done
}

# The exchange's control port, the watch file and the demo account, for the order roads.
ctl() {  # a command to the exchange's control port; prints its answer
  local port reply=""
  port=$(sed -n 's/.* control=\([0-9]*\).*/\1/p' "$folder/servers/ctpexchange.ports" 2>/dev/null)
  [ -n "$port" ] && exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf '%s\n' "$1" >&3
  IFS= read -r -t 5 reply <&3
  exec 3>&-
  printf '%s' "${reply%$'\r'}"
}
wait_watch() {  # pattern count bound-in-tenths (the demo's pid in $demo); says what it missed
  local i
  for ((i = 0; i < $3; ++i)); do
    [ "$(grep -c -- "$1" "$folder/logs/watch.log" 2>/dev/null)" -ge "$2" ] 2>/dev/null && return 0
    if ! kill -0 "$demo" 2>/dev/null; then
      echo "the road ended before the watch wrote '$1' $2 time(s) ($(date +%T))"
      return 1
    fi
    sleep 0.1
  done
  echo "the watch did not write '$1' $2 time(s) within $(($3 / 10)) s ($(date +%T))"
  return 1
}
demo_setting() {
  awk -F= -v k="$1" '/^\[/{s=$0} s=="[demo]" && $1==k {sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' \
    "$build/dist/demo/demo.ini"
}
# The ledger's last books (the last terminal's) against the exchange's answer to "books":
# its working orders and its positions by instrument and side.
check_books() {  # watch-file-in-UTF-8 books-answer
  local last ledger_resting ledger_positions exchange_positions
  last=$(grep -n '^ledger-books ' "$1" | tail -1 | cut -d: -f1)
  ledger_resting=$(tail -n +"${last:-1}" "$1" | grep -c '^ledger-order .* status=[13]$')
  ledger_positions=$(tail -n +"${last:-1}" "$1" | awk '
    /^ledger-book position / {
      side = $4; sub(/^side=/, "", side); n = $5; sub(/^position=/, "", n)
      if (n > 0) held[$3 ":" (side == "2" ? "long" : "short")] += n
    }
    END { for (k in held) print k ":" held[k] }' | sort | paste -sd, -)
  exchange_positions=$(printf '%s\n' "${2#* positions }" | tr ',' '\n' | sort | paste -sd, -)
  check "the exchange answered its books (got '$2')" has_line <(printf '%s\n' "$2") "^OK resting "
  check "the ledger's working orders match the exchange's (${ledger_resting} against '$2')" \
    test "resting $ledger_resting" = "$(printf '%s' "$2" | sed -n 's/^OK \(resting [0-9]*\) .*/\1/p')"
  check "the ledger's positions match the exchange's (${ledger_positions} against ${exchange_positions})" \
    test -n "$ledger_positions" -a "$ledger_positions" = "$exchange_positions"
}
