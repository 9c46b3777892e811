#!/usr/bin/env bash
# Builds the Debian package kez-trainer_VERSION_ARCH.deb into the top of the source tree
# (install it with: sudo apt install ./kez-trainer_*.deb). Installs what is missing, builds
# everything into ./build as scripts/build.sh does, then packs the built programs with CPack.
# When lintian is installed its findings are printed (an error fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
rm -rf build/package
cpack --config build/CPackConfig.cmake -G DEB -B build/package
debs=(build/package/kez-trainer_*.deb)
cp "${debs[@]}" .
for deb in "${debs[@]}"; do
    echo "Built $(basename "$deb")"
    if command -v lintian >/dev/null; then
        lintian --info "$(basename "$deb")" || exit 1
    fi
done
