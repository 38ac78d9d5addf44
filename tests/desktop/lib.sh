# What the desktop tests share: the stand-in service, a fresh home for each program run, the
# program's window, and failing with the program's log.
# Needs: $build (the build folder) and a test desktop (scripts/with-test-env.sh).

if [ -z "${DISPLAY:-}" ] || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "FAIL: no display with a window manager; run the tests with make test"
  exit 1
fi

work=$(mktemp -d /tmp/varuno-desktop-test.XXXXXX)
children=()
cleanup() {
  for p in "${children[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -s "$f" ] && { echo "--- $f"; tail -40 "$f"; }; done
  exit 1
}

# The stand-in on free ports; sets $base and $ws.
start_standin() {
  "$build/bin/varuno-standin" --port 0 --ws-port 0 --data "$work/standin" \
    --media "$build/tests/standin-media" >"$work/standin.json" 2>"$work/standin.log" &
  children+=($!)
  for _ in $(seq 1 1200); do [ -s "$work/standin.json" ] && break; sleep 0.1; done
  local line
  line=$(head -1 "$work/standin.json")
  base=$(sed -n 's/.*"baseUrl":"\([^"]*\)".*/\1/p' <<<"$line")
  ws=$(sed -n 's/.*"wsUrl":"\([^"]*\)".*/\1/p' <<<"$line")
  [ -n "$base" ] || fail "the stand-in service did not start"
}

# A fresh home named $1 for a program run, pointed at the stand-in: exports the variables.
use_home() {
  local home="$work/home-$1"
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/run"
  chmod 700 "$home/run"
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
  export VARUNO_API_BASE_URL="$base" VARUNO_LOGIN_SOCKET_URL="$ws" VARUNO_CONTENT_BASE_URL="$base/content"
  export VARUNO_PLACEHOLDER_COVER="$base/content/images/placeholder.png"
  export VARUNO_DEFAULT_ARTWORK="$base/content/images/artwork.png"
  export VARUNO_AUDIO_OUTPUT=null
  export QT_LOGGING_RULES="varuno.app.debug=true;varuno.bus.info=true;varuno.frame.info=true"
}

# Starts a program ($1) with arguments, its log in $work/<name>.log; sets $pid.
start_program() {
  local name="$1"; shift
  "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  children+=($pid)
}

# The visible window of a process, waited for up to 30 s.
window_of() {
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 | grep . && return
    sleep 0.1
  done
}

# Waits up to $2 s (default 20) for a line matching $1 in the log $3.
wait_for_log() {
  local pattern="$1" seconds="${2:-20}" log="$3"
  for _ in $(seq 1 $((seconds * 10))); do
    grep -qE "$pattern" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $3 s (default 20) until the stand-in has recorded a request to path $1 whose
# record matches $2 (grep -E); the records are left in $work/requests.json.
wait_for_request() {
  local path="$1" pattern="$2" end=$((SECONDS + ${3:-20}))
  until curl -s --max-time 5 "$base/_control/requests?path=$path" >"$work/requests.json" 2>/dev/null \
      && grep -qE "$pattern" "$work/requests.json"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# Waits up to $1 s until the command after it succeeds.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# Waits up to $2 s (default 15) until process $1 has used under a fifth of a processor for a
# quarter of a second: a window still loading its first page handles the pointer late, and a
# drag it notices after the button is up does nothing.
wait_idle() {
  local pid="$1" limit="${2:-15}" tick before now
  tick=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
  for _ in $(seq 1 $((limit * 4))); do
    sleep 0.25
    now=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
    [ $(((now - before) * 20)) -le "$tick" ] && return 0
    before=$now
  done
  return 1
}

# Waits up to $2 s for process $1 to end; its status in $status.
wait_exit() {
  for _ in $(seq 1 $(($2 * 10))); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && return 1
  wait "$1"; status=$?
  return 0
}

# "W H X Y" of a window.
geometry_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH $HEIGHT $X $Y"
}
