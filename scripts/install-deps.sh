#!/usr/bin/env bash
# Installs the Debian packages the trainer needs, for what it is asked to do:
#   install-deps.sh build   building, running and packaging the trainer (run.sh, package.sh)
#   install-deps.sh test    the same and what the tests need on top (test.sh, sanitize.sh):
#                           a PostgreSQL server for the throw-away servers, Xvfb, AppStream
# (build when no set is named). --list prints the set's packages, one a line, and installs
# nothing. Safe to run again: packages already present are left alone, and nothing prompts.
# The build set starts no service: nothing in it (or in what it pulls in, recommendations
# left out) runs at boot.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config lld file dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libsqlite3-dev libhidapi-dev libopenal-dev libopenal1
  libboost-math-dev
  fonts-wqy-microhei fonts-dejavu-core
  python3
  # statistics: Boost.Math (header-only)
  libboost-math-dev
)
# On top of the build set, for the tests only. The PostgreSQL server package also sets up a
# cluster of its own that starts at boot; the tests never use it (they start throw-away servers
# from its programs), which is why it is here and not in the build set.
test_packages=(
  postgresql
  appstream
  xvfb xauth
  poppler-utils
  dbus-daemon
)

set_name=build
list_only=false
for argument in "$@"; do
  case $argument in
  build | run | package) set_name=build ;;
  test) set_name=test ;;
  --list) list_only=true ;;
  *)
    echo "usage: $0 [build|test] [--list]" >&2
    exit 2
    ;;
  esac
done

packages=("${build_packages[@]}")
[ "$set_name" = test ] && packages+=("${test_packages[@]}")
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
