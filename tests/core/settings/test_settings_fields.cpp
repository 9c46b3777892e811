// The settings fields' names, places and ranges, and how typed values are checked.

#include "settings/settings_fields.h"
#include "test_main.h"

#include <QSet>
#include <QtEndian>
#include <QtTest>

using namespace kez;

// Registers the problem enum with Qt's meta-type system, which QTest::addColumn needs before the
// enum can be a data column.
Q_DECLARE_METATYPE(kez::SettingsValueProblem)

class TestSettingsFields : public QObject {
    Q_OBJECT

private slots:
    // Checks the field table against the record itself, one field at a time, so any mismatch
    // between table and record layout fails here.
    void everyFieldIsListedOnceAtItsFileOffset() {
        const auto fields = settingsFields();
        QCOMPARE(int(fields.size()), SettingsRecord::FieldCount);
        QSet<QString> names;
        for (const SettingsField& field : fields) {
            // Collecting the names in a set and comparing its size with FieldCount afterwards
            // proves that no two fields share a name.
            names.insert(QString::fromLatin1(field.name));
            // The value the table writes is found in the file bytes at the field's offset.
            SettingsRecord record;
            // A value unlike any default is written through the table, then looked for in the
            // serialised bytes at the table's offset.
            field.setIn(record, 0x5A5A1234);
            const QByteArray bytes = record.toBytes();
            QVERIFY2(qFromLittleEndian<qint32>(bytes.constData() + field.offset()) == 0x5A5A1234, field.name);
            // Nothing else moved.
            field.setIn(record, field.valueIn(SettingsRecord{}));
            QVERIFY2(record == SettingsRecord{}, field.name);
            // The defaults are values the checks accept.
            QVERIFY2(field.inRange(field.valueIn(SettingsRecord{})), field.name);
        }
        QCOMPARE(names.size(), SettingsRecord::FieldCount);
        // The lookup ignores letter case: the all-lower-case name finds the same ScanResolution
        // entry that settingsField returns.
        QCOMPARE(findSettingsField(u"scanresolution"), &settingsField(&SettingsRecord::ScanResolution));
        // MarginBottom is the last of the 29 fields, so its offset is 28 * 4 = 112.
        QCOMPARE(settingsField(&SettingsRecord::MarginBottom).offset(), 112);
    }

    // Each row is one "Name=value" text, the problem expected and, when there is none, the value
    // parsed. The rows pin range edges: ScanResolution takes 1 to 20, and the interval fields
    // together show 100 and 9990 accepted, 99 and 9991 refused.
    void assignments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SettingsValueProblem>("problem");
        QTest::addColumn<int>("value");
        using P = SettingsValueProblem;
        QTest::newRow("switch on") << "MuteSounds=1" << P::None << 1;
        QTest::newRow("switch 2") << "MuteSounds=2" << P::OutOfRange << 0;
        QTest::newRow("switch -1") << "SoundMiss=-1" << P::OutOfRange << 0;
        QTest::newRow("naming 1") << "ExportFileNaming=1" << P::None << 1;
        // Names match in any letter case, and blanks around the name and the value are dropped.
        QTest::newRow("any letter case, blanks") << " scanresolution = 20 " << P::None << 20;
        QTest::newRow("scan 0") << "ScanResolution=0" << P::OutOfRange << 0;
        QTest::newRow("scan 21") << "ScanResolution=21" << P::OutOfRange << 0;
        QTest::newRow("preamble 32") << "PreambleWidth=32" << P::None << 32;
        QTest::newRow("preamble 33") << "PreambleWidth=33" << P::OutOfRange << 0;
        QTest::newRow("data width 0") << "DataWidth=0" << P::OutOfRange << 0;
        QTest::newRow("interval 100") << "StartRandomMin=100" << P::None << 100;
        QTest::newRow("interval 99") << "StartFixedInterval=99" << P::OutOfRange << 0;
        QTest::newRow("interval 9990") << "StartRandomMax=9990" << P::None << 9990;
        QTest::newRow("interval 9991") << "StartRandomMax=9991" << P::OutOfRange << 0;
        QTest::newRow("top margin 999") << "MarginTop=999" << P::None << 999;
        QTest::newRow("left margin 1000") << "MarginLeft=1000" << P::OutOfRange << 0;
        QTest::newRow("right margin 101") << "MarginRight=101" << P::OutOfRange << 0;
        QTest::newRow("bottom margin 0") << "MarginBottom=0" << P::None << 0;
        QTest::newRow("administrator 0") << "AdminClientId=0" << P::OutOfRange << 0;
        QTest::newRow("administrator 42") << "AdminClientId=42" << P::None << 42;
        // 4294967297 does not fit in 32 bits, and it is reported as out of range, not as a
        // non-integer.
        QTest::newRow("beyond 32 bits") << "AdminClientId=4294967297" << P::OutOfRange << 0;
        // Reserved1 is a known field that cannot be set, a problem distinct from an unknown name.
        QTest::newRow("reserved") << "Reserved1=1" << P::NotSettable << 0;
        QTest::newRow("fraction") << "ScanResolution=1.5" << P::NotAnInteger << 0;
        QTest::newRow("word") << "ScanResolution=ten" << P::NotAnInteger << 0;
        // An empty value counts as not an integer, while a missing name or a missing '=' is
        // malformed.
        QTest::newRow("empty value") << "ScanResolution=" << P::NotAnInteger << 0;
        QTest::newRow("unknown name") << "ScanRate=5" << P::UnknownField << 0;
        QTest::newRow("no equals") << "ScanResolution" << P::Malformed << 0;
        QTest::newRow("no name") << "=5" << P::Malformed << 0;
    }

    void assignments() {
        QFETCH(QString, text);
        QFETCH(SettingsValueProblem, problem);
        QFETCH(int, value);
        const SettingsValueCheck check = parseSettingsAssignment(text);
        QCOMPARE(check.problem, problem);
        // The value is compared only for accepted rows, and every refused row must produce a
        // non-empty description.
        if (check.ok())
            QCOMPARE(check.value, value);
        else
            QVERIFY(!describeSettingsProblem(check, text).isEmpty());
    }

    // For a range problem the text repeats the assignment and gives the field's bounds; other
    // problems name the field or what it expects, such as an existing client for AdminClientId.
    void problemsNameTheFieldAndWhatItTakes() {
        const QString range = QStringLiteral("ScanResolution=0");
        QCOMPARE(describeSettingsProblem(parseSettingsAssignment(range), range),
                 QStringLiteral("ScanResolution=0 is out of range: it takes 1 to 20"));
        const QString client = QStringLiteral("AdminClientId=x");
        QVERIFY(describeSettingsProblem(parseSettingsAssignment(client), client).contains("existing client"));
        const QString unknown = QStringLiteral("Volume=3");
        QVERIFY(describeSettingsProblem(parseSettingsAssignment(unknown), unknown).contains("'Volume'"));
    }

    // A damaged value is pulled to the nearer bound, not reset to the default: ScanResolution 99
    // becomes 20, not its default 10.
    void damagedValuesClampToTheNearestInRange() {
        const SettingsField& scan = settingsField(&SettingsRecord::ScanResolution);
        QCOMPARE(scan.clamped(99), 20);
        QCOMPARE(scan.clamped(-3), 1);
        QCOMPARE(scan.clamped(7), 7);
        QCOMPARE(settingsField(&SettingsRecord::MarginRight).clamped(500), 100);
    }
};

KEZ_TEST_GUILESS_MAIN(TestSettingsFields)
#include "test_settings_fields.moc"
