#!/usr/bin/env bash
# The program as a window of the desktop: resized from its edges and corners with the pointer
# (through the window manager), never below its minimum; size, place and the maximised state
# kept for the next start, and a place no screen shows dropped for the centre; a second start
# without a link or the desktop's playback controls bring the minimised window back; without a session bus it still starts; SIGTERM
# shuts it down as closing the window does; and
# it reaches the service through the desktop's proxy.
set -uo pipefail
build="$1"
program="$build/bin/varuno_pc"
source "$(dirname "$0")/lib.sh"
start_standin

# Drags with the left button from ($1, $2) by ($3, $4), in steps as a hand would, resting at
# the end before letting go (a loaded machine lags behind the pointer), then waits for the
# window to settle.
drag() {
  xdotool mousemove --sync "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for i in 1 2 3 4 5; do xdotool mousemove "$(($1 + $3 * i / 5))" "$(($2 + $4 * i / 5))"; sleep 0.1; done
  sleep 0.5
  xdotool mouseup 1; sleep 1
  local before="" now
  for _ in $(seq 1 20); do
    now=$(geometry_of "$win")
    [ "$now" = "$before" ] && break
    before="$now"; sleep 0.25
  done
}
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }
# Whether the window is W x H within T pixels; where it is X,Y; exactly the geometry "W H X Y".
size_near() { local gw gh; read -r gw gh _ _ <<<"$(geometry_of "$win")"; near "$gw" "$1" "$3" && near "$gh" "$2" "$3"; }
placed_at() { local gx gy; read -r _ _ gx gy <<<"$(geometry_of "$win")"; [ "$gx" -eq "$1" ] && [ "$gy" -eq "$2" ]; }
at_geometry() { [ "$(geometry_of "$win")" = "$1" ]; }
maximised() { xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
start_shown() {
  start_program "$1" "$program"
  win=$(window_of "$pid")
  [ -n "$win" ] || fail "no window ($1)"
  wait_for_log 'start-up: windowShown' 30 "$work/$1.log" || fail "start-up did not finish ($1)"
  wait_idle "$pid" || echo "note: the program was still busy 15 s after start ($1)"
  sleep 0.5
}
close_window() {
  wmctrl -i -c "$win"
  wait_exit "$pid" 30 || fail "the program did not end after its window closed"
  [ "$status" -eq 0 ] || fail "the program ended with $status"
}

# --- Edges and corners.
use_home edges
start_shown edges
read -r w h x y <<<"$(geometry_of "$win")"
[ "$w" -eq 880 ] && [ "$h" -eq 670 ] || fail "the first start is ${w}x$h, not 880x670"
drag $((x + w - 3)) $((y + h - 3)) 150 90
wait_until 10 size_near $((w + 150)) $((h + 90)) 6
read -r w2 h2 x2 y2 <<<"$(geometry_of "$win")"
near "$w2" $((w + 150)) 6 && near "$h2" $((h + 90)) 6 || fail "the corner drag gave ${w2}x$h2 from ${w}x$h"
[ "$x2" -eq "$x" ] && [ "$y2" -eq "$y" ] || fail "the corner drag moved the window to $x2,$y2"
# The left edge: dragging it far right stops at the minimum width, the right side stays.
drag $((x2 + 2)) $((y2 + h2 / 2)) 400 0
wait_until 10 size_near 880 "$h2" 0
read -r w3 h3 x3 y3 <<<"$(geometry_of "$win")"
[ "$w3" -eq 880 ] || fail "the left edge drag left a width of $w3"
[ $((x3 + w3)) -eq $((x2 + w2)) ] || fail "the left edge drag moved the right side"
drag $((x3 + w3 / 2)) $((y3 + h3 - 2)) 0 -300
wait_until 10 size_near "$w3" 670 0
read -r w3 h3 x3 y3 <<<"$(geometry_of "$win")"
[ "$h3" -eq 670 ] || fail "the bottom edge drag left a height of $h3"
xdotool windowmove "$win" 150 120
wait_until 10 placed_at 150 120
kept=$(geometry_of "$win")
close_window

# --- Kept for the next start.
start_shown edges-again
wait_until 10 at_geometry "$kept"
[ "$(geometry_of "$win")" = "$kept" ] || fail "the next start is at $(geometry_of "$win"), not $kept"
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_until 10 maximised || fail "the window did not maximise"
close_window
start_shown edges-maximised
wait_until 10 maximised || fail "the maximised state was not kept"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_until 10 at_geometry "$kept"
[ "$(geometry_of "$win")" = "$kept" ] || fail "restoring from maximised gave $(geometry_of "$win"), not $kept"
close_window
# A place no screen shows any more (a screen unplugged): the size stays, the window is centred.
printf '[window]\ngeometry=@Rect(5000 4000 1000 700)\nmaximized=false\n' >"$XDG_CONFIG_HOME/varuno/window.ini"
start_shown edges-gone
wait_until 10 size_near 1000 700 0
read -r w h x y <<<"$(geometry_of "$win")"
[ "$w" -eq 1000 ] && [ "$h" -eq 700 ] || fail "the kept size became ${w}x$h"
near "$x" $(((1920 - 1000) / 2)) 30 && near "$y" $(((1080 - 700) / 2)) 30 || fail "not centred: $x,$y"
close_window

# --- SIGTERM ends the program as closing the window does: status 0, a move made just before kept.
start_shown term
wmctrl -i -r "$win" -e 0,120,90,-1,-1
wait_until 10 placed_at 120 90 || fail "the window did not move to 120,90"
kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the program did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status"
start_shown term-again
wait_until 10 placed_at 120 90 || fail "after SIGTERM the next start is at $(geometry_of "$win"), not 120,90"
close_window

# --- A second start without a link brings the running window forward.
use_home activate
start_shown activate
first=$pid first_win=$win
xdotool windowminimize --sync "$first_win"
xdotool search --onlyvisible --pid "$first" >/dev/null && fail "the window did not minimise"
start_program activate-second "$program"
wait_exit "$pid" 30 || fail "the second start did not leave"
[ "$status" -eq 0 ] || fail "the second start ended with $status"
for _ in $(seq 1 200); do xdotool search --onlyvisible --pid "$first" >/dev/null && break; sleep 0.1; done
xdotool search --onlyvisible --pid "$first" >/dev/null || fail "the running window did not come back"

# --- The desktop's playback controls can bring the window forward too.
mpris() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.varuno /org/mpris/MediaPlayer2 "$@"
}
mpris_property() { mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 "string:$1"; }
mpris_property CanRaise | grep -q 'boolean true' || fail "the media session cannot raise the window"
mpris_property DesktopEntry | grep -q '"com.varuno.pc"' || fail "the media session names no desktop entry"
xdotool windowminimize --sync "$first_win"
xdotool search --onlyvisible --pid "$first" >/dev/null && fail "the window did not minimise again"
mpris org.mpris.MediaPlayer2.Raise >/dev/null || fail "Raise was refused"
for _ in $(seq 1 200); do xdotool search --onlyvisible --pid "$first" >/dev/null && break; sleep 0.1; done
xdotool search --onlyvisible --pid "$first" >/dev/null || fail "Raise did not bring the window back"

# --- Without a session bus a start runs on its own rather than failing.
use_home nobus
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus start_shown nobus
wait_for_log 'no session bus' 20 "$work/nobus.log" || fail "the start without a bus did not say so"
close_window
pid=$first win=$first_win
close_window

# --- The desktop's proxy: API calls and pictures go through it.
python3 "$(dirname "$0")/recording_proxy.py" "$work/proxy-requests.txt" >"$work/proxy.port" 2>"$work/proxy-server.log" &
children+=($!)
for _ in $(seq 1 300); do [ -s "$work/proxy.port" ] && break; sleep 0.1; done
port=$(head -1 "$work/proxy.port")
[ -n "$port" ] || fail "the test proxy did not start"
use_home proxy
# The service by a name only the proxy can resolve, so nothing reaches it without the proxy.
far=${base/127.0.0.1/varuno-standin.test}
export VARUNO_API_BASE_URL="$far" VARUNO_PLACEHOLDER_COVER="$far/content/images/placeholder.png"
http_proxy="http://127.0.0.1:$port" no_proxy="" NO_PROXY="" start_shown proxy
for _ in $(seq 1 200); do
  grep -q "^POST $far/home/homelist" "$work/proxy-requests.txt" 2>/dev/null \
    && grep -q "^GET $far/content/images/placeholder.png" "$work/proxy-requests.txt" && break
  sleep 0.1
done
grep -q "^POST $far/home/homelist" "$work/proxy-requests.txt" 2>/dev/null || fail "no API call went through the proxy"
grep -q "^GET $far/content/images/placeholder.png" "$work/proxy-requests.txt" || fail "no picture went through the proxy"
close_window
echo "desktop test passed"
