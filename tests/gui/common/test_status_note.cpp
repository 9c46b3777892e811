// A status bar note keeps whole words: it shows the words that fit with an ellipsis (Chinese
// is cut between characters), its hint holds the whole text, and it never widens its window.

#include "common/status_note.h"
#include "test_main.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QtTest>

using namespace kez;

class TestStatusNote : public QObject {
    Q_OBJECT

private slots:
    void keepsWholeWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("widthInLetters"); // widths of 'x', so the case reads the same in any font
        QTest::addColumn<QString>("expected");   // "whole", "cut" or "nothing"
        const QString hint =
            QStringLiteral("The slave test bench needs a second panel with ID 2: add one with "
                           "Options > \"Add Second Virtual Panel\".");
        QTest::newRow("fits whole") << QStringLiteral("Sound off") << 40 << "whole";
        QTest::newRow("cut after a word") << hint << 40 << "cut";
        QTest::newRow("first word only") << hint << 6 << "cut";
        QTest::newRow("not even a word") << hint << 2 << "nothing";
        QTest::newRow("Chinese between characters")
            << QStringLiteral("已添加虚拟面板 ID 2：控制台 > “开启副控制台”可打开副控制台。") << 14 << "cut";
    }

    void keepsWholeWords() {
        QFETCH(QString, text);
        QFETCH(int, widthInLetters);
        QFETCH(QString, expected);
        const QFontMetrics metrics(QApplication::font());
        const int width = widthInLetters * metrics.horizontalAdvance(QLatin1Char('x'));
        const QString fitted = wordsThatFit(text, metrics, width);
        QVERIFY2(metrics.horizontalAdvance(fitted) <= width, qPrintable(fitted));
        if (expected == QLatin1String("whole")) {
            QCOMPARE(fitted, text);
        } else if (expected == QLatin1String("nothing")) {
            QCOMPARE(fitted, QString());
        } else {
            // Where it is cut depends on the font; that it is cut where a word ends does not.
            QVERIFY2(fitted.endsWith(QChar(0x2026)) && fitted.size() > 1, qPrintable(fitted));
            const QString start = fitted.chopped(1);
            QVERIFY2(text.startsWith(start), qPrintable(fitted));
            const QChar last = start.back();
            const QChar next = text.at(start.size());
            const bool chinese = last.script() == QChar::Script_Han || next.script() == QChar::Script_Han;
            QVERIFY2(next.isSpace() || chinese, qPrintable(fitted));
        }
    }

    // In a row of fixed width the note takes what is left and keeps its whole text in its hint.
    void aNoteSqueezedByItsNeighbourKeepsItsTextInTheHint() {
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        auto* note = new StatusNote;
        auto* saved = new StatusNote;
        row->addWidget(note, 1);
        row->addWidget(saved);
        const QString text =
            QStringLiteral("Virtual panel ID 2 added: Test Bench > \"Open Slave Test Bench\" opens "
                           "the second test bench.");
        note->setNote(text, QStringLiteral("more"));
        saved->setNote(QStringLiteral("Test 12 saved for Anna Smith at 14:05"));
        bar.setFixedWidth(note->fontMetrics().horizontalAdvance(text) / 2 + saved->sizeHint().width());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(saved->isWhole());
        QVERIFY(!note->isWhole());
        QVERIFY2(note->text().endsWith(QChar(0x2026)) && text.startsWith(note->text().chopped(1)),
                 qPrintable(note->text()));
        QVERIFY(text.at(note->text().size() - 1).isSpace());
        QCOMPARE(note->toolTip(), text + QStringLiteral("\n\nmore"));
        QCOMPARE(note->note(), text);

        // Room again: the whole text, and the hint alone.
        bar.setFixedWidth(note->fontMetrics().horizontalAdvance(text) + saved->sizeHint().width() + 60);
        QTRY_VERIFY(note->isWhole());
        QCOMPARE(note->toolTip(), QStringLiteral("more"));
    }
};

KEZ_TEST_MAIN(TestStatusNote)
#include "test_status_note.moc"
