#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace kez;

namespace {
QByteArray fieldBytes(const QList<qint32>& values) {
    QByteArray bytes(values.size() * 4, '\0');
    for (int i = 0; i < values.size(); ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

const QList<qint32> DefaultFields = {0,   1, 1, 1, 0, 1, 1, 0, 0, 0, 1,  1,  10, 450, 400,
                                     500, 1, 0, 1, 1, 1, 0, 0, 0, 1, 75, 75, 75, 20};
} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreTheDocumentedBytes() {
        SettingsRecord record;
        record.AdminClientId = 7;
        record.setDefaults();
        QCOMPARE(record.toBytes(), fieldBytes(DefaultFields));
    }

    void fieldsRoundTripAtTheirOffsets() {
        QList<qint32> values;
        for (int i = 0; i < SettingsRecord::FieldCount; ++i)
            values << (i + 1) * 1000 - 3;
        values[4] = -5; // negative values survive unchanged
        SettingsRecord record;
        QVERIFY(record.fromBytes(fieldBytes(values)));
        QCOMPARE(record.SoundMiss, -5);
        QCOMPARE(record.ScanResolution, 13 * 1000 - 3);
        QCOMPARE(record.AdminClientId, 19 * 1000 - 3);
        QCOMPARE(record.MarginBottom, 29 * 1000 - 3);
        QCOMPARE(record.toBytes(), fieldBytes(values));
    }

    void loadOrDefault_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keptAsIs");
        QList<qint32> custom = DefaultFields;
        custom[0] = 1;   // MuteSounds
        custom[18] = 42; // AdminClientId
        custom[12] = 99; // out of range values are taken unchanged
        QTest::newRow("valid file kept") << fieldBytes(custom) << true;
        QTest::newRow("115 bytes replaced") << fieldBytes(custom).left(115) << false;
        QTest::newRow("117 bytes replaced") << fieldBytes(custom) + QByteArray(1, 'x') << false;
        QTest::newRow("empty replaced") << QByteArray() << false;
    }

    void loadOrDefault() {
        QFETCH(QByteArray, content);
        QFETCH(bool, keptAsIs);
        QTemporaryDir dir;
        const QString path = dir.filePath("rovada104/settings.dat");
        QDir().mkpath(dir.filePath("rovada104"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const SettingsRecord record = SettingsFile(path).loadOrDefault();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        if (keptAsIs) {
            QCOMPARE(record.AdminClientId, 42);
            QCOMPARE(record.MuteSounds, 1);
            QCOMPARE(after, content);
        } else {
            QCOMPARE(record, SettingsRecord{});
            QCOMPARE(after, fieldBytes(DefaultFields));
        }
    }

    void missingFolderIsCreatedAndFileWritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a/b/settings.dat");
        SettingsRecord record = SettingsFile(path).loadOrDefault();
        QCOMPARE(record, SettingsRecord{});
        QVERIFY(SettingsFile(path).isValid());
        record.AdminClientId = 5;
        QVERIFY(SettingsFile(path).write(record));
        QCOMPARE(SettingsFile(path).loadOrDefault().AdminClientId, 5);
    }

    void unreadableFileGivesDefaultsInMemory() {
        if (geteuid() == 0)
            QSKIP("root reads files whatever their mode");
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.dat");
        QList<qint32> custom = DefaultFields;
        custom[18] = 42;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fieldBytes(custom));
        }
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        QCOMPARE(SettingsFile(path).loadOrDefault(), SettingsRecord{});
    }

    void aFolderInTheWayFailsTheWriteWithoutHarm() {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.dat");
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        QVERIFY(!SettingsFile(path).write(SettingsRecord{}));
        QCOMPARE(SettingsFile(path).loadOrDefault(), SettingsRecord{});
    }

    void rootFolderMapsTheFixedFiles() {
        const RootFolder root(QStringLiteral("/r"));
        QCOMPARE(root.databaseFile(), QStringLiteral("/r/kez database/kez.db"));
        QCOMPARE(root.settingsFile(), QStringLiteral("/r/rovada104/settings.dat"));
        QCOMPARE(root.testResultsFolder(), QStringLiteral("/r/rovada104/test results"));
        qputenv("KEZ_ROOT", "/tmp/some-root");
        QCOMPARE(RootFolder::fromEnvironment().path(), QStringLiteral("/tmp/some-root"));
    }

    void csvSeparatorFollowsTheSetting() {
        SettingsRecord record;
        QCOMPARE(record.csvSeparator(), QStringLiteral(", "));
        record.CsvSemicolon = 1;
        QCOMPARE(record.csvSeparator(), QStringLiteral("; "));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
