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

# The X screen as it is now, kept as $folder/looks/NAME.xwd (for the waits below).
screen_keep() { cp "$folder/fb/Xvfb_screen0" "$folder/looks/$1.xwd" 2>/dev/null; }

# Whether COUNT of an area's PIXELS keeps to RULE: ">N" more than N, ">/D" more than one
# pixel in D, "N" or "/D" (or "<N", "</D") at most that; "" any count.
screen_count_keeps() {  # rule count pixels
  local rule=$1 count=$2 pixels=$3 more=0
  case $rule in
    "") return 0 ;;
    \>*) more=1 rule=${rule#>} ;;
    \<*) rule=${rule#<} ;;
  esac
  if [[ $rule == /* ]]; then
    count=$((count * ${rule#/})) rule=$pixels
  fi
  if [ $more -eq 1 ]; then [ "$count" -gt "$rule" ]; else [ "$count" -le "$rule" ]; fi
}
# The one wait on what the X screen shows, which the others below are made of. Looks at the
# area (x y w h; the whole screen when none is given) every GAP seconds, at most BOUND tenths
# of a second, until READS looks in a row pass: a look passes when the area changed from
# BEFORE (a name kept by screen_keep, a screen file's path, or "-": any screen) as CHANGED
# says, changed by the next look in no more than STILL says (rules of screen_count_keeps),
# and is of the colour COLOUR asks ("+RRGGBB": at least half of it that colour, as a menu or
# a dialog; "-RRGGBB[:P]": less than P % of it, 98 unless given, as a grid's row with text;
# "" or "-": any). What the last look saw is left in screen_seen.
screen_settles() {  # bound gap reads before changed still colour [x y w h]
  local bound=$1 gap=$2 reads=$3 before=$4 changed=$5 still=$6 colour=$7 passed=0 end cmp n same later shade
  local -a area=("${@:8}")
  local a="$folder/looks/look-a.xwd" b="$folder/looks/look-b.xwd" rgb="" share=98
  [ ${#area[@]} -eq 4 ] || area=(0 0 "${x_screen%x*}" "${x_screen#*x}")
  case $colour in [+-]??????*) rgb=${colour:1:6} ;; esac
  [[ $colour == -*:* ]] && share=${colour#*:}
  if [ "$before" = - ]; then
    changed=""
  elif [[ $before != */* ]]; then
    before="$folder/looks/$before.xwd"
  fi
  screen_seen=""
  end=$((${EPOCHREALTIME/./} / 1000 + bound * 100))
  cp "$folder/fb/Xvfb_screen0" "$a"
  while [ $((${EPOCHREALTIME/./} / 1000)) -lt "$end" ]; do
    sleep "$gap"
    cp "$folder/fb/Xvfb_screen0" "$b"
    if cmp=$("$build/testbin/screencmp" "$([ "$before" = - ] && echo "$a" || echo "$before")" "$a" "$b" "${area[@]}" $rgb); then
      screen_seen=$cmp
      n=${cmp#pixels=} n=${n%% *}
      same=${cmp#* same=} same=${same%% *}
      shade=${cmp#* grey_after=} shade=${shade%% *}
      later=${cmp##*changed_later=}
      if screen_count_keeps "$changed" $((n - same)) "$n" && screen_count_keeps "$still" "$later" "$n" &&
        case $colour in
          +*) [ $((shade * 2)) -ge "$n" ] ;;
          -?*) [ $((shade * 100)) -lt $((n * share)) ] ;;
          *) true ;;
        esac; then
        passed=$((passed + 1))
        [ "$passed" -ge "$reads" ] && return 0
      else
        passed=0
      fi
    fi
    mv -f "$b" "$a"
  done
  return 1
}

# Waits (bounded, in tenths of a second) until what opened, closed or changed on the X screen
# is drawn: the screen differs from BEFORE (a name kept by screen_keep or a screen file's path;
# "-" for any screen) in more than one pixel in 1000, or with "=BEFORE" is BEFORE again (one
# pixel in 500 may differ; with "~BEFORE" one in 10: quotes moved since), and then holds still
# over two looks 0.3 s apart (one pixel in 500 may change: a quote that ticks meanwhile).
# Within the area (x y w h) when one is given, else the whole screen; says what it waited for
# when it runs out.
screen_drawn() {  # bound what before [x y w h]
  local what=$2 before=$3 changed=">/1000"
  case $before in
    =*) changed="/500" before=${before#=} ;;
    \~*) changed="/10" before=${before#\~} ;;
  esac
  screen_settles "$1" 0.3 1 "$before" "$changed" /500 "" "${@:4}" && return 0
  say "the X screen did not show $what within $(($1 / 10)) s ($screen_seen)"
  return 1
}

# Waits, at most 10 s, until the screen (or the area) differs from the one kept as NAME in
# more than 60 pixels and then holds still for three looks 0.15 s apart, a change of at most
# 60 pixels (a caret's blink) counting as none: what the step before brought is drawn. The
# whole screen's last 30 rows, where the terminal's ticker moves with every quote, are left out.
step_drawn() {  # kept name[, x y w h]
  local kept=$1
  shift
  [ $# -eq 4 ] || set -- 0 0 "${x_screen%x*}" $((${x_screen#*x} - 30))
  screen_settles 100 0.15 3 "$kept" ">60" 60 "" "$@" && return 0
  say "the screen did not show what the step brought within 10 s ($screen_seen)"
  return 1
}

# The waits of a road's driver script (road_test.sh writes its waits file, which defines
# missed: the driver ends with what it waited for). Until an area of the X screen is drawn
# and holds still: it differs from the screen kept by the name in more than a hundredth of its
# pixels ("-": any), its colour is as asked (screen_settles's COLOUR), and it changes in at
# most a hundredth of its pixels (the live prices tick) over READS reads in a row a tenth of
# a second apart.
settled() {  # kept-name|- colour reads seconds what x y w h
  local base=$1 colour=$2 reads=$3 seconds=$4 what=$5
  shift 5
  screen_settles $((seconds * 10)) 0.1 "$reads" "$base" ">/100" /100 "$colour" "$@" || missed "$what" "$seconds"
}
# A menu or a dialog of the colour drawn over the area: changed from the kept screen, still for two reads.
drawn() {  # kept-name colour seconds what x y w h
  local base=$1 colour=$2
  shift 2
  settled "$base" "$colour" 2 "$@"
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
