#!/bin/sh
# Renders the pictures of docs/screens/ with the headless game: docs/screens/level_run.script, played on
# the test levels (tests/fixtures/puzzle) over the shipped screens and art of a build.
#   scripts/screenshots.sh [build folder, default build/release]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${1:-build/release}"
game="$build/bin/idiom-ladder"
[ -x "$game" ] || { echo "screenshots: build the game first (no $game)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The shipped resources, with the test dictionary and levels in place of the built ones.
mkdir -p "$work/res/Data"
for item in "$build/resources"/*; do
  case "$(basename "$item")" in Data|idioms.json) ;; *) ln -s "$item" "$work/res/" ;; esac
done
if [ -d "$build/resources/Data" ]; then
  for item in "$build/resources/Data"/*; do
    [ "$(basename "$item")" = Level ] || ln -s "$item" "$work/res/Data/"
  done
fi
cp -r "$root/tests/fixtures/puzzle/Data/Level" "$work/res/Data/Level"
cp "$root/tests/fixtures/puzzle/idioms.json" "$work/res/idioms.json"
cd "$root/docs"
"$game" --headless --data-dir "$work/save" --resources "$work/res" --script screens/level_run.script
echo "screenshots: written to docs/screens/"
