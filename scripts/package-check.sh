#!/usr/bin/env bash
# Checks the Debian package the way a user meets it: apt installs it, with everything it
# depends on, into a clean Debian 12 root; the installed program runs against the stand-in
# service in the test desktop, and its rail, playing bar and window buttons must look as the
# build's own program draws them. Then lintian judges the package.
# Usage: scripts/package-check.sh <build folder> <package .deb>
# Needs root (asks sudo otherwise) and Debian's mirror the first time; the clean root is kept
# in $VARUNO_PACKAGE_CHECK_CACHE (default ~/.cache/varuno-package-check of root).
set -uo pipefail

die() { echo "package-check: $*" >&2; exit 1; }

[ $# -eq 2 ] || die "usage: $0 <build folder> <package .deb>"
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -e "$1") || die "no build folder '$1'"
deb=$(realpath -e "$2") || die "no package '$2' (make package builds it)"

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || die "needs root (it makes a Debian root and mounts into it); run it as root"
  exec sudo --preserve-env=VARUNO_PACKAGE_CHECK_CACHE bash "$0" "$build" "$deb"
fi

for tool in debootstrap lintian chroot setpriv import identify compare convert xdotool wmctrl flock; do
  command -v "$tool" >/dev/null || die "'$tool' is missing; scripts/install-deps.sh installs it"
done
[ -x "$build/bin/varuno_pc" ] && [ -x "$build/bin/varuno-standin" ] && [ -d "$build/tests/standin-media" ] \
  || die "$build has no built program, stand-in or stand-in media; build it first (make build)"
dpkg-deb --field "$deb" Package >/dev/null 2>&1 || die "$deb is not a Debian package"

# The test desktop resets HOME, so the cache folder is settled before entering it.
if [ -z "${VARUNO_PACKAGE_CHECK_DESKTOP:-}" ]; then
  export VARUNO_PACKAGE_CHECK_DESKTOP=1
  export VARUNO_PACKAGE_CHECK_CACHE="${VARUNO_PACKAGE_CHECK_CACHE:-$HOME/.cache/varuno-package-check}"
  exec bash "$here/with-test-env.sh" bash "$here/package-check.sh" "$build" "$deb"
fi

cache="$VARUNO_PACKAGE_CHECK_CACHE"
pristine="$cache/bookworm-root"
out="$build/package-check"
rm -rf "$out"
mkdir -p "$out" "$cache/apt-archives/partial" || die "cannot create $out or $cache"

# shellcheck source-path=SCRIPTDIR source=../tests/desktop/lib.sh
source "$here/../tests/desktop/lib.sh"

run=""
root=""
mounts=()
# The unprivileged user reaches its home and lintian the package in here.
chmod 755 "$work"
# One copy checked from start to end, even if the package is rebuilt meanwhile.
name=$(basename "$deb")
package="$work/$name"
cp "$deb" "$package" && chmod 644 "$package" || fail "cannot copy $deb"

# Anything still mounted under $1 (the mount table escapes spaces, which these paths lack).
mounted_under() { awk -v d="$1/" 'index($5 "/", d) == 1 { print $5 }' /proc/self/mountinfo; }

# Deletes a tree that belongs to this check, never while something is mounted inside it: a
# bind mount of /dev or /tmp shares the device, so --one-file-system alone would not stop rm.
remove_tree() {
  if [ -n "$(mounted_under "$1")" ]; then
    echo "package-check: left $1 in place, still mounted there: $(mounted_under "$1" | tr '\n' ' ')" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}

stop_root_processes() {
  local p left
  for signal in TERM KILL; do
    left=""
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && { kill -"$signal" "${p#/proc/}" 2>/dev/null; left=1; }
    done
    [ -z "$left" ] && return
    sleep 1
  done
}

finish() {
  local status=$?
  for p in "${children[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$root" ]; then
    stop_root_processes
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" \
        || echo "package-check: could not unmount ${mounts[i]}" >&2
    done
  fi
  [ -n "$run" ] && remove_tree "$run"
  cleanup
  # Made as root for whoever ran it through sudo.
  [ -n "${SUDO_UID:-}" ] && chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$out" 2>/dev/null
  exit "$status"
}
trap finish EXIT
trap 'echo "package-check: interrupted" >&2; exit 130' INT TERM HUP

step() { echo "package-check: $*"; }
# Fails with the last lines of a step's log.
fail_with_log() { echo "--- $2 (last lines)"; tail -30 "$2"; fail "$1"; }
attach() { mount "$@" || fail "mount $* failed"; mounts+=("${@: -1}"); }
in_root() {
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    "$(command -v chroot)" "$root" "$@"
}

# The archive this machine's apt uses for a suite ($1), from one-line and deb822 sources.
archive_for() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v s="$1" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                                 if ($(i + 1) == s) { print $i; exit } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$1" 'BEGIN { RS = ""; FS = "\n" }
      { uri = ""; deb = 0; hit = 0
        for (j = 1; j <= NF; j++) {
          if ($j ~ /^#/) continue
          n = split($j, w, /[ \t]+/)
          if (w[1] == "URIs:") uri = w[2]
          for (k = 2; k <= n; k++) { if (w[1] == "Types:" && w[k] == "deb") deb = 1; if (w[1] == "Suites:" && w[k] == s) hit = 1 }
        }
        if (uri != "" && deb && hit) { print uri; exit } }' "$f"
  done
}
mirror=$(archive_for bookworm | head -1)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(archive_for bookworm-security | head -1)
security=${security:-http://deb.debian.org/debian-security}

# One check at a time owns the cache, so what a killed run left behind can go.
exec 9>"$cache/lock"
flock -n 9 || fail "another package check is using $cache"
for stale in "$cache"/run.* "$cache/bookworm-root.new"; do [ -e "$stale" ] && remove_tree "$stale"; done

# --- The clean root, made once. It is only ever copied, so it stays as debootstrap left it.
if [ ! -f "$pristine/etc/debian_version" ]; then
  step "making a minimal Debian 12 root from $mirror (once; a few minutes) ..."
  started=$SECONDS
  debootstrap --variant=minbase bookworm "$cache/bookworm-root.new" "$mirror" >"$out/debootstrap.log" 2>&1 \
    || fail_with_log "debootstrap failed" "$out/debootstrap.log"
  chroot "$cache/bookworm-root.new" apt-get clean
  mv "$cache/bookworm-root.new" "$pristine" || fail "cannot move the new root to $pristine"
  step "root made in $((SECONDS - started)) s"
fi

# --- A fresh copy for this run, set up as a freshly installed system with a user.
run=$(mktemp -d "$cache/run.XXXXXX") || fail "cannot make a working folder in $cache"
root="$run/root"
cp -a --reflink=auto "$pristine" "$root" || fail "cannot copy $pristine"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp -L /etc/resolv.conf "$root/etc/resolv.conf" || fail "cannot give the root this machine's name servers"
# Packages' maintainer scripts must not start services from inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod 755 "$root/usr/sbin/policy-rc.d"
in_root useradd --create-home --shell /bin/bash tester || fail "cannot add a user to the root"
uid=$(in_root id -u tester) && gid=$(in_root id -g tester) || fail "the root's user has no id"

# debootstrap left the few device nodes a program needs; /proc is all the kernel must add.
attach -t proc proc "$root/proc"
# Downloads kept between runs, apart from the clean root.
attach --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
mkdir -p "$root/tmp/.X11-unix" "$root$work"
# The display's socket file, for a server that does not also listen on the abstract one.
attach --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
# The homes and logs live in the test's work folder, seen at the same path inside the root.
attach --bind "$work" "$root$work"

# --- The package, installed as a user would, apt fetching what it depends on.
cp "$package" "$root/tmp/$name"
step "installing $name into the root with apt ..."
started=$SECONDS
in_root apt-get update >"$out/apt.log" 2>&1 || fail_with_log "apt-get update in the root failed" "$out/apt.log"
in_root sh -c 'cd /tmp && exec apt-get install -y "./$1"' sh "$name" >>"$out/apt.log" 2>&1 \
  || fail_with_log "apt could not install the package on a clean Debian 12" "$out/apt.log"
step "installed in $((SECONDS - started)) s ($(grep -c '^Setting up ' "$out/apt.log") packages set up)"
[ -x "$root/usr/bin/varuno_pc" ] || fail "the package installs no /usr/bin/varuno_pc"

# --- Both programs against the stand-in, one after the other, in the same empty state.
start_standin
xdotool mousemove 0 0   # no hover highlight or tooltip in the pictures

# Starts a program ($1 names it, $2 owns its home; the rest is the command) with a fresh home
# from use_home and the same plain environment for both; the bus address leads nowhere, so
# neither reaches or starts a session bus and each runs on its own.
launch() {
  local label="$1" owner="$2"; shift 2
  ( use_home "$label"
    chown -R "$owner" "$HOME"
    mapfile -t vars < <(env | grep -E '^(HOME|XDG_(CONFIG|DATA|CACHE)_HOME|VARUNO_[A-Z_]+|QT_LOGGING_RULES)=')
    exec env -i "${vars[@]}" XDG_RUNTIME_DIR="$HOME/run" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
      LANG=C.UTF-8 PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus "$@"
  ) >"$work/$label.log" 2>&1 9>&- &
  pid=$!
  children+=("$pid")
}

# The three areas in window coordinates, from the frame's layout: a 1 px border around
# everything, the rail 72 wide down the left above the 60 high playing bar, and three 40x30
# window buttons in the top right corner.
width=880 height=670
declare -A areas=(
  [rail]="72x$((height - 2 - 60))+1+1"
  [playing-bar]="$((width - 2))x60+1+$((height - 1 - 60))"
  [window-buttons]="120x30+$((width - 1 - 120))+1"
)

# Shows one program, waits for it to settle, takes its window and crops the areas.
picture() {
  local label="$1"; shift
  step "starting the $label program ..."
  launch "$label" "$@"
  win=$(window_of "$pid")
  [ -n "$win" ] || fail_with_log "the $label program showed no window within 30 s" "$work/$label.log"
  wait_for_log 'start-up: windowShown' 60 "$work/$label.log" \
    || fail_with_log "the $label program did not finish starting within 60 s" "$work/$label.log"
  wait_idle "$pid" 30 || echo "note: the $label program was still busy 30 s after start"
  # A QML module the package fails to pull in shows here before it shows on screen.
  if grep -E 'qrc:.*(rror|is not a type|failed)|module .* is not installed' "$work/$label.log"; then
    fail_with_log "the $label program reported QML errors" "$work/$label.log"
  fi
  sleep 0.5
  read -r w h _ _ <<<"$(geometry_of "$win")"
  [ "$w" -eq "$width" ] && [ "$h" -eq "$height" ] \
    || fail "the $label program's first start is ${w}x$h, not ${width}x$height"
  import -window "$win" "$out/$label.png" || fail "cannot take the $label program's window"
  [ "$(identify -format '%wx%h' "$out/$label.png")" = "${width}x$height" ] \
    || fail "the $label program's screenshot is $(identify -format '%wx%h' "$out/$label.png"), not ${width}x$height"
  for area in "${!areas[@]}"; do
    convert "$out/$label.png" -crop "${areas[$area]}" +repage "$out/$label-$area.png" \
      || fail "cannot crop the $label program's $area"
  done
  wmctrl -i -c "$win"
  wait_exit "$pid" 15 || fail_with_log "the $label program did not end after its window closed" "$work/$label.log"
  cp "$work/$label.log" "$out/$label.log"
}

# The installed program as the root's plain user, as a user runs it; the build's as whoever
# built it, who can surely read it.
picture installed "$uid:$gid" "$(command -v chroot)" "$root" /usr/bin/setpriv --reuid="$uid" --regid="$gid" \
  --clear-groups /usr/bin/varuno_pc
builder=$(stat -c %u:%g "$build/bin/varuno_pc")
picture built "$builder" "$(command -v setpriv)" --reuid="${builder%:*}" --regid="${builder#*:}" --clear-groups \
  "$build/bin/varuno_pc"

# Same code, same Qt, same data and fonts on the same display: the pictures should agree to
# the pixel, and do (0 pixels apart where the fonts are our own). The fuzz forgives an edge
# pixel shaded a little differently; the allowance stays below the smallest fault seen, a
# three-dot ellipsis taken from another system font (16 pixels).
fuzz=10%
allowed=4
problems=()
for area in rail playing-bar window-buttons; do
  differing=$(compare -metric AE -fuzz "$fuzz" "$out/installed-$area.png" "$out/built-$area.png" \
    "$out/difference-$area.png" 2>&1 >/dev/null)
  if [ $? -gt 1 ] || ! [[ "$differing" =~ ^[0-9.e+]+$ ]]; then
    problems+=("cannot compare the $area pictures: $differing")
    continue
  fi
  differing=$(awk '{ printf "%d", $1 }' <<<"$differing")
  if [ "$differing" -gt "$allowed" ]; then
    problems+=("the installed program's $area differs from the build's in $differing pixels (allowed $allowed): $out/difference-$area.png")
  else
    step "$area: the installed and built programs agree ($differing pixels differ, allowed $allowed)"
  fi
done

# --- lintian: errors fail, warnings are shown. It warns when run as root, so it runs as nobody.
step "lintian $name ..."
setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 \
  lintian "$package" >"$out/lintian.txt" 2>&1
# Status 1 is lintian itself failing; what it found is judged from its lines.
[ $? -eq 1 ] && problems+=("lintian could not check the package: $out/lintian.txt")
sed 's/^/  /' "$out/lintian.txt"
[ -s "$out/lintian.txt" ] || echo "  no errors or warnings"
grep -q '^E: ' "$out/lintian.txt" && problems+=("lintian found errors: $out/lintian.txt")

step "pictures, crops and differences in $out"
if [ "${#problems[@]}" -gt 0 ]; then
  for p in "${problems[@]}"; do echo "FAIL: $p"; done
  exit 1
fi
echo "package check passed"
