#!/usr/bin/env bash
# Installs what is missing, builds the Release build in build/release and starts the game.
# Every argument is passed to the game: ./play.sh --help lists them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DIDIOM_TESTS=OFF >&2
cmake --build build/release >&2
exec build/release/bin/idiom-ladder --resources build/release/resources "$@"
