#!/usr/bin/env bash
# Fails on an include that points up the layers. Each folder is one library; a folder may include
# only from itself and from the folders its library links (directly or through another library).
# From the bottom: res, platform, platform/gui, calendar, store, security, controls, output, book,
# security/ui, manage, book/ui, app. The rules folders (res, platform, calendar, store, security,
# book) and the core test support never include a window, controls/ or a Qt GUI header.
#
# When a library links a new one, add the folder to its line below; an edge that points up is
# refused here too.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(res platform platform/gui calendar store security controls output book security/ui manage book/ui app)

declare -A allowed=(
  [res]=""
  [platform]=""
  [platform/gui]="platform"
  [calendar]="platform"
  [store]="res platform calendar"
  [security]="platform"
  [controls]="res platform platform/gui calendar store"
  [output]="res platform platform/gui calendar store security controls"
  [book]="res platform calendar store"
  [security/ui]="res platform platform/gui calendar store security controls"
  [manage]="res platform platform/gui calendar store controls output"
  [book/ui]="res platform platform/gui calendar store controls output book manage"
  [app]="res platform platform/gui calendar store security controls book security/ui manage book/ui"
  # The test support: its core part serves the tests of the rules, its gui part the window tests.
  [tests/support]="platform store"
  [tests/support/gui]="platform platform/gui tests/support"
)
rules=(res platform calendar store security book tests/support)

failed=0
fail() { echo "check-layers: $*" >&2; failed=1; }

rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

# The table itself may only point down.
for layer in "${order[@]}"; do
  for below in ${allowed[$layer]}; do
    [ "$(rank "$below")" -lt "$(rank "$layer")" ] || fail "the table lets $layer include $below, which is not below it"
  done
done

# The folder (layer) of a path: the longest known folder that holds it.
layer_of() {
  local path=$1 best="" key
  for key in "${!allowed[@]}"; do
    case "$path" in
      "$key"/*) [ ${#key} -gt ${#best} ] && best=$key ;;
    esac
  done
  echo "$best"
}

is_rules() {
  local r
  for r in "${rules[@]}"; do [ "$r" = "$1" ] && return 0; done
  return 1
}

# Qt headers of the GUI modules, to refuse them in the rules folders.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -d "$qt_headers/QtCore" ] || qt_headers=$(ls -d /usr/include/*/qt6 2>/dev/null | head -n 1 || true)
[ -d "$qt_headers/QtCore" ] || { echo "check-layers: Qt headers not found (run make deps first)" >&2; exit 2; }
gui_modules=(QtGui QtWidgets QtPrintSupport QtCharts QtOpenGLWidgets)
is_gui_header() {
  local header=$1 module
  for module in "${gui_modules[@]}"; do
    case "$header" in "$module"/*) return 0 ;; esac
    [ -e "$qt_headers/$module/$header" ] && return 0
  done
  return 1
}

files=$(git ls-files --cached --others --exclude-standard '*.h' '*.cpp') \
  || { echo "check-layers: the sources are read through git (run it in a checkout)" >&2; exit 2; }
while IFS= read -r file; do
  layer=$(layer_of "$file")
  [ -n "$layer" ] || continue
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      [[ $target == */* ]] || continue # generated files beside the source
      to=$(layer_of "$target")
      [ "$to" = "$layer" ] && continue
      if [ -z "$to" ] || [[ " ${allowed[$layer]} " != *" $to "* ]]; then
        fail "$file:$number: $layer may not include $target"
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[^\>]+)\> ]] && is_rules "$layer"; then
      if is_gui_header "${BASH_REMATCH[1]}"; then
        fail "$file:$number: $layer is Qt Core only, but includes <${BASH_REMATCH[1]}>"
      fi
    fi
  done < <(grep -n '#[[:space:]]*include' "$file" || true)
done <<< "$files"

[ "$failed" -eq 0 ] && echo "check-layers: every include points down"
exit "$failed"
