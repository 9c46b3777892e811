#!/usr/bin/env bash
# The Debian package as CPack makes it from this build tree, unpacked into a scratch folder
# (dpkg-deb -x, no root needed): it holds every file it must, declares what it needs, and its
# kezctl installs a database and stores a headless test from there with the data it carries.
# usage: test_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not make the package (build every target first)" >&2
    exit 1
fi
debs=("$work"/out/kez-trainer_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: no single package in $work/out" >&2
    exit 1
fi
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

app=org.keztrainer.KezTrainer
required=(
    usr/bin/kez usr/bin/kezctl
    "usr/share/applications/$app.desktop"
    "usr/share/metainfo/$app.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app.svg"
    usr/share/man/man1/kez.1.gz usr/share/man/man1/kezctl.1.gz
    usr/share/bash-completion/completions/kezctl
    usr/lib/udev/rules.d/70-kez-panel.rules usr/lib/udev/rules.d/70-kez-cpu-latency.rules
    etc/security/limits.d/95-kez-realtime.conf
    usr/share/doc/kez-trainer/copyright usr/share/doc/kez-trainer/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    required+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for file in "${required[@]}"; do
    [ -s "$root/$file" ] || fail "the package lacks /$file"
done

# What must stay files (the translations, and the manual when this build makes it) is in the
# package exactly as the build made it: the installed programs find it there, not in the build.
shared=$build/share/kez-trainer
ls "$shared"/translations/kez_*.qm >/dev/null 2>&1 || fail "the build made no translations in $shared"
while IFS= read -r -d '' file; do
    relative=${file#"$shared"/}
    cmp -s "$file" "$root/usr/share/kez-trainer/$relative" ||
        fail "/usr/share/kez-trainer/$relative is missing from the package or differs from the build's"
done < <(find "$shared" -type f -print0)

# What Qt loads at run time is declared; rtkit is recommended; the file under /etc is a conffile.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6sql6-sqlite fonts-wqy-microhei libqt6widgets6; do
    [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *rtkit* ]] || fail "Recommends lacks rtkit"
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/security/limits.d/95-kez-realtime.conf "$work/control/conffiles" ||
    fail "the limits file is not a conffile"
for program in kez kezctl; do
    readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' && fail "/usr/bin/$program is not stripped"
done
appstreamcli validate --no-net "$root/"usr/share/metainfo/$app.metainfo.xml"" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }

# The unpacked programs, run from the scratch folder on a station of their own.
export KEZ_ROOT=$work/station
unset KEZ_DATA_DIR KEZ_DATABASE_SERVER
kezctl=$root/usr/bin/kezctl
version=$("$kezctl" --version) || fail "kezctl --version failed"
[[ $version == "kezctl $(dpkg-deb -f "$deb" Version)" ]] || fail "kezctl --version says '$version'"
"$kezctl" install-db >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "kezctl install-db failed"; }
"$kezctl" run --protocol 8 --client 1 --athlete rt=320,sd=30,seed=5 --virtual-time >"$work/run.log" 2>&1 ||
    { cat "$work/run.log" >&2; fail "kezctl run failed"; }
"$kezctl" tests --json >"$work/tests.json" 2>&1 || fail "kezctl tests failed"
grep -q '"test_UNID": 1' "$work/tests.json" || { cat "$work/tests.json" >&2; fail "the headless test was not stored"; }
[ "$("$root/usr/bin/kez" --version)" = "kez $(dpkg-deb -f "$deb" Version)" ] || fail "kez --version"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; the package's files:" >&2
    dpkg-deb -c "$deb" >&2
    exit 1
fi
echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | grep -vc '/$') files, all checks passed"
