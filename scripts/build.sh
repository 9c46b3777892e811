#!/usr/bin/env bash
# Installs what building needs when it is missing, then configures and builds everything into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh build
launcher=()
# A compiler cache, when the machine has one, makes a rebuild after a small change quick.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build
