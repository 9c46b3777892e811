// The second bench's only argument: where to put the window and which channel to link to.

#include "pairing/second_bench_argument.h"
#include "test_main.h"

#include <QTest>

using namespace kez;

// Table-driven: parses_data lists each input, whether it must parse and, if so, the left, top and
// id it must yield. parses runs once per row.
class TestSecondBenchArgument : public QObject {
    Q_OBJECT

private slots:
    void parses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<quint32>("id");
        // The accepted form is left,top.id in plain decimal, so "790,40.49322" gives left 790, top
        // 40 and id 49322.
        QTest::newRow("usual") << "790,40.49322" << true << 790 << 40 << 49322u;
        QTest::newRow("origin") << "0,0.1" << true << 0 << 0 << 1u;
        // Left and top may be negative, but the negative id and zero id rows show that ids start
        // at 1.
        QTest::newRow("negative left") << "-566,0.7" << true << -566 << 0 << 7u;
        QTest::newRow("negative top") << "10,-20.7" << true << 10 << -20 << 7u;
        // The id tops out at 2147483647, the largest signed 32-bit value, even though it is held
        // as quint32. One more is refused in the id overflows row.
        QTest::newRow("largest id") << "1,2.2147483647" << true << 1 << 2 << 2147483647u;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0u;
        QTest::newRow("missing point") << "790,4049322" << false << 0 << 0 << 0u;
        QTest::newRow("missing comma") << "790.40.49322" << false << 0 << 0 << 0u;
        QTest::newRow("missing id") << "790,40." << false << 0 << 0 << 0u;
        QTest::newRow("missing left") << ",40.5" << false << 0 << 0 << 0u;
        // Only bare ASCII digits count: letters, a plus sign, a hex prefix, spaces and non-ASCII
        // digits all fail.
        QTest::newRow("letters") << "79x,40.49322" << false << 0 << 0 << 0u;
        QTest::newRow("hex id") << "790,40.0x1F" << false << 0 << 0 << 0u;
        QTest::newRow("plus sign") << "+790,40.5" << false << 0 << 0 << 0u;
        QTest::newRow("negative id") << "790,40.-5" << false << 0 << 0 << 0u;
        QTest::newRow("zero id") << "790,40.0" << false << 0 << 0 << 0u;
        QTest::newRow("spaces") << " 790,40.5" << false << 0 << 0 << 0u;
        QTest::newRow("trailing text") << "790,40.5 x" << false << 0 << 0 << 0u;
        QTest::newRow("two points") << "790,40.5.6" << false << 0 << 0 << 0u;
        // Left and top must fit a signed 32-bit int, and 2147483648 and -2147483649 are each one
        // past that range.
        QTest::newRow("left overflows") << "2147483648,40.5" << false << 0 << 0 << 0u;
        QTest::newRow("top overflows") << "1,-2147483649.5" << false << 0 << 0 << 0u;
        QTest::newRow("id overflows") << "1,2.2147483648" << false << 0 << 0 << 0u;
        QTest::newRow("huge number") << "99999999999999999999,1.1" << false << 0 << 0 << 0u;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٧٩٠,40.5") << false << 0 << 0 << 0u;
        QTest::newRow("option instead") << "--virtual-panel=80,80" << false << 0 << 0 << 0u;
    }

    void parses() {
        QFETCH(QString, text);
        QFETCH(bool, good);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(quint32, id);
        QString error;
        // The error text comes back through the pointer, and on success it must stay empty.
        const std::optional<SecondBenchArgument> parsed = parseSecondBenchArgument(text, &error);
        QCOMPARE(parsed.has_value(), good);
        if (good) {
            // The braced value sits in parentheses because QCOMPARE is a macro and the commas
            // would otherwise split its arguments.
            QCOMPARE(*parsed, (SecondBenchArgument{left, top, id}));
            QVERIFY(error.isEmpty());
        } else {
            // One message that says what form was expected and how to get a good one.
            QVERIFY(error.contains(QStringLiteral("left,top.id")));
            // Both texts are checked on every failing row, so a change to the message wording
            // fails them all at once.
            QVERIFY(error.contains(QStringLiteral("开启副控制台")));
        }
    }
};

KEZ_TEST_GUILESS_MAIN(TestSecondBenchArgument)
#include "test_second_bench_argument.moc"
