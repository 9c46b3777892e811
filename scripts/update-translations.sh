#!/usr/bin/env bash
# Gathers every tr() text of the sources into the translation files (new texts come in
# unfinished, for a translator to finish in Qt Linguist or by hand), and drops texts the
# sources no longer have. Run it after adding or changing a text a user sees.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || true)
[ -x /usr/lib/qt6/bin/lupdate ] && lupdate=/usr/lib/qt6/bin/lupdate
[ -n "$lupdate" ] || { echo "lupdate is missing: run scripts/install-deps.sh" >&2; exit 1; }
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h src -ts translations/kez_zh_CN.ts translations/kez_en.ts
