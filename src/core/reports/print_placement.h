#pragma once
// Where a window's picture lands on paper: it keeps its size on screen, starts at the left and
// top margins, and the right and bottom margins shrink it; a picture too large for the paper
// is scaled down whole, keeping its proportions.

#include "settings/settings_record.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace kez {

struct PrintMargins {
    int left = 75; // hundredths of an inch
    int top = 75;
    int right = 75;
    int bottom = 20;

    static PrintMargins fromSettings(const SettingsRecord& settings) {
        return {settings.MarginLeft, settings.MarginTop, settings.MarginRight, settings.MarginBottom};
    }
};

struct PrintDevice {
    int dpiX = 600; // the printer's pixels per inch
    int dpiY = 600;
    QSize paper; // the whole sheet in printer pixels; empty: no fitting
};

// The rectangle, in printer pixels from the sheet's corner, that the picture is stretched into.
QRect placePicture(QSize picture, int screenDpiX, int screenDpiY, const PrintMargins& margins,
                   const PrintDevice& device);

// Pictures drawn for the page assume this screen resolution.
inline constexpr int PageScreenDpi = 96;

// Writes `page` as a one-page PDF of A4 in the settings' orientation with its margins.
// False, with the reason in *error, when the file cannot be written.
bool writePagePdf(const QImage& page, const QString& title, const QString& file,
                  const SettingsRecord& settings, QString* error = nullptr);

// Writes `page` by the file's suffix: ".png" as the picture itself, ".pdf" as writePagePdf.
bool writePageFile(const QImage& page, const QString& title, const QString& file,
                   const SettingsRecord& settings, QString* error = nullptr);

} // namespace kez
