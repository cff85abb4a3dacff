# What the on-screen roads share, sourced after they set root, build, folder, winmsg and the empty
# xvfb and demo: checks that count failures, bounded waits, the end of every process of the
# session, an Xvfb server of the session's own, and the windows found and typed into.
source "$root/tests/e2e/cannot_run.sh"
# The roads' drivers and their watch file: the library the terminal loads when it is named.
export TERMINAL_ROAD_LIBRARY="$build/testbin/libterminalroads.so"

say() { echo "$*"; }
check() {  # description, then the command
  local what=$1
  shift
  if "$@"; then
    say "ok: $what"
  else
    say "FAILED: $what"
    failures=$((failures + 1))
  fi
}
# Waits (bounded, in tenths of a second) until the command succeeds.
wait_until() {  # bound command...
  local bound=$1 i
  shift
  for ((i = 0; i < bound; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The processes running a program of the session's folder.
folder_pids() {
  # One find over /proc, not a readlink per process: a loaded machine runs hundreds.
  find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -lname "$folder/*" 2>/dev/null | cut -d/ -f3
}
end_all() {
  [ -n "$demo" ] && kill -TERM -- "-$demo" 2>/dev/null
  sleep 0.5
  local pids
  pids=$(folder_pids)
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null
}

# Starts the X server with a screen of the size (WIDTHxHEIGHT), its frame buffer in
# $folder/fb, and makes it the session's display; cannot_run (cannot_run.sh) when none starts.
# -noreset: the server must not reset when the last client leaves, or the terminal that
# starts after the first one ends can find no display while it resets.
# E2E_X_DISPLAY names the display number to take in place of the first free one.
start_x_server() {  # size
  mkdir -p "$folder/fb"
  if [ -n "${E2E_X_DISPLAY:-}" ]; then
    # A server of an earlier road on that display may still be going away.
    wait_until 50 test ! -e "/tmp/.X$E2E_X_DISPLAY-lock"
    Xvfb ":$E2E_X_DISPLAY" -noreset -screen 0 "$1x24" -fbdir "$folder/fb" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    wait_until 100 bash -c 'kill -0 "$1" && test -e "$2/Xvfb_screen0" && test -e "/tmp/.X11-unix/X$3"' _ \
      "$xvfb" "$folder/fb" "$E2E_X_DISPLAY" && kill -0 "$xvfb" && echo "$E2E_X_DISPLAY" >"$folder/display.num"
  else
    exec 5>"$folder/display.num"
    Xvfb -displayfd 5 -noreset -screen 0 "$1x24" -fbdir "$folder/fb" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    exec 5>&-
  fi
  wait_until 100 test -s "$folder/display.num" || { cat "$folder/xvfb.log"; cannot_run "no X server could start"; }
  export DISPLAY=":$(head -1 "$folder/display.num")"
  unset WAYLAND_DISPLAY
  export XDG_RUNTIME_DIR="$folder/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  x_screen=$1
  wait_until 50 test -s "$folder/fb/Xvfb_screen0"
  mkdir -p "$folder/looks" && screen_keep empty
}

# The X screen as it is now, kept as $folder/looks/NAME.xwd (for screen_drawn).
screen_keep() { cp "$folder/fb/Xvfb_screen0" "$folder/looks/$1.xwd"; }
# Waits (bounded, in tenths of a second) until what opened, closed or changed on the X screen
# is drawn: the screen differs from BEFORE (a name kept by screen_keep or a screen file's path;
# "-" for any screen) in more than one pixel in 1000, or with "=BEFORE" is BEFORE again (one
# pixel in 500 may differ; with "~BEFORE" one in 10: quotes moved since), and then holds still
# over two looks 0.3 s apart (one pixel in 500 may change: a quote that ticks meanwhile).
# Within the area (x y w h) when one is given, else the whole screen; says what it waited for
# when it runs out.
screen_drawn() {  # bound what before [x y w h]
  local what=$2 before=$3 cmp="" n same later end again=""
  local -a area=("${@:4}")
  local a="$folder/looks/look-a.xwd" b="$folder/looks/look-b.xwd"
  [ ${#area[@]} -eq 4 ] || area=(0 0 "${x_screen%x*}" "${x_screen#*x}")
  case $before in
    =*) again=500 before=${before#=} ;;
    \~*) again=10 before=${before#\~} ;;
  esac
  [ "$before" = - ] || [[ $before == */* ]] || before="$folder/looks/$before.xwd"
  end=$((${EPOCHREALTIME/./} / 1000 + $1 * 100))
  while [ $((${EPOCHREALTIME/./} / 1000)) -lt "$end" ]; do
    cp "$folder/fb/Xvfb_screen0" "$a"
    sleep 0.3
    cp "$folder/fb/Xvfb_screen0" "$b"
    cmp=$("$build/testbin/screencmp" "$([ "$before" = - ] && echo "$a" || echo "$before")" "$a" "$b" "${area[@]}") || continue
    n=$(sed -n 's/.*\bpixels=\([0-9]*\).*/\1/p' <<<"$cmp") same=$(sed -n 's/.*\bsame=\([0-9]*\).*/\1/p' <<<"$cmp")
    later=$(sed -n 's/.*\bchanged_later=\([0-9]*\).*/\1/p' <<<"$cmp")
    if [ -n "$again" ]; then
      [ $(((n - same) * again)) -le "$n" ] || continue
    else
      [ "$before" = - ] || [ $(((n - same) * 1000)) -gt "$n" ] || continue
    fi
    [ $((later * 500)) -le "$n" ] && return 0
  done
  say "the X screen did not show $what within $(($1 / 10)) s ($cmp)"
  return 1
}

# A window of any program of the session by its title.
titled() { "$winmsg" find "*" 0 "$1" >/dev/null 2>&1; }
# The X window of a program (SDL titles its window by the program's main window).
x_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }
# The place and size of a program's X window on the X screen: "x y width height".
x_geometry() {  # pid
  local w
  w=$(x_window "$1") || return 1
  [ -n "$w" ] || return 1
  xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print x, y, w, h; else exit 1}'
}
type_keys() {  # pid, then xdotool key/type arguments
  local w
  w=$(x_window "$1") || return 1
  [ -n "$w" ] || return 1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool "$@"
}
