// kez-manual-pdf: writes the user manual's PDF from its Markdown source at build time.
//   kez-manual-pdf MANUAL.md OUTPUT.pdf [--page-png=N:FILE.png]
// Pictures are read relative to MANUAL.md's folder; a missing one stops the build with its name.
// --page-png also draws page N as a PNG, to look at the layout without a PDF viewer.

#include "manual_document.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

using kez::manual::ManualDocument;

int main(int argc, char* argv[]) {
    // No display is needed: fonts and pictures are all the builder draws.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);

    QStringList files;
    int pagePngNumber = 0;
    QString pagePngFile;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--page-png="))) {
            const QString value = argument.mid(11);
            const int colon = value.indexOf(QLatin1Char(':'));
            bool ok = false;
            pagePngNumber = colon > 0 ? value.left(colon).toInt(&ok) : 0;
            pagePngFile = value.mid(colon + 1);
            if (!ok || pagePngNumber < 1 || pagePngFile.isEmpty()) {
                err << "kez-manual-pdf: --page-png takes a page number and a file: --page-png=3:page3.png\n";
                return 2;
            }
        } else {
            files << argument;
        }
    }
    if (files.size() != 2) {
        err << "usage: kez-manual-pdf MANUAL.md OUTPUT.pdf [--page-png=N:FILE.png]\n";
        return 2;
    }

    QString error;
    const std::optional<ManualDocument> manual = ManualDocument::load(files[0], &error);
    if (!manual) {
        err << "kez-manual-pdf: " << error << '\n';
        return 1;
    }
    const std::optional<int> pages = manual->writePdf(files[1], &error);
    if (!pages) {
        err << "kez-manual-pdf: " << error << '\n';
        return 1;
    }
    out << files[1] << ": " << *pages << " pages, " << manual->chapters().size() << " chapters, "
        << manual->pictureNames().size() << " pictures\n";
    if (pagePngNumber > 0) {
        const QImage page = manual->renderPage(pagePngNumber, 110);
        if (page.isNull() || !page.save(pagePngFile)) {
            err << "kez-manual-pdf: cannot draw page " << pagePngNumber << " into " << pagePngFile << '\n';
            return 1;
        }
    }
    return 0;
}
