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
    usr/share/doc/kez-trainer/README.md.gz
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
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in rtkit xdg-utils; do
    [[ $recommends == *"$package"* ]] || fail "Recommends lacks $package: $recommends"
done
# The README an installed user is sent to is the project's, whole.
gzip -dc "$root/usr/share/doc/kez-trainer/README.md.gz" | cmp -s - "$(dirname "$0")/../../README.md" ||
    fail "/usr/share/doc/kez-trainer/README.md.gz is not the project's README"
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/security/limits.d/95-kez-realtime.conf "$work/control/conffiles" ||
    fail "the limits file is not a conffile"
for program in kez kezctl; do
    elf=$root/usr/bin/$program
    readelf -S "$elf" | grep -q '\.debug_info' && fail "/usr/bin/$program is not stripped"
    # Debian's hardening flags, as hardening-check and lintian read them from the program:
    # read-only relocations bound at start, and a stack protector.
    # (Read whole first: grep -q ending early would fail the pipe.)
    headers=$(readelf -lW "$elf")
    dynamic=$(readelf -dW "$elf")
    symbols=$(readelf --dyn-syms -W "$elf")
    grep -q 'GNU_RELRO' <<<"$headers" || fail "/usr/bin/$program is linked without relro"
    grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "/usr/bin/$program is linked without bind-now"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "/usr/bin/$program is built without the stack protector"
done
# Fortified calls show in a program only where the compiler can check a buffer's size, so the
# flags are read where they were given: every file of the programs is compiled with them.
unhardened=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "/src/" in entry["file"] and not all(flag in entry["command"] for flag in
            ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong", "-Werror=format-security")):
        print(entry["file"])
' "$build/compile_commands.json")
[ -z "$unhardened" ] || fail "compiled without Debian's hardening flags: $unhardened"

# The desktop entry offers the start on a virtual panel, and kez takes that command line.
desktop=$root/usr/share/applications/$app.desktop
grep -qx 'Actions=virtual-panel;' "$desktop" || fail "the desktop entry has no virtual-panel action"
action_exec=$(awk '/^\[Desktop Action virtual-panel\]/ { inside = 1; next } /^\[/ { inside = 0 }
                   inside && /^Exec=/ { sub(/^Exec=/, ""); print }' "$desktop")
[ "$action_exec" = "kez --virtual-panel=80" ] || fail "the virtual-panel action runs '$action_exec'"
read -r -a action_words <<<"$action_exec"
"$root/usr/bin/${action_words[0]}" "${action_words[@]:1}" --version >/dev/null 2>&1 ||
    fail "kez does not take the action's command line ($action_exec)"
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

# bash completion offers the commands, and each command's (each protocol action's) own options
# with --help.
completions() {
    (
        # shellcheck disable=SC1091
        source "$root/usr/share/bash-completion/completions/kezctl"
        COMP_WORDS=("$kezctl" "$@")
        COMP_CWORD=$#
        _kezctl
        printf '%s\n' "${COMPREPLY[@]}"
    ) 2>/dev/null | sort
}
expect_completions() {
    local words=$1 wanted=$2 unwanted=$3 offered
    read -r -a args <<<"$words"
    offered=$(completions "${args[@]}")
    for word in $wanted; do
        grep -qx -- "$word" <<<"$offered" || fail "completing 'kezctl $words' does not offer $word: $offered"
    done
    for word in $unwanted; do
        if grep -qx -- "$word" <<<"$offered"; then
            fail "completing 'kezctl $words' offers $word"
        fi
    done
}
expect_completions "t" "tests timing-check" "run"
expect_completions "tests --" "--client --mode --since --csv --json --root --help" "--to-server --test"
expect_completions "migrate --" "--to-server --only-new --merge-client --root --help" "--json"
expect_completions "protocol export --" "--root --help" "--name --mode"
expect_completions "protocol import file.kzp --" "--name --description --mode --panel --root --help" "--test"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; the package's files:" >&2
    dpkg-deb -c "$deb" >&2
    exit 1
fi
echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | grep -vc '/$') files, all checks passed"
