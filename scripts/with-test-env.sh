#!/usr/bin/env bash
# Runs a command in a private desktop made for tests: a virtual display with a window
# manager (Xvfb + openbox), a private session bus, an unlocked keyring and temporary home
# folders, so nothing touches the developer's own desktop, keyring or files.
set -euo pipefail

if [ -z "${VARUNO_TEST_ENV_BUS:-}" ]; then
  export VARUNO_TEST_ENV_BUS=1
  exec dbus-run-session --dbus-daemon="$(dirname "$0")/quiet-dbus-daemon" -- "$0" "$@"
fi

tmp=$(mktemp -d /tmp/varuno-test-env.XXXXXX)
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The server picks a free display number itself and reports it once it is listening, so two
# test desktops started together never take the same one. A display whose window manager
# cannot connect (seen when several desktops start at once) is dropped for a new one.
start_desktop() {
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  pids+=($xvfb)
  for _ in $(seq 1 300); do [ -s "$tmp/display" ] && break; kill -0 "$xvfb" 2>/dev/null || break; sleep 0.1; done
  n=$(head -1 "$tmp/display" 2>/dev/null || true)
  if [ -z "$n" ]; then
    echo "with-test-env: the virtual display did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$n"
  unset WAYLAND_DISPLAY

  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  wm=$!
  pids+=($wm)
  # The window manager is up once it has set its check window; a slow machine gets a minute.
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "with-test-env: the window manager did not start on display $DISPLAY:" >&2
  cat "$tmp/openbox.log" >&2
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  return 1
}
started=""
for attempt in 1 2 3; do
  if start_desktop; then started=1; break; fi
  echo "with-test-env: attempt $attempt failed; starting another display" >&2
done
[ -n "$started" ] || exit 1

# The keyring: a fresh login collection, unlocked. (An empty password makes the daemon ask
# through a prompt instead of creating the collection.)
printf 'varuno-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
for _ in $(seq 1 100); do [ -e "$XDG_DATA_HOME/keyrings/login.keyring" ] && break; sleep 0.05; done
export VARUNO_TEST_KEYRING=1

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
"$@"
