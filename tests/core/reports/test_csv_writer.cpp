/*
 * Tests how CSV fields and lines are cleaned and laid out as bytes, and how the whole-file writers
 * behave when a write fails. The first three cases check field cleaning through CsvLineWriter and
 * line layout through CsvDocument. Then writeFileWhole, the streaming CsvFileWriter, SettingsFile
 * and writePageFile all run through writeWith. They run once under a 100-byte file-size limit,
 * where each must fail, keep the earlier file and name the reason. They run again under a roomy
 * limit, where each must succeed.
 */
#include "file_size_limit.h"
#include "reports/csv_writer.h"
#include "reports/print_placement.h"
#include "settings/settings_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

namespace {

// Every writer of whole files, each writing more than the disk takes.
enum class Writer { Bytes, CsvStream, Settings, Png, Pdf };

// Returns the writer's own success flag and fills error on failure. Png and Pdf share one branch,
// so the only difference between those two data rows is the path, whose extension comes from the
// row's file name.
bool writeWith(Writer writer, const QString& path, QString* error) {
    switch (writer) {
    case Writer::Bytes:
        return writeFileWhole(path, QByteArray(4096, 'x'), error);
    case Writer::CsvStream: {
        // The order open, addLine, commit matters. A failure is reported either by open, before
        // any line is added, or by commit, whose result is returned as the whole write's result.
        CsvFileWriter file(QStringLiteral(", "));
        if (!file.open(path, error))
            return false;
        // Each line is about 20 bytes, for example "0, a test's row\r\n", so 500 lines go far past
        // the 100-byte limit while the file is still being written.
        for (int line = 0; line < 500; ++line)
            file.addLine({QString::number(line), QStringLiteral("a test's row")});
        return file.commit(error);
    }
    case Writer::Settings: {
        SettingsRecord record;
        // Defaults give the record content. The roomy case proves that the written record is
        // larger than 100 bytes.
        record.setDefaults();
        return SettingsFile(path).write(record, error);
    }
    case Writer::Png:
    case Writer::Pdf: {
        QImage page(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb(x, y, x ^ y)); // a picture that does not compress to nothing
        return writePageFile(page, QStringLiteral("Report"), path, SettingsRecord(), error);
    }
    }
    // Reached only for a value outside the enum, which counts as a failed write.
    return false;
}

} // namespace

// Needed so QTest::addColumn<Writer> and QFETCH can carry the enum in data rows.
Q_DECLARE_METATYPE(Writer)

class TestCsvWriter : public QObject {
    Q_OBJECT

private slots:
    // The expected values show the rules. The separator's first character inside a value becomes
    // the other one (',' becomes ';', and ';' becomes ','). Each CR LF, lone CR, lone LF, U+2028
    // or U+2029 becomes one space, so "a\r\r\nb" gives "a  b". Quotes, tabs, DEL, non-ASCII text
    // and unpaired surrogates pass through unchanged.
    void fieldsStayOneFieldOnOneLine_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << ", "
                               << "RT 420"
                               << "RT 420";
        QTest::newRow("comma under comma") << ", "
                                           << "fast, then slow"
                                           << "fast; then slow";
        QTest::newRow("semicolon under comma stays") << ", "
                                                     << "a;b"
                                                     << "a;b";
        QTest::newRow("semicolon under semicolon") << "; "
                                                   << "a;b, c"
                                                   << "a,b, c";
        QTest::newRow("CR LF") << ", "
                               << "line 1\r\nline 2"
                               << "line 1 line 2";
        QTest::newRow("LF and CR") << ", "
                                   << "a\nb\rc"
                                   << "a b c";
        QTest::newRow("quote unchanged") << ", "
                                         << "say \"hi\""
                                         << "say \"hi\"";
        // The full-width semicolon is not the ASCII separator character, so it stays.
        QTest::newRow("chinese") << "; " << QStringLiteral("优秀；好") << QStringLiteral("优秀；好");
        QTest::newRow("CR before CR LF, LF before CR LF") << ", "
                                                          << "a\r\r\nb\n\r\nc"
                                                          << "a  b  c";
        QTest::newRow("separator at both ends") << ", "
                                                << ",x,"
                                                << ";x;";
        QTest::newRow("line and paragraph separators")
            << ", " << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) << "a b ";
        QTest::newRow("Latin, emoji, control")
            << ", " << QStringLiteral("José 😀\t\x7f") << QStringLiteral("José 😀\t\x7f");
        // A high surrogate before 'b', a lone low surrogate and a trailing high surrogate. The
        // byte check below compares against toUtf8 of the same string, so appendLine must encode
        // them the way toUtf8 does.
        const QString lone = QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00) + QChar(0xD83D);
        QTest::newRow("surrogates without their partners") << ", " << lone << lone;
    }
    void fieldsStayOneFieldOnOneLine() {
        QFETCH(QString, separator);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const CsvLineWriter writer(separator);
        QCOMPARE(writer.field(value), expected);
        // The line as bytes: UTF-8 as toUtf8() writes it, added after what the buffer holds.
        QByteArray bytes("before\r\n");
        // appendLine adds to the buffer rather than replacing it. The empty middle field leaves
        // two separators together, so the "plain" row gives "before\r\nRT 420, , RT 420\r\n".
        writer.appendLine(bytes, {value, QString(), value});
        QCOMPARE(bytes, "before\r\n" + (expected + separator + separator + expected + "\r\n").toUtf8());
    }

    // An empty last field still leaves its separator, so the line ends in "; \r\n". The ';' inside
    // "x;y" becomes ',' under the "; " separator.
    void linesJoinWithTheSeparatorAndEndInCrLf() {
        CsvDocument doc(QStringLiteral("; "));
        doc.addRawLine(QStringLiteral("Title"));
        doc.addLine({QStringLiteral("1"), QStringLiteral("x;y"), QString()});
        QCOMPARE(doc.bytes(), QByteArray("Title\r\n1; x,y; \r\n"));
    }

    // The expected bytes begin directly with the UTF-8 of the first field, so any leading bytes
    // would fail the compare.
    void fileIsWrittenWithoutByteOrderMark() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        CsvDocument doc(QStringLiteral(", "));
        doc.addLine({QStringLiteral("名字"), QStringLiteral("2")});
        QString error;
        QVERIFY2(writeFileWhole(path, doc.bytes(), &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QStringLiteral("名字, 2\r\n").toUtf8());
    }

    // Writing into a folder that does not exist must fail, put the full path into the error and
    // create nothing.
    void aFailedWriteNamesTheFileAndLeavesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing folder/a.csv"));
        QString error;
        QVERIFY(!writeFileWhole(path, QByteArray("x"), &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    // A full disk (here: a file-size limit) must never leave a short or empty file in place of
    // the earlier one, nor report success.
    void aFullDiskKeepsTheEarlierFileAndSaysWhy_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("name");
        QTest::newRow("whole bytes") << Writer::Bytes << "export.json";
        QTest::newRow("CSV in blocks") << Writer::CsvStream << "table.csv";
        QTest::newRow("settings record") << Writer::Settings << "settings.dat";
        QTest::newRow("report picture") << Writer::Png << "report.png";
        QTest::newRow("report document") << Writer::Pdf << "report.pdf";
    }
    // The earlier 16-byte file is written before the limit applies. The limit lives only inside
    // the inner braces, so reading the file back afterwards is not limited.
    void aFullDiskKeepsTheEarlierFileAndSaysWhy() {
        QFETCH(Writer, writer);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray earlier("the earlier file");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        QString error;
        bool written = false;
        {
            testing::FileSizeLimit full(100);
            // If the limit could not be set, the failure checked below would prove nothing, so the
            // case stops here.
            QVERIFY(full.applied());
            written = writeWith(writer, path, &error);
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("File too large")), qPrintable(error));
        if (writer != Writer::Settings) // the settings' caller names its file itself
            QVERIFY2(error.contains(path), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        // QDir::Hidden also lists dot-files, so a hidden temporary left beside the target would
        // fail the case.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}); // no leftovers
    }

    // The limit itself does not fail a file that fits: the same writers succeed with room.
    void aFileThatFitsIsWrittenWhole_data() { aFullDiskKeepsTheEarlierFileAndSaysWhy_data(); }
    // Succeeding under a 10 MiB limit with more than 100 bytes written shows that the failures
    // above come from the 100-byte limit and not from the writers themselves.
    void aFileThatFitsIsWrittenWhole() {
        QFETCH(Writer, writer);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QString error;
        testing::FileSizeLimit roomy(10 * 1024 * 1024);
        QVERIFY2(writeWith(writer, path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 100);
    }
};

KEZ_TEST_GUILESS_MAIN(TestCsvWriter)
#include "test_csv_writer.moc"
