#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests need a PostgreSQL server, Xvfb and AppStream on top of what the build needs.
./scripts/install-deps.sh test
./scripts/build.sh
# Every test has a root folder of its own and nothing listens on a fixed port, so they run side by side.
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$(nproc)" "$@"
