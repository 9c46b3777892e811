#!/usr/bin/env bash
# scripts/install-deps.sh installs what it is asked for: the build set (running, building,
# packaging) holds what CPack needs and no PostgreSQL server, also among what it pulls in; the
# test set adds the server, Xvfb and AppStream. Reads the lists the script would install and
# apt's dependency data; installs nothing.
# usage: test_install_deps.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/install-deps.sh
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mapfile -t build < <("$script" --list)
mapfile -t run < <("$script" run --list)
mapfile -t tests < <("$script" test --list)
[ ${#build[@]} -gt 10 ] || fail "the build set is empty: ${build[*]}"
[ "${build[*]}" = "${run[*]}" ] || fail "'run' is not the build set"
has() {
    local wanted=$1
    shift
    printf '%s\n' "$@" | grep -qx -- "$wanted"
}
for package in file dpkg-dev cmake qt6-base-dev libqt6sql6-psql libboost-math-dev; do
    has "$package" "${build[@]}" || fail "the build set lacks $package"
done
for package in postgresql xvfb appstream; do
    has "$package" "${build[@]}" && fail "the build set holds $package, which only the tests need"
    has "$package" "${tests[@]}" || fail "the test set lacks $package"
done
for package in "${build[@]}"; do
    has "$package" "${tests[@]}" || fail "the test set lacks $package of the build set"
done
"$script" nonsense >/dev/null 2>&1 && fail "an unknown set is not refused"
grep -q -- '--no-install-recommends' "$script" || fail "recommended packages would be installed too"

# What apt would install with each set (every dependency, recommendations left out, as the
# script installs): the server only with the test set.
closure() {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
        --no-enhances "$@" 2>/dev/null | grep -v '^ ' | tr -d '<>' | sort -u
}
servers='^postgresql(-[0-9]+)?$'
if ! command -v apt-cache >/dev/null; then
    echo "apt-cache is missing: the dependency closure is not checked" >&2
else
    closure "${tests[@]}" | grep -Eq "$servers" ||
        fail "apt knows no PostgreSQL server among the test set's packages (is the package list there?)"
    found=$(closure "${build[@]}" | grep -E "$servers" || true)
    [ -z "$found" ] || fail "the build set pulls in a PostgreSQL server: $found"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: build set ${#build[@]} packages, test set ${#tests[@]}; no server in the build set"
