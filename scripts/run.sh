#!/usr/bin/env bash
# Starts the local stand-in service on loopback and the program pointed at it.
set -euo pipefail
build="${1:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "run: on a machine without a desktop, use: xvfb-run -a make run" >&2
  exit 1
fi
data="${VARUNO_STANDIN_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/varuno-standin}"
ready="$(mktemp)"
"$build/bin/varuno-standin" --port 0 --ws-port 0 --data "$data" --auto-sign-in >"$ready" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 600); do
  [ -s "$ready" ] && break
  kill -0 "$standin" 2>/dev/null || { echo "run: the stand-in service did not start" >&2; exit 1; }
  sleep 0.1
done
line="$(head -1 "$ready")"
field() { sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$line"; }
base="$(field baseUrl)"
echo "run: stand-in service at $base (requests are logged there)"
export VARUNO_API_BASE_URL="$base"
export VARUNO_LOGIN_SOCKET_URL="$(field wsUrl)"
export VARUNO_CONTENT_BASE_URL="$base/content"
export VARUNO_HELP_PAGE_URL="$base/help"
export VARUNO_AGREEMENT_PAGE_URL="$base/web/agreement.html"
export VARUNO_MEMBER_AGREEMENT_PAGE_URL="$base/web/agreement.html#member"
export VARUNO_SERVICE_HOME_PAGE_URL="$base/web/"
export VARUNO_PRIVACY_PAGE_URL="$base/web/privacy.html"
export VARUNO_HOME_PAGE_URL="$base/web/index.html"
export VARUNO_OFFICIAL_PAGE_URL="$base/web/download.html"
export VARUNO_PLACEHOLDER_COVER="$base/content/images/placeholder.png"
export VARUNO_DEFAULT_ARTWORK="$base/staticweb/img/mindex-bg.jpg"
"$build/bin/varuno_pc"
