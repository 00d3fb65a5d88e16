#!/usr/bin/env bash
# The layer check refuses a Qt GUI header planted in the given rules folder, and passes the same
# tree without it. Usage: RefusesPlantedGui.sh SOURCE_DIR FOLDER
set -euo pipefail
source_dir=$1
folder=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# The build files alone carry the links the check derives its layers from.
(cd "$source_dir" && git ls-files --cached --others --exclude-standard 'CMakeLists.txt' '*/CMakeLists.txt') | while IFS= read -r f; do
  mkdir -p "$tree/$(dirname "$f")"
  cp "$source_dir/$f" "$tree/$f"
done
mkdir -p "$tree/$folder"
printf '#pragma once\n#include <QString>\n' > "$tree/$folder/Planted.h"

check="$source_dir/tools/check-layers.sh"
"$check" --root "$tree" >/dev/null || { echo "a Qt Core header was refused in $folder"; exit 1; }

printf '#pragma once\n#include <QString>\n#include <QWidget>\n' > "$tree/$folder/Planted.h"
if out=$("$check" --root "$tree" 2>&1); then
  echo "<QWidget> in $folder passed the check"
  exit 1
fi
expected="$folder/Planted.h:3: $folder is Qt Core only, but includes <QWidget>"
grep -qF "$expected" <<< "$out" || { echo "expected \"$expected\", got: $out"; exit 1; }
echo "refused: $expected"
