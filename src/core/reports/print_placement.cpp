/*
 * Maps a picture drawn at screen resolution onto printer pixels and writes a page as a PNG or a
 * one-page A4 PDF. placePicture scales by the ratio of the two resolutions and turns margins into
 * pixels with marginPixels. When the sheet size is known, it also fits the result onto the sheet,
 * and writePagePdf supplies that size from the PDF writer. Both writers build the whole file in
 * memory before handing it to writeFileWhole.
 */
#include "reports/print_placement.h"

#include "settings/whole_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace kez {

namespace {

// Hundredths of an inch in printer pixels. Whole-number arithmetic, so that 75 hundredths at
// 600 dpi are exactly 450 pixels (a single-precision 0.01 can land one pixel short).
int marginPixels(int dpi, int hundredths) {
    // The 64-bit product keeps a large resolution times a margin from overflowing.
    return int(qint64(dpi) * hundredths / 100);
}

} // namespace

QRect placePicture(QSize picture, int screenDpiX, int screenDpiY, const PrintMargins& margins,
                   const PrintDevice& device) {
    // A resolution of 0 or less would divide by zero below.
    screenDpiX = std::max(screenDpiX, 1);
    screenDpiY = std::max(screenDpiY, 1);
    const int fullWidth = int(qint64(picture.width()) * device.dpiX / screenDpiX);
    const int fullHeight = int(qint64(picture.height()) * device.dpiY / screenDpiY);
    const int left = marginPixels(device.dpiX, margins.left);
    const int top = marginPixels(device.dpiY, margins.top);
    const int right = marginPixels(device.dpiX, margins.right);
    const int bottom = marginPixels(device.dpiY, margins.bottom);
    // Only the right and bottom margins shrink the size; left and top only place it. 800 x 600 at
    // 96 onto 600 dpi is 5000 x 3750, so the defaults give 4550 x 3630 at (450, 450).
    QRect target(left, top, std::max(fullWidth - right, 1), std::max(fullHeight - bottom, 1));
    if (device.paper.isEmpty())
        return target;

    // Never cut: shrink the whole picture into the room the margins leave on the sheet.
    const int roomWidth = std::max(device.paper.width() - left - right, 1);
    const int roomHeight = std::max(device.paper.height() - top - bottom, 1);
    if (target.width() <= roomWidth && target.height() <= roomHeight)
        return target;
    // The smaller ratio keeps proportions: on a 4000 x 6000 sheet the room is 3100 x 5430, the
    // width ratio of about 0.68 wins, giving about 3100 x 2473 at the same corner.
    const double scale = std::min(double(roomWidth) / target.width(), double(roomHeight) / target.height());
    target.setSize(
        QSize(std::max(int(target.width() * scale), 1), std::max(int(target.height() * scale), 1)));
    return target;
}

bool writePagePdf(const QImage& page, const QString& title, const QString& file,
                  const SettingsRecord& settings, QString* error) {
    // Drawn in memory and written in one piece, so a full disk leaves no half document.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KEZ Trainer"));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4),
            settings.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("Cannot draw the document for %1.").arg(file);
            return false;
        }
        // The sheet in device pixels lets placePicture fit the picture.
        const PrintDevice device{writer.resolution(), writer.resolution(),
                                 QSize(writer.width(), writer.height())};
        const QRect target = placePicture(page.size(), PageScreenDpi, PageScreenDpi,
                                          PrintMargins::fromSettings(settings), device);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, page);
        // The painter is ended and the block closes before the bytes are written out, so the
        // document is complete.
        painter.end();
    }
    return writeFileWhole(file, document, error);
}

bool writePageFile(const QImage& page, const QString& title, const QString& file,
                   const SettingsRecord& settings, QString* error) {
    // The suffix test ignores case; any suffix other than .pdf or .png is refused before anything
    // is encoded.
    if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return writePagePdf(page, title, file, settings, error);
    if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        if (error)
            *error = QStringLiteral("%1: the file name must end in .png or .pdf.").arg(file);
        return false;
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    if (!page.save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("Cannot encode the picture for %1.").arg(file);
        return false;
    }
    return writeFileWhole(file, picture, error);
}

} // namespace kez
