#include "reports/print_placement.h"
#include "test_main.h"
#include "reports/report_font.h"
#include "reports/report_page.h"

#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

namespace {

// The pages of a PDF file and the size of the first (points).
struct PdfPages {
    int count = 0;
    QSizeF size;
};

PdfPages readPdfPages(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(pdf.readAll());
    PdfPages pages;
    pages.count = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
            .match(text);
    if (box.hasMatch())
        pages.size = QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble());
    return pages;
}

} // namespace

class TestPrintPlacement : public QObject {
    Q_OBJECT

private slots:
    // Margins 75/75/75/20 at 600 dpi: 450 pixels in from the left and top, 450 narrower and
    // 120 lower than the picture's full size on paper (its size on a 96 dpi screen).
    void marginsOfA600DpiPrinter() {
        const QRect placed = placePicture(QSize(960, 480), 96, 96, {75, 75, 75, 20}, {600, 600, {}});
        QCOMPARE(placed, QRect(450, 450, 6000 - 450, 3000 - 120));
    }

    void screenAndPrinterResolutionsMayDiffer() {
        const QRect placed = placePicture(QSize(100, 100), 120, 96, {0, 0, 0, 0}, {300, 600, {}});
        QCOMPARE(placed, QRect(0, 0, 250, 625));
    }

    // Too large for the sheet: scaled down whole, proportions kept, still at the margins.
    void largePicturesAreScaledNeverCut() {
        const PrintDevice a4Portrait{600, 600, QSize(4960, 7016)};
        const QRect placed = placePicture(QSize(1040, 760), 96, 96, {75, 75, 75, 20}, a4Portrait);
        QCOMPARE(placed.topLeft(), QPoint(450, 450));
        QVERIFY(placed.right() < 4960 - 450);
        QVERIFY(placed.bottom() < 7016 - 120);
        const double fullRatio = double(6500 - 450) / double(4750 - 120);
        QVERIFY(qAbs(double(placed.width()) / placed.height() - fullRatio) < 0.01);

        const PrintDevice a4Landscape{600, 600, QSize(7016, 4960)};
        QCOMPARE(placePicture(QSize(900, 660), 96, 96, {75, 75, 75, 20}, a4Landscape).size(),
                 QSize(5625 - 450, 4125 - 120));
    }

    void pdfHoldsOnePageInTheSettingsOrientation_data() {
        QTest::addColumn<int>("landscape");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("landscape") << 1 << QSizeF(841.9, 595.3);
        QTest::newRow("portrait") << 0 << QSizeF(595.3, 841.9);
    }
    void pdfHoldsOnePageInTheSettingsOrientation() {
        QFETCH(int, landscape);
        QFETCH(QSizeF, points);
        QTemporaryDir dir;
        SettingsRecord settings;
        settings.PrintLandscape = landscape;
        QImage page(900, 660, QImage::Format_RGB32);
        page.fill(Qt::blue);
        const QString file = dir.filePath("page.pdf");
        QString error;
        QVERIFY2(writePagePdf(page, "KEZ Progress Report", file, settings, &error), qPrintable(error));
        const PdfPages pages = readPdfPages(file);
        QCOMPARE(pages.count, 1);
        QVERIFY2(qAbs(pages.size.width() - points.width()) < 1 &&
                     qAbs(pages.size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(pages.size.width()).arg(pages.size.height())));
    }

    void pdfToAFolderThatCannotBeWrittenFails() {
        QString error;
        QVERIFY(!writePagePdf(QImage(10, 10, QImage::Format_RGB32), "t", "/nonexistent/folder/x.pdf", {},
                              &error));
        QVERIFY(error.contains("/nonexistent/folder/x.pdf"));
    }

    // A printed list too long for its table ends in one line saying how many rows are left
    // out; that line runs across the table, not only across the narrow first column.
    void aCutListSaysHowManyMoreAcrossTheTable_data() {
        QTest::addColumn<QImage>("page");
        QTest::addColumn<QRect>("table");
        QTest::addColumn<int>("firstColumn");
        TestAnalysis analysis;
        analysis.steps.assign(35 + 1942, QStringList{"1", "(1,1)", "300", "0"});
        QTest::newRow("analysis steps")
            << renderAnalysisPage(analysis, HeatStatistic::Average) << QRect(236, 40, 210, 600) << 40;
        ProgressReport report;
        report.entries.resize(33 + 1942);
        QTest::newRow("progress tests") << renderProgressPage(report) << QRect(10, 40, 481, 560) << 39;
    }
    void aCutListSaysHowManyMoreAcrossTheTable() {
        QFETCH(QImage, page);
        QFETCH(QRect, table);
        QFETCH(int, firstColumn);
        constexpr int RowHeight = 16;
        // The heading row, then rows up to the last whole row, which is the "more" line.
        const int lineTop = table.top() + RowHeight * (table.height() / RowHeight - 1);
        int rightmostInk = -1;
        for (int y = lineTop; y < lineTop + RowHeight; ++y) {
            for (int x = table.left() + 1; x < table.right() - 1; ++x) {
                if (qGray(page.pixel(x, y)) < 100)
                    rightmostInk = std::max(rightmostInk, x);
            }
        }
        const int textWidth = QFontMetrics(reportFont(8)).horizontalAdvance(QStringLiteral("… 1942 more"));
        QVERIFY2(rightmostInk > table.left() + firstColumn, qPrintable(QString::number(rightmostInk)));
        QVERIFY2(rightmostInk >= table.left() + textWidth, qPrintable(QString::number(rightmostInk)));
    }
};

KEZ_TEST_MAIN(TestPrintPlacement)
#include "test_print_placement.moc"
