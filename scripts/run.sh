#!/usr/bin/env bash
# Installs what is missing (what building and running need; no database server and nothing
# that starts a service), builds the trainer and kezctl (not the tests), installs the database
# when there is none, and starts the trainer. Without a light panel plugged in, it runs on a
# virtual 80-light panel.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the trainer needs a desktop. Start it under Xvfb with: xvfb-run -a -s '-screen 0 1280x1024x24' $0" >&2
  exit 1
fi

# Only the programs: the tests are built by ./scripts/test.sh (or ./scripts/build.sh).
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target kez kezctl

./build/src/app/kezctl/kezctl install-db --if-missing

panel_attached() {
  grep -qsi 'HID_ID=0003:0000EB03:0000E133' /sys/class/hidraw/*/device/uevent
}
args=("$@")
if ! panel_attached && [[ " ${args[*]-} " != *" --virtual-panel"* ]]; then
  args+=("--virtual-panel=80")
fi
exec ./build/src/app/kez/kez "${args[@]}"
