#!/usr/bin/env bash
# qmllint over every QML file of app/, against the QML module of a build:
#   scripts/check-qml.sh [build folder, default build]
# The levels are in .qmllint.ini; any finding at level "warning" makes it exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
qt_bin="${QT_HOST_BINS:-/usr/lib/qt6/bin}"
qmllint="$qt_bin/qmllint"

module="$build/qml/Varuno"
if [ ! -f "$module/qmldir" ] || [ ! -f "$module/App.qmltypes" ]; then
  echo "check-qml: no QML module in $module; build first (cmake --build $build)" >&2
  exit 2
fi
qt_qml="$("$qt_bin/qtpaths6" --query QT_INSTALL_QML)"

# The resource files let qmllint resolve qrc: paths the QML names (pictures, fonts).
args=(--bare -I "$build/qml" -I "$qt_qml")
for qrc in "$build"/app/.rcc/*.qrc; do
  [ -f "$qrc" ] && args+=(--resource "$qrc")
done
# --ignore-settings is not used: qmllint 6.4 then drops the -I import paths as well.

files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- 'app/*.qml')
[ ${#files[@]} -gt 0 ] || { echo "check-qml: no QML files under app/" >&2; exit 2; }

status=0
output="$("$qmllint" "${args[@]}" "${files[@]}" 2>&1)" || status=$?
[ -z "$output" ] || printf '%s\n' "$output"
warnings="$(grep -c '^Warning: ' <<<"$output" || true)"
if [ $status -ne 0 ]; then
  echo "check-qml: $warnings findings in ${#files[@]} files (levels: .qmllint.ini)" >&2
  exit 1
fi
echo "check-qml: ${#files[@]} files clean"
