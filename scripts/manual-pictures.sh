#!/usr/bin/env bash
# Makes the user manual's pictures anew, in both languages, with the project's own snapshot
# programs under a virtual display:
#
#     ./scripts/manual-pictures.sh
#
# It builds the snapshot programs (and kez, kezctl for the second bench and the stored tests
# the analysis shows) in ./build, runs each with --lang=en and --lang=zh, and writes the PNG files
# into docs/manual/pictures/en and docs/manual/pictures/zh_CN. Commit the pictures; the next
# build writes the manuals' PDFs with them. Needs xvfb-run (Debian package xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${KEZ_BUILD_DIR:-build}

snapshots=(bench_snapshot two_benches_snapshot design_snapshot analysis_snapshot settings_snapshot)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 2 --target "${snapshots[@]}" kez kezctl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One virtual screen per program, as large as a coach's monitor, so no window is squeezed.
on_screen() {
  xvfb-run -a -s '-screen 0 1920x1080x24' "$@"
}

# Stored tests for the visual analysis and the progress report, in virtual time on a fresh
# database of their own: a testing program of a drawn athlete (six self-paced runs and the
# reaction blocks), then a series of eight tests of one reactive protocol by an athlete who
# learns (a real change against the baseline), the sixth with a left side 90 ms slower (a
# marked visual field). The analysis shows the sixth; the progress report opens from the last.
data_root="$work/root"
kezctl="$build/src/app/kezctl/kezctl"
series_protocol=23
KEZ_ROOT="$data_root" "$kezctl" install-db >/dev/null
KEZ_ROOT="$data_root" "$kezctl" program --client 1 --lights 20 --athlete rt=420,sd=60 --virtual-time >/dev/null
stored_test() {
  local test
  test=$(KEZ_ROOT="$data_root" "$kezctl" run --protocol $series_protocol --client 1 --virtual-time \
    --athlete "$1" --json | sed -n 's/.*"test_id": *\([0-9]*\).*/\1/p' | head -n 1)
  if [ -z "$test" ]; then
    echo "manual-pictures: a test of the series was not stored (--athlete $1)" >&2
    exit 1
  fi
  echo "$test"
}
for run in 1 2 3 4 5 6 7 8; do
  athlete=rt=400,sd=40,learn=110
  [ $run -eq 6 ] && athlete=$athlete,left=90
  test=$(stored_test $athlete)
  [ $run -eq 6 ] && analysed_test=$test
  last_test=$test
done

tests_dir="$root/$build/tests/gui"
for language in en zh_CN; do
  case $language in
    en) option=--lang=en ;;
    zh_CN) option=--lang=zh ;;
  esac
  out="$root/docs/manual/pictures/$language"
  shot="$work/$language"
  mkdir -p "$out" "$shot"
  echo "manual-pictures: $language"

  on_screen "$tests_dir/bench/bench_snapshot" "$option" "$out/bench.png" "$out/about.png" "$out/modifiers.png"
  on_screen "$tests_dir/bench/two_benches_snapshot" "$option" "$out/two-benches.png" "$root/$build/src/app/kez/kez"
  # The design snapshot also draws the testing program dialogs beside its file; the manual shows
  # the design bench only.
  on_screen "$tests_dir/protocols/design_snapshot" "$option" "$shot/design-bench.png"
  cp "$shot/design-bench.png" "$out/design-bench.png"
  on_screen "$tests_dir/settings/settings_snapshot" "$option" "$out/settings.png"
  KEZ_ROOT="$data_root" on_screen "$tests_dir/analysis/analysis_snapshot" "$option" "$shot" 1 "$analysed_test" "$last_test"
  cp "$shot/view_data_test$analysed_test.png" "$out/analysis.png"
  cp "$shot/progress_report.png" "$out/progress-report.png"
done
ls -l docs/manual/pictures/en docs/manual/pictures/zh_CN
