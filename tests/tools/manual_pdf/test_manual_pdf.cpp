// The user manual in each language: the chapters a coach expects, every picture it shows there
// and readable, a PDF of real length, the built files where Help > User Manual opens them with
// every chapter of their contents and the last paragraph in their text, and a build that stops,
// naming the text, when a picture is missing or text would be left off the pages.

#include "manual_document.h"
#include "settings/installed_data.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

using kez::manual::ManualDocument;

namespace {

QString sourceDir() {
    return qEnvironmentVariable("KEZ_SOURCE_DIR");
}

QString manualSource(const QString& language) {
    return QDir(sourceDir()).filePath(QStringLiteral("docs/manual/kez-manual_%1.md").arg(language));
}

// Pages as the PDF file itself declares them: one page object each.
int pageObjectsIn(const QString& pdfFile) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF-"))
        return -1;
    return int(bytes.count("/Type /Page\n"));
}

// The same eight pictures in each language, in its own folder.
QStringList expectedPictures(const QString& language) {
    QStringList names;
    for (const char* name : {"bench", "modifiers", "design-bench", "analysis", "progress-report", "two-benches",
                             "settings", "about"})
        names << QStringLiteral("pictures/%1/%2.png").arg(language, QLatin1String(name));
    return names;
}

QString readable(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC);
}

// The text of a PDF as pdftotext reads it (laid out as on the page), one entry per page.
QStringList pdfPages(const QString& pdfFile, QString* error) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        *error = QStringLiteral("pdftotext is missing: scripts/install-deps.sh installs it (poppler-utils)");
        return {};
    }
    // Only the pages' text area: a paragraph that runs on to the next page is drawn there
    // whole, its lines of the page before cut off by the page's edge but kept in the file, where
    // pdftotext would read them twice.
    constexpr qreal PointsPerMm = 72 / 25.4;
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const int top = qCeil(kez::manual::PageMarginsMm.top() * PointsPerMm);
    const int bottom = qFloor(a4.height() - kez::manual::PageMarginsMm.bottom() * PointsPerMm);
    QProcess reader;
    reader.start(pdftotext,
                 {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                  QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QString::number(top),
                  QStringLiteral("-W"), QString::number(qCeil(a4.width())), QStringLiteral("-H"),
                  QString::number(bottom - top), pdfFile, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        *error = QStringLiteral("pdftotext cannot read %1: %2")
                     .arg(pdfFile, QString::fromUtf8(reader.readAllStandardError()));
        return {};
    }
    // The PDF's ligatures (fi, ff) read as the letters they join; text compared with it is
    // brought into the same form (readable()).
    QStringList pages = readable(QString::fromUtf8(reader.readAllStandardOutput())).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Each page ends with its number, which is taken off: a paragraph runs on over it.
    for (int number = 1; number <= pages.size(); ++number) {
        QString& page = pages[number - 1];
        const QString footer = QString::number(number);
        page = page.trimmed();
        if (!page.endsWith(footer)) {
            *error = QStringLiteral("%1: page %2 does not end with its number:\n%3")
                         .arg(pdfFile)
                         .arg(number)
                         .arg(page);
            return {};
        }
        page.chop(footer.size());
    }
    return pages;
}

// Text with every blank and line break taken out: a paragraph reads the same however the page
// wrapped it, in English and in Chinese (which wraps between characters).
QString withoutBlanks(const QString& text) {
    return readable(text).remove(QRegularExpression(QStringLiteral("\\s")));
}

// A small paged document: a title, two chapters and a last paragraph, laid out in pages.
struct PagedFixture {
    QTextDocument document;
    QStringList headings{QStringLiteral("Manual"), QStringLiteral("1. One"), QStringLiteral("2. Two")};
    QString lastParagraph = QStringLiteral("The last words.");
    PagedFixture() {
        document.setMarkdown(QStringLiteral("# Manual\n\n## 1. One\n\n%1\n\n## 2. Two\n\nThe last words.\n")
                                 .arg(QStringLiteral("A line of text. ").repeated(150)));
        document.setPageSize(QSizeF(300, 200));
    }
};

} // namespace

class TestManualPdf : public QObject {
    Q_OBJECT

private slots:
    void manualHasItsChaptersAndPictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("chapters");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{QStringLiteral("1. Starting the trainer"),
                                           QStringLiteral("2. The virtual panel"),
                                           QStringLiteral("3. Athletes and administrators"),
                                           QStringLiteral("4. The eight test modes"),
                                           QStringLiteral("5. Running a test and reading the bench"),
                                           QStringLiteral("6. Designing and sharing protocols"),
                                           QStringLiteral("7. The testing program and its report"),
                                           QStringLiteral("8. Finding results and exporting them"),
                                           QStringLiteral("9. The visual analysis and the progress report"),
                                           QStringLiteral("10. Two benches"),
                                           QStringLiteral("11. Settings"),
                                           QStringLiteral("12. The timing check"),
                                           QStringLiteral("13. The clinic server"),
                                           QStringLiteral("14. Troubleshooting"),
                                           QStringLiteral("15. How the figures are worked out")};
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                               << QStringList{QStringLiteral("1. 启动训练器"),
                                              QStringLiteral("2. 虚拟点光板"),
                                              QStringLiteral("3. 用户与管理员"),
                                              QStringLiteral("4. 八种训练模式"),
                                              QStringLiteral("5. 进行测试与读懂测试面板"),
                                              QStringLiteral("6. 设计与分享训练计划"),
                                              QStringLiteral("7. 测试程序及其报告"),
                                              QStringLiteral("8. 查找训练结果与导出"),
                                              QStringLiteral("9. 可视化分析与训练进程报告"),
                                              QStringLiteral("10. 两个测试台"),
                                              QStringLiteral("11. 设置"),
                                              QStringLiteral("12. 计时检查"),
                                              QStringLiteral("13. 诊所数据库服务器"),
                                              QStringLiteral("14. 故障排除"),
                                              QStringLiteral("15. 这些数字如何得出")};
    }

    void manualHasItsChaptersAndPictures() {
        QFETCH(QString, language);
        QFETCH(QStringList, chapters);
        QString error;
        const std::optional<ManualDocument> manual = ManualDocument::load(manualSource(language), &error);
        QVERIFY2(manual, qPrintable(error));
        QVERIFY(!manual->title().isEmpty());
        QCOMPARE(manual->chapters(), chapters);

        QStringList shown = manual->pictureNames();
        shown.sort();
        QStringList expected = expectedPictures(language);
        expected.sort();
        QCOMPARE(shown, expected);
        for (const QString& name : manual->pictureNames()) {
            const QImage picture = manual->picture(name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QVERIFY2(picture.width() >= 200 && picture.height() >= 100, qPrintable(name));
        }

        // Every chapter starts a page of its own after a title page: more pages than chapters.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("manual.pdf"));
        const std::optional<int> pages = manual->writePdf(pdf, &error);
        QVERIFY2(pages, qPrintable(error));
        QVERIFY2(*pages > chapters.size(), qPrintable(QString::number(*pages)));
        QCOMPARE(pageObjectsIn(pdf), *pages);

        // A page drawn as the PDF draws it shows more than the white paper.
        const QImage page = manual->renderPage(2, 50);
        QVERIFY(!page.isNull());
        int inked = 0;
        for (int y = 0; y < page.height(); y += 4)
            for (int x = 0; x < page.width(); x += 4)
                inked += page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
        QVERIFY(manual->renderPage(*pages + 1, 50).isNull());
    }

    // The build writes each language's PDF where userManualFile, and so Help > User Manual, looks.
    void builtManualsAreWhereHelpOpensThem() {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
            const QString built = kez::userManualFile(language);
            QVERIFY2(QFileInfo::exists(built), qPrintable(built));
            const int pages = pageObjectsIn(built);
            QVERIFY2(pages > 14, qPrintable(QStringLiteral("%1: %2 pages").arg(built).arg(pages)));
            QVERIFY2(QFileInfo(built).lastModified() >= QFileInfo(manualSource(language)).lastModified(),
                     qPrintable(built + QStringLiteral(" is older than its source")));
        }
    }

    // The built PDFs as a reader gets them: every entry of the contents opens the page it names
    // with its heading, every chapter of the source is in the contents, and the text ends with
    // the source's last paragraph.
    void builtManualsShowEveryChapterAndTheLastParagraph() {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
            QString error;
            const std::optional<ManualDocument> manual = ManualDocument::load(manualSource(language), &error);
            QVERIFY2(manual, qPrintable(error));
            const QString built = kez::userManualFile(language);
            const QStringList pages = pdfPages(built, &error);
            QVERIFY2(!pages.isEmpty(), qPrintable(error));

            // Contents lines: a chapter's heading, blanks, the page it starts on.
            static const QRegularExpression entry(QStringLiteral("^\\s*(\\d+\\. .*\\S)\\s{2,}(\\d+)\\s*$"));
            QStringList listed;
            for (const QString& line : pages.first().split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = entry.match(line);
                if (!match.hasMatch())
                    continue;
                const QString heading = match.captured(1);
                const int page = match.captured(2).toInt();
                listed << heading;
                QVERIFY2(page >= 2 && page <= pages.size(),
                         qPrintable(QStringLiteral("%1: %2 names page %3 of %4")
                                        .arg(built, heading)
                                        .arg(page)
                                        .arg(pages.size())));
                bool headed = false;
                for (const QString& text : pages[page - 1].split(QLatin1Char('\n')))
                    headed = headed || text.trimmed() == heading;
                QVERIFY2(headed, qPrintable(QStringLiteral("%1: page %2 does not show the chapter %3:\n%4")
                                                .arg(built)
                                                .arg(page)
                                                .arg(heading, pages[page - 1])));
            }
            QStringList chapters;
            for (const QString& chapter : manual->chapters())
                chapters << readable(chapter);
            QCOMPARE(listed, chapters);

            QVERIFY2(withoutBlanks(pages.join(QString())).endsWith(withoutBlanks(manual->lastParagraph())),
                     qPrintable(QStringLiteral("%1 does not end with the last paragraph \"%2\"")
                                    .arg(built, manual->lastParagraph())));
        }
    }

    // What would leave the pages is found and named, whichever way it is lost.
    void textLeftOffThePagesIsNamed_data() {
        QTest::addColumn<int>("pagesLess");
        QTest::addColumn<QString>("extraHeading");
        QTest::addColumn<QString>("lastParagraph");
        QTest::addColumn<QString>("named");
        QTest::newRow("all there") << 0 << QString() << QStringLiteral("The last words.") << QString();
        QTest::newRow("last page not drawn") << 1 << QString() << QStringLiteral("The last words.")
                                             << QStringLiteral("does not stand whole on any of the");
        QTest::newRow("chapter not in the document")
            << 0 << QStringLiteral("3. Three") << QStringLiteral("The last words.")
            << QStringLiteral("heading \"3. Three\" is missing");
        QTest::newRow("source ends otherwise")
            << 0 << QString() << QStringLiteral("More words.")
            << QStringLiteral("instead of the last paragraph \"More words.\"");
    }

    void textLeftOffThePagesIsNamed() {
        QFETCH(int, pagesLess);
        QFETCH(QString, extraHeading);
        QFETCH(QString, lastParagraph);
        QFETCH(QString, named);
        PagedFixture paged;
        const int pages = paged.document.pageCount();
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QStringList headings = paged.headings;
        if (!extraHeading.isEmpty())
            headings << extraHeading;
        const QString found = kez::manual::textNotShown(paged.document, paged.document.pageSize().height(),
                                                        pages - pagesLess, headings, lastParagraph);
        if (named.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(named), qPrintable(found));
    }

    void missingOrBrokenPictureStopsTheBuild() {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("pictures"));
        QFile broken(folder.filePath(QStringLiteral("pictures/broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        struct Case {
            const char* picture;
            const char* cause;
        };
        for (const Case& c : {Case{"pictures/missing.png", "does not exist"},
                              Case{"pictures/broken.png", "is not an image"}}) {
            const QString markdown = folder.filePath(QStringLiteral("manual.md"));
            QFile file(markdown);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QStringLiteral("# Manual\n\n## 1. Chapter\n\n![A window](%1)\n").arg(QLatin1String(c.picture)).toUtf8());
            file.close();

            QString error;
            QVERIFY(!ManualDocument::load(markdown, &error));
            QVERIFY2(error.contains(QLatin1String(c.picture)) && error.contains(QLatin1String(c.cause)),
                     qPrintable(error));

            // The builder as the build runs it: no PDF, a non-zero exit and the picture named.
            const QString pdf = folder.filePath(QStringLiteral("manual.pdf"));
            QProcess builder;
            builder.start(QStringLiteral(KEZ_MANUAL_PDF_PATH), {markdown, pdf});
            QVERIFY(builder.waitForFinished(60000));
            QCOMPARE(builder.exitStatus(), QProcess::NormalExit);
            QCOMPARE(builder.exitCode(), 1);
            QVERIFY(QString::fromUtf8(builder.readAllStandardError()).contains(QLatin1String(c.picture)));
            QVERIFY(!QFileInfo::exists(pdf));
        }
    }
};

KEZ_TEST_MAIN(TestManualPdf)
#include "test_manual_pdf.moc"
