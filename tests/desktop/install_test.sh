#!/usr/bin/env bash
# Installs the build to a fresh prefix and checks what a desktop sees: only the program's own
# files, a valid desktop entry and metainfo, the icon at every size, no library search path
# that reaches the current folder; then runs the installed program, and hands it links the
# way the desktop does (xdg-open on a varuno: link, and a plain second start).
set -uo pipefail
build="$1"
source "$(dirname "$0")/lib.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"

id=com.varuno.pc
expected=(
  bin/varuno_pc
  share/applications/$id.desktop
  share/dbus-1/services/$id.service
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/varuno/ime.sqlite
  share/doc/varuno/copyright
  share/doc/varuno/changelog.gz
  share/man/man1/varuno_pc.1.gz
)
sizes=(16 24 32 48 64 128 256 512)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done
diff <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) \
     <(printf '%s\n' "${expected[@]}" | sort) >"$work/files.diff" \
  || fail "installed files differ from the expected list (< installed, > expected): $(cat "$work/files.diff")"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || fail "the metainfo is not valid: $(cat "$work/appstream.log")"
grep -q '^MimeType=.*x-scheme-handler/varuno;' "$prefix/share/applications/$id.desktop" \
  || fail "the desktop entry does not handle varuno: links"
grep -q '^Categories=AudioVideo;Audio;Player;' "$prefix/share/applications/$id.desktop" || fail "categories"
grep -qx "Exec=$prefix/bin/varuno_pc" "$prefix/share/dbus-1/services/$id.service" \
  || fail "the D-Bus service does not start the installed program: $(cat "$prefix/share/dbus-1/services/$id.service")"
for s in "${sizes[@]}"; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png")
  [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
done

# A search path entry that is empty or relative makes the loader look in the current folder.
paths=$(readelf -d "$prefix/bin/varuno_pc" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
IFS=':' read -r -a entries <<<"$paths:"
for e in "${entries[@]}"; do
  case "$e" in /*|'$ORIGIN'*) ;; '') [ -z "$paths" ] || fail "empty library search path entry in '$paths'";;
    *) fail "relative library search path entry '$e'";; esac
done
ldd "$prefix/bin/varuno_pc" | grep -q 'not found' && fail "missing libraries: $(ldd "$prefix/bin/varuno_pc" | grep 'not found')"

# The installed program, started from an unrelated folder, finds its screens and dictionary.
start_standin
use_home installed
export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
cd /
start_program first "$prefix/bin/varuno_pc"
first=$pid
win=$(window_of "$first")
[ -n "$win" ] || fail "the installed program showed no window"
env -u DISPLAY "$prefix/bin/varuno_pc" --version | grep -q "^varuno [0-9]" || fail "--version needs a display"
wait_for_log 'start-up: windowShown' 30 "$work/first.log" || fail "start-up did not finish"
for _ in $(seq 1 300); do [ -s "$HOME/Documents/ime.db" ] && break; sleep 0.1; done
[ -s "$HOME/Documents/ime.db" ] || fail "the dictionary was not copied from the installed one"
grep -E 'qrc:.*(rror|is not a type|failed)|module .* is not installed' "$work/first.log" \
  && fail "the installed program reported QML errors"

# The desktop's way to open a link: the desktop entry's handler, which hands it over.
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
handler=$(xdg-mime query default x-scheme-handler/varuno)
[ "$handler" = "$id.desktop" ] || fail "xdg-mime names '$handler' for varuno: links"
timeout 30 xdg-open 'varuno:/album?id=12' >"$work/xdg-open.log" 2>&1 || fail "xdg-open failed with $?"
wait_for_log 'opening varuno:/album\?id=12' 30 "$work/first.log" || fail "the running program did not open the album"

# A plain second start with a link: it leaves with 0 and the first opens the link.
start_program second "$prefix/bin/varuno_pc" 'varuno:/singer?id=3'
second=$pid
wait_exit "$second" 30 || fail "the second start did not leave"
[ "$status" -eq 0 ] || fail "the second start ended with $status"
wait_for_log 'opening varuno:/singer\?id=3' 30 "$work/first.log" || fail "the running program did not open the singer"
count=$(xdotool search --onlyvisible --name '^Varuno$' | wc -l)
[ "$count" -eq 1 ] || fail "$count windows are showing"
wait_for_request /PcAlbumSong/getSongList '"id": ?"12"|[?&]id=12' 30 || fail "the stand-in saw no request for album 12"

wmctrl -i -c "$win"
wait_exit "$first" 30 || fail "the program did not end after its window closed"
[ "$status" -eq 0 ] || fail "the program ended with $status"
echo "install test passed"
