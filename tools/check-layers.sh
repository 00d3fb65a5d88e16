#!/usr/bin/env bash
# Fails on an include that points up the layers. Each folder is one library; a folder may include
# only from itself and from the folders of the libraries it links, directly or through another
# library, as its CMakeLists.txt says. A library that links no Qt GUI module (a rules library, and
# the core test support) never includes a Qt GUI header.
#
#   tools/check-layers.sh              the checkout this script stands in
#   tools/check-layers.sh --root DIR   another tree (its files as they are, git or not)
#   tools/check-layers.sh --rules      prints the rules folders, one a line
set -euo pipefail

root="$(dirname "$0")/.."
mode=check
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --rules) mode=rules; shift ;;
    *) echo "check-layers: usage: check-layers.sh [--root DIR] [--rules]" >&2; exit 2 ;;
  esac
done
cd "$root"

# The Qt GUI modules, and the names of their headers.
gui_modules="Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::OpenGLWidgets"
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -d "$qt_headers/QtCore" ] || qt_headers=$(ls -d /usr/include/*/qt6 2>/dev/null | head -n 1 || true)
[ -d "$qt_headers/QtCore" ] || { echo "check-layers: Qt headers not found (run make deps first)" >&2; exit 2; }
gui_headers=$(cd "$qt_headers" && ls QtGui QtWidgets QtPrintSupport QtCharts QtOpenGLWidgets 2>/dev/null | grep -v ':$' || true)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_files() { git ls-files --cached --others --exclude-standard -- "$@"; }
else
  list_files() { local p; for p in "$@"; do find . -type f -name "$p" | sed 's#^\./##'; done; }
fi
cmake_files=$(list_files 'CMakeLists.txt' '*/CMakeLists.txt' | sort -u)
sources=$(list_files '*.h' '*.cpp' | sort -u)
[ -n "$cmake_files" ] || { echo "check-layers: no CMakeLists.txt found" >&2; exit 2; }

# One awk: the libraries and their links from the CMake files, then every include line.
{
  for f in $cmake_files; do printf '@cmake %s\n' "$f"; cat "$f"; echo; done
  printf '@gui\n%s\n' "$gui_headers"
  printf '@includes\n'
  if [ -n "$sources" ]; then
    # shellcheck disable=SC2086
    grep -n -H -E '^[[:space:]]*#[[:space:]]*include' $sources || true
  fi
} | awk -v mode="$mode" -v gui_modules="$gui_modules" '
function folder_of_cmake(path) { sub(/\/?CMakeLists\.txt$/, "", path); return path }
# The longest library folder that holds path ("" when none).
function layer_of(path,    f, best) {
  best = ""
  for (f in is_folder)
    if (index(path, f "/") == 1 && length(f) > length(best)) best = f
  return best
}
# The folders checked: those of our libraries (pw_add_library), and the test support.
function counts(lib, folder) { return folder != "" && (lib in project_lib || folder ~ /^tests\/support(\/gui)?$/) }
function add_links(lib, words,    n, i, w, parts) {
  n = split(words, parts, /[[:space:]]+/)
  for (i = 1; i <= n; i++) {
    w = parts[i]
    if (w == "" || w ~ /^(PUBLIC|PRIVATE|INTERFACE|STATIC|SHARED|OBJECT)$/) continue
    links[lib] = links[lib] " " w
  }
}
function parse_cmake(folder, text,    rest, call, name, body, pos, libs) {
  gsub(/#[^\n]*/, "", text)
  rest = text
  while (match(rest, /(pw_add_library|add_library|target_link_libraries)[[:space:]]*\([^)]*\)/)) {
    call = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    body = call; sub(/^[^(]*\([[:space:]]*/, "", body); sub(/\)$/, "", body)
    name = body; sub(/[[:space:]].*/, "", name); sub(/^[^[:space:]]+/, "", body)
    if (call ~ /^pw_add_library/) {
      lib_folder[name] = folder
      project_lib[name] = 1
      pos = index(body, "LIBS")
      if (pos) add_links(name, substr(body, pos + 4))
    } else if (call ~ /^add_library/) {
      if (!(name in lib_folder)) lib_folder[name] = folder
    } else if (name in lib_folder) {
      add_links(name, body)
    }
  }
}
# Every library and module lib reaches, into reach[lib] as " a b c ".
function closure(lib,    todo, seen, n, i, cur, parts, k, out) {
  if (lib in reach) return reach[lib]
  todo = lib; out = " "
  delete seen
  while (todo != "") {
    cur = todo; sub(/ .*/, "", cur); sub(/^[^ ]+ ?/, "", todo)
    n = split(links[cur], parts, " ")
    for (i = 1; i <= n; i++) {
      k = parts[i]
      if (k == "" || (k in seen)) continue
      seen[k] = 1; out = out k " "
      if (k in links) todo = todo (todo == "" ? "" : " ") k
    }
  }
  reach[lib] = out
  return out
}
function fail(msg) { print "check-layers: " msg > "/dev/stderr"; failed = 1 }

/^@cmake / { flush(); section = "cmake"; cmake_folder = folder_of_cmake($2); cmake_text = ""; next }
/^@gui$/ { flush(); section = "gui"; next }
/^@includes$/ { flush(); section = "includes"; prepare(); next }
section == "cmake" { cmake_text = cmake_text $0 "\n"; next }
section == "gui" { if ($0 != "") is_gui_header[$0] = 1; next }
section == "includes" { check($0); next }

function flush() {
  if (section == "cmake") parse_cmake(cmake_folder, cmake_text)
  section = ""
}
function prepare(    lib, folder, n, i, parts, k, g, gm) {
  split(gui_modules, gm, " ")
  for (lib in lib_folder) {
    folder = lib_folder[lib]
    if (!counts(lib, folder)) continue
    is_folder[folder] = 1
    n = split(closure(lib), parts, " ")
    for (i = 1; i <= n; i++) {
      k = parts[i]
      if (k in lib_folder) allowed[folder, lib_folder[k]] = 1
      for (g in gm) if (k == gm[g]) gui[folder] = 1
    }
  }
  if (mode == "rules") {
    for (folder in is_folder) if (!(folder in gui)) print folder | "sort"
    exit 0
  }
}
function check(line,    file, number, text, target, layer, to, module) {
  file = line; sub(/:.*/, "", file)
  number = line; sub(/^[^:]*:/, "", number); text = number; sub(/:.*/, "", number); sub(/^[^:]*:/, "", text)
  layer = layer_of(file)
  if (layer == "") return
  if (match(text, /include[[:space:]]*"[^"]+"/)) {
    target = substr(text, RSTART, RLENGTH); sub(/^include[[:space:]]*"/, "", target); sub(/"$/, "", target)
    if (target !~ /\//) return # generated files beside the source
    to = layer_of(target)
    if (to == layer) return
    if (to == "" || !((layer, to) in allowed))
      fail(file ":" number ": " layer " may not include " target)
  } else if (!(layer in gui) && match(text, /include[[:space:]]*<Q[^>]+>/)) {
    target = substr(text, RSTART, RLENGTH); sub(/^include[[:space:]]*</, "", target); sub(/>$/, "", target)
    module = target; sub(/\/.*/, "", module)
    if ((target ~ /\// && module ~ /^Qt(Gui|Widgets|PrintSupport|Charts|OpenGLWidgets)$/) || (target in is_gui_header))
      fail(file ":" number ": " layer " is Qt Core only, but includes <" target ">")
  }
}
END {
  if (mode == "rules") exit 0
  if (failed) exit 1
  print "check-layers: every include points down"
}
'
