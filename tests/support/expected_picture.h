#pragma once
// Compares a drawn picture with an expected PNG kept under tests/. On a difference it writes
// the picture and a diff image (differing pixels red on a faded copy) beside the test's
// root folder and says where they are.
//
// After an intended change of the drawing, regenerate the expected files with
//     KEZ_REGENERATE_PICTURES=1 ctest --test-dir build -R <test>
// and look at every changed PNG before committing it.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace kez::testing {

// Empty when `actual` matches `<source>/<folder>/<name>.png`, else what went wrong.
inline QString compareWithExpected(const QImage& actual, const QString& folder, const QString& name) {
    const QString expectedPath =
        qEnvironmentVariable("KEZ_SOURCE_DIR") + QLatin1Char('/') + folder + QLatin1Char('/') + name + ".png";
    const QImage picture = actual.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("KEZ_REGENERATE_PICTURES")) {
        QDir().mkpath(QFileInfo(expectedPath).absolutePath());
        return picture.save(expectedPath) ? QString() : QStringLiteral("cannot write ") + expectedPath;
    }
    const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return QStringLiteral("no expected picture ") + expectedPath +
               QStringLiteral(" (KEZ_REGENERATE_PICTURES=1 writes it)");

    const QString outFolder = qEnvironmentVariable("KEZ_ROOT") + QStringLiteral(".pictures");
    QDir().mkpath(outFolder);
    const QString actualPath = outFolder + QLatin1Char('/') + name + ".actual.png";
    const QString diffPath = outFolder + QLatin1Char('/') + name + ".diff.png";
    if (expected.size() != picture.size()) {
        picture.save(actualPath);
        return QStringLiteral("%1: size %2x%3, expected %4x%5; drawn picture in %6")
            .arg(name)
            .arg(picture.width())
            .arg(picture.height())
            .arg(expected.width())
            .arg(expected.height())
            .arg(actualPath);
    }
    QImage diff(picture.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            if (a != expected.pixel(x, y)) {
                ++differing;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                const int grey = 192 + qGray(a) / 4;
                diff.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
    }
    if (differing == 0)
        return {};
    picture.save(actualPath);
    diff.save(diffPath);
    return QStringLiteral("%1: %2 pixels differ from %3; drawn %4, diff %5")
        .arg(name)
        .arg(differing)
        .arg(expectedPath, actualPath, diffPath);
}

} // namespace kez::testing
