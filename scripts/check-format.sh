#!/usr/bin/env bash
# Lists the C++ files whose formatting differs from .clang-format and exits 1 if there are any.
#   scripts/check-format.sh [--fix] [file...]
# --fix formats them in place. Without files: every .cpp and .h that git knows or would add,
# less those named in .clang-format-ignore. CLANG_FORMAT picks another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi

clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found (Debian: apt install clang-format)" >&2
  exit 2
fi
# Another major version formats some constructs differently; the style was measured with 14.
version="$("$clang_format" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')"
if [ "$version" != "14" ]; then
  echo "check-format: note: $clang_format is version ${version:-unknown}; .clang-format was tuned with 14" >&2
fi

ignored() {
  local file="$1" pattern
  [ -f .clang-format-ignore ] || return 1
  while IFS= read -r pattern; do
    case "$pattern" in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2053 # the pattern is meant to match as a glob
    [[ "$file" == $pattern ]] && return 0
  done <.clang-format-ignore
  return 1
}

files=()
if [ $# -gt 0 ]; then
  for f in "$@"; do
    ignored "$f" || files+=("$f")
  done
else
  while IFS= read -r -d '' f; do
    [ -f "$f" ] && ! ignored "$f" && files+=("$f")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ $fix -eq 1 ]; then
  "$clang_format" -i --style=file "${files[@]}"
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi

# One run over all files; each finding names its file first.
report="$("$clang_format" --dry-run --style=file "${files[@]}" 2>&1 >/dev/null || true)"
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' \
  <<<"$report" | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
  if grep -q . <<<"$report"; then
    # Something other than a formatting finding, e.g. a broken .clang-format.
    echo "$report" >&2
    exit 2
  fi
  exit 0
fi
printf '%s\n' "${bad[@]}"
echo "check-format: ${#bad[@]} of ${#files[@]} files need formatting; fix them with: scripts/check-format.sh --fix" >&2
exit 1
