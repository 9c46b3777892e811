#pragma once
// The one font every report picture writes with, sized in pixels so that a picture looks the
// same on any screen and in every export (DejaVu Sans, installed by scripts/install-deps.sh,
// so the expected pictures of the tests hold). Chinese text falls back to the CJK font.

#include <QFont>

namespace kez {

inline QFont reportFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize + 3);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace kez
