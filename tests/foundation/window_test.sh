#!/usr/bin/env bash
# The real program in the test display: a mapped, undecorated 880x670 window titled
# "Varuno" that refuses to shrink, and closing it ends the process with status 0.
set -uo pipefail
program="$1"
if [ -z "${DISPLAY:-}" ] || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "FAIL: no display with a window manager; run the tests with make test"
  exit 1
fi
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

# The program's visible window, waited for up to 30 s.
find_window() {
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name '^Varuno$' 2>/dev/null | head -1 | grep . && return
    sleep 0.1
  done
}

"$program" >"${TMPDIR:-/tmp}/varuno-window-test.log" 2>&1 &
pid=$!
win=$(find_window)
[ -n "$win" ] || fail "no visible window titled Varuno"
sleep 0.5

info=$(xwininfo -id "$win")
grep -q 'Map State: IsViewable' <<<"$info" || fail "window not mapped"
grep -q 'Width: 880' <<<"$info" || fail "width is not 880: $info"
grep -q 'Height: 670' <<<"$info" || fail "height is not 670: $info"
# Undecorated: the window manager draws no frame around it.
extents=$(xprop -id "$win" _NET_FRAME_EXTENTS)
grep -q '= 0, 0, 0, 0' <<<"$extents" || fail "window has a frame: $extents"
xprop -id "$win" WM_CLASS | grep -q '"varuno_pc"' || fail "unexpected WM_CLASS"

xdotool windowsize "$win" 400 300
# The window manager handles requests in order: once it has added a state asked for after the
# resize, it has handled the resize too.
wmctrl -i -r "$win" -b add,above
for _ in $(seq 1 200); do xprop -id "$win" _NET_WM_STATE | grep -q ABOVE && break; sleep 0.1; done
wmctrl -i -r "$win" -b remove,above
sleep 0.5
info=$(xwininfo -id "$win")
grep -q 'Width: 880' <<<"$info" && grep -q 'Height: 670' <<<"$info" || fail "window shrank below 880x670: $info"

# Alt+F4 through the server to the focused window, as a listener presses it. Sent with --window,
# xdotool stops at the first key after the window has gone: the releases were lost, and the
# held keys' repeats closed every window opened after it in the same display.
xdotool windowactivate --sync "$win" 2>/dev/null || fail "the window could not be given the focus"
xdotool key alt+F4
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "process still running after the window closed"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
# A link that names no screen is refused on standard error and the program starts as usual.
"$program" varuno:/nowhere >"${TMPDIR:-/tmp}/varuno-link-test.log" 2>&1 &
pid=$!
win=$(find_window)
[ -n "$win" ] || fail "no window after a bad link"
for _ in $(seq 1 200); do grep -q 'no screen has the route' "${TMPDIR:-/tmp}/varuno-link-test.log" && break; sleep 0.1; done
grep -q 'ignoring the link "varuno:/nowhere": no screen has the route' "${TMPDIR:-/tmp}/varuno-link-test.log" \
  || fail "no clear message for a bad link: $(cat "${TMPDIR:-/tmp}/varuno-link-test.log")"
# The window manager's close request: keys sent before the new window has the focus are lost.
sleep 0.5
wmctrl -i -c "$win"
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "process still running after the window closed (bad link)"
wait "$pid" || fail "exit status $? after a bad link"
"$program" --help | grep -q 'varuno:/album?id=12' || fail "--help does not show links"
# Nothing may stay pressed for the tests that share this display.
held=$(python3 "$(dirname "$0")/../support/keys_down.py") || fail "the keyboard's state could not be read"
[ -z "$held" ] || fail "keys left held down: $held"
echo "window test passed"
