/*
 * Checks the settings record, stored as 29 little-endian 32-bit fields (116 bytes), along with the
 * file that reads, repairs and writes it, the fixed paths under a root folder, and the trainer
 * lock. Expected bytes are built by fieldBytes from plain value lists, so the record's own
 * serialisation is compared against a layout made independently. loadOrDefault both reads and
 * repairs: a regular file of the wrong size is replaced with the default bytes. The hostile-file
 * cases use POSIX calls (mkfifo, stat, seteuid) and change the effective user when run as root.
 */
#include "settings/root_folder.h"
#include "settings/settings_file.h"
#include "settings/trainer_lock.h"
#include "test_main.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace kez;

namespace {
// Lays each value out as four little-endian bytes at 4 * i, so {1, 2} becomes 01 00 00 00 02 00 00
// 00.
QByteArray fieldBytes(const QList<qint32>& values) {
    QByteArray bytes(values.size() * 4, '\0');
    for (int i = 0; i < values.size(); ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

// The default record, one value per field in file order: index 0 is MuteSounds, 12 ScanResolution
// (10), 18 AdminClientId (1) and 28 MarginBottom (20).
const QList<qint32> DefaultFields = {0,   1, 1, 1, 0, 1, 1, 0, 0, 0, 1,  1,  10, 450, 400,
                                     500, 1, 0, 1, 1, 1, 0, 0, 0, 1, 75, 75, 75, 20};
} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // AdminClientId is set to 7 first to show that setDefaults overwrites it with the default 1
    // instead of keeping it.
    void defaultsAreTheDocumentedBytes() {
        SettingsRecord record;
        record.AdminClientId = 7;
        record.setDefaults();
        QCOMPARE(record.toBytes(), fieldBytes(DefaultFields));
    }

    // Each field gets its own value, so a field read from the wrong offset shows up as a mismatch.
    void fieldsRoundTripAtTheirOffsets() {
        QList<qint32> values;
        for (int i = 0; i < SettingsRecord::FieldCount; ++i)
            values << (i + 1) * 1000 - 3;
        values[4] = -5; // negative values survive unchanged
        SettingsRecord record;
        QVERIFY(record.fromBytes(fieldBytes(values)));
        QCOMPARE(record.SoundMiss, -5);
        // Field index 12 holds (12 + 1) * 1000 - 3 = 12997, and the other fields follow the same
        // rule.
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
        custom[12] = 15; // ScanResolution
        QTest::newRow("valid file kept") << fieldBytes(custom) << true;
        // A valid file is exactly 116 bytes, so a file one byte short, one byte over, or empty
        // counts as damaged.
        QTest::newRow("115 bytes replaced") << fieldBytes(custom).left(115) << false;
        QTest::newRow("117 bytes replaced") << fieldBytes(custom) + QByteArray(1, 'x') << false;
        QTest::newRow("empty replaced") << QByteArray() << false;
    }

    // loadOrDefault is judged by the record it returns and by what it leaves on disk: a kept file
    // stays byte for byte, and a damaged one is rewritten with the DefaultFields bytes.
    void loadOrDefault() {
        QFETCH(QByteArray, content);
        QFETCH(bool, keptAsIs);
        QTemporaryDir dir;
        const QString path = dir.filePath("rovada104/settings.dat");
        QDir().mkpath(dir.filePath("rovada104"));
        {
            // The scope closes the file, flushing its bytes, before loadOrDefault reads it.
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
            QCOMPARE(record.ScanResolution, 15);
            QCOMPARE(after, content);
        } else {
            QCOMPARE(record, SettingsRecord{});
            QCOMPARE(after, fieldBytes(DefaultFields));
        }
    }

    // Neither the folders a/b nor the file exist; loading creates them, after which the file
    // counts as valid.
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

    // A poll interval of 0 would stop strike detection; what the file holds is held to 1..20.
    void scanResolutionIsHeldToItsRangeWhenRead_data() {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<qint32>("read");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -7 << 1;
        QTest::newRow("in range") << 20 << 20;
        // The largest qint32 is cut down to the top of the range, 20.
        QTest::newRow("huge") << 2147483647 << 20;
    }

    // Both read and loadOrDefault must clamp, so a damaged value reaches the record through
    // neither path.
    void scanResolutionIsHeldToItsRangeWhenRead() {
        QFETCH(qint32, stored);
        QFETCH(qint32, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.dat");
        QList<qint32> fields = DefaultFields;
        fields[12] = stored;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fieldBytes(fields));
        f.close();
        SettingsRecord record;
        QVERIFY(SettingsFile(path).read(record));
        QCOMPARE(record.ScanResolution, read);
        QCOMPARE(SettingsFile(path).loadOrDefault().ScanResolution, read);
    }

    // What may stand where the settings file belongs. Nothing but a regular file is read or
    // replaced, nothing blocks, and the defaults apply.
    void hostileSettingsFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writable"); // a write there succeeds (and replaces a regular file)
        // Only a regular file, reached directly or through a link, accepts a write; the unreadable
        // file accepts one even though reading it fails.
        QTest::newRow("link to a device") << "device-link" << false;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a FIFO") << "fifo-link" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("unreadable file") << "unreadable" << true;
        QTest::newRow("link to a regular file") << "file-link" << true;
    }

    void hostileSettingsFiles() {
        QFETCH(QString, kind);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.dat");
        const QString target = dir.filePath("target");
        QList<qint32> custom = DefaultFields;
        custom[18] = 42;
        // Writes a full record with AdminClientId 42, so a successful read can be told apart from
        // the default 1.
        auto writeFile = [&custom](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(fieldBytes(custom)) == SettingsRecord::ByteSize;
        };
        if (kind == QLatin1String("device-link")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("fifo-link")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("unreadable")) {
            QVERIFY(writeFile(path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("file-link")) {
            QVERIFY(writeFile(target));
            QVERIFY(QFile::link(target, path));
        }
        // stat follows links, so for a link this records the target's mode and inode; after a
        // refused write they are compared to show nothing was replaced.
        struct stat before {};
        ::stat(QFile::encodeName(path).constData(), &before);

        const SettingsFile file(path);
        SettingsRecord record;
        QElapsedTimer clock;
        clock.start();
        bool read = false;
        QString readError;
        if (kind == QLatin1String("unreadable")) {
            // The tests run as root, who reads any file: read as an unprivileged user.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ExeOther));
            // Only the effective user changes, and it goes back to 0 right after the read so the
            // rest of the test, including removing the temporary folder, runs as root again.
            const bool asRoot = ::geteuid() == 0;
            if (asRoot)
                QCOMPARE(::seteuid(65534), 0);
            read = file.read(record, &readError);
            if (asRoot)
                QCOMPARE(::seteuid(0), 0);
        } else {
            read = file.read(record, &readError);
        }
        QVERIFY(clock.elapsed() < 5000); // a FIFO with no writer must not block
        // Only the link to a regular file reads: the unreadable file fails for the unprivileged
        // user, and every other kind is refused.
        QCOMPARE(read, kind == QLatin1String("file-link"));
        // The record was default-constructed, so a failed read must leave AdminClientId at its
        // default 1.
        QCOMPARE(record.AdminClientId, read ? 42 : 1);
        if (!read)
            QVERIFY2(!readError.isEmpty(), qPrintable(kind));

        QString writeError;
        QCOMPARE(file.write(SettingsRecord{}, &writeError), writable);
        if (!writable) {
            // The refusal text must contain the Chinese phrase the code uses for a path that is
            // not a regular file.
            QVERIFY2(writeError.contains(QStringLiteral("不是普通文件")), qPrintable(writeError));
            // Whatever stood there still does: nothing was renamed over it.
            struct stat after {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_ino, before.st_ino);
            // loadOrDefault, which rewrites a damaged regular file, still yields the defaults
            // here.
            QCOMPARE(SettingsFile(path).loadOrDefault(), SettingsRecord{});
        } else if (kind == QLatin1String("file-link")) {
            QVERIFY(QFileInfo(path).isSymLink()); // written through the link, into its target
            // The target now holds the default record that was written, so its AdminClientId went
            // from 42 back to 1.
            QCOMPARE(SettingsFile(target).loadOrDefault().AdminClientId, 1);
        }
    }

    void rootFolderMapsTheFixedFiles() {
        const RootFolder root(QStringLiteral("/r"));
        // Paths are joined under the root: the database sits in "kez database", and the settings
        // and test results sit in rovada104.
        QCOMPARE(root.databaseFile(), QStringLiteral("/r/kez database/kez.db"));
        QCOMPARE(root.settingsFile(), QStringLiteral("/r/rovada104/settings.dat"));
        QCOMPARE(root.testResultsFolder(), QStringLiteral("/r/rovada104/test results"));
        qputenv("KEZ_ROOT", "/tmp/some-root");
        QCOMPARE(RootFolder::fromEnvironment().path(), QStringLiteral("/tmp/some-root"));
    }

    void csvSeparatorFollowsTheSetting() {
        SettingsRecord record;
        // CsvSemicolon 0 gives a comma and 1 a semicolon, each followed by a space.
        QCOMPARE(record.csvSeparator(), QStringLiteral(", "));
        record.CsvSemicolon = 1;
        QCOMPARE(record.csvSeparator(), QStringLiteral("; "));
    }

    // The trainer lock names the process that holds it. One that names nobody (a process killed
    // between making the file and writing it) must not refuse the tools for ever; one a living
    // process holds must.
    void aLockThatNamesNoLivingProcessIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content"); // "<mine>" for a lock this process holds
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("takenOver");
        // The two empty rows differ only in age: an empty lock an hour old is taken over, while
        // one made this moment is not. Content that names no process is taken over even at 60
        // seconds.
        QTest::newRow("empty, left long ago") << QByteArray() << 3600 << true;
        QTest::newRow("no number in it") << QByteArray("garbage\n") << 60 << true;
        // The lock text is a process id, a program name and this machine's host name, one per
        // line; the row treats that process as no longer running.
        QTest::newRow("a process of this machine that has ended")
            << QByteArray("999999999\nkez\n") + QSysInfo::machineHostName().toUtf8() + '\n'
            << 60 << true;
        QTest::newRow("empty, made this moment") << QByteArray() << 0 << false;
        QTest::newRow("held by a running trainer") << QByteArray("<mine>") << 0 << false;
    }
    void aLockThatNamesNoLivingProcessIsTakenOver() {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, takenOver);
        QTemporaryDir dir;
        const RootFolder root(dir.path());
        // The running trainer's lock object is made in every row, but it takes the lock only in
        // the "<mine>" row.
        TrainerLock running(root);
        if (content == "<mine>") {
            QVERIFY(running.tryHold());
        } else {
            QFile lock(TrainerLock::pathFor(root));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QVERIFY(lock.write(content) == content.size() && lock.flush());
            // Backdates the file's modification time so the lock looks ageSeconds old.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        }
        TrainerLock tool(root);
        QCOMPARE(tool.tryHold(), takenOver);
        // A refused takeover must report the lock as held elsewhere and name the trainer in its
        // failure text.
        if (!takenOver)
            QVERIFY2(tool.heldElsewhere() && tool.failureText().contains(QStringLiteral("trainer")),
                     qPrintable(tool.failureText()));
    }
};

KEZ_TEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
