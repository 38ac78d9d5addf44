#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: does nothing when all packages are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config git
  # the format check (scripts/check-format.sh)
  clang-format
  # Qt 6 and QML
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-httpserver-dev
  libqt6sql6-sqlite libqt6opengl6-dev libxcb1-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest
  qml6-module-qtwebsockets qt6-qpa-plugins
  # async, audio, credential store, QR codes, SQLite
  qcoro-qt6-dev libmpv-dev qtkeychain-qt6-dev libsecret-1-0 libqrencode-dev
  libsqlite3-dev sqlite3
  # fonts and their build
  fonts-noto-core python3-fonttools libharfbuzz-bin libharfbuzz-dev fonts-material-design-icons-iconfont
  wmctrl
  # icons, desktop entry and metainfo checks, link handling, the Debian package
  librsvg2-bin desktop-file-utils appstream xdg-utils dpkg-dev
  # test environment: virtual display, window manager, session bus, keyring, MPRIS client,
  # QR code reader
  xvfb xauth openbox dbus dbus-x11 gnome-keyring playerctl x11-utils xdotool imagemagick zbar-tools
  # screen reader access: the accessibility bus and a client that reads its tree
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # stand-in service content and benchmarks
  sox libsox-fmt-mp3 lame flac curl
  # fuzzers (`make fuzz`): clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # the package check (`make package-check`): a clean Debian root and the package linter
  debootstrap lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
