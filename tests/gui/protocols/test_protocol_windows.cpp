/*
 * Tests the protocol picker and the preset picker windows against the installed database, checking
 * grid contents through the model by heading text so column order does not matter. initTestCase
 * deletes the ordinary, non-preset protocols and adds four known ones, so the name lists can be
 * compared exactly. It keeps the ids of two of them. Each window is given a callback that returns
 * the panel type. The protocol cases read m_panelType through it, so its value at show() decides
 * which rows appear. After every case, cleanup fails the case if the shared presenter recorded any
 * database error.
 */
#include "data/database.h"
#include "test_main.h"
#include "protocols/form_select_preset.h"
#include "protocols/form_select_protocol.h"
#include "protocols/protocol_chooser.h"

#include "client_and_protocol_rows.h"
#include "installed_database.h"
#include "recording_presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Finds the column by scanning the header texts. If the heading is missing, c ends at columnCount,
// the indexes are invalid, and every row gives an empty string rather than a failure.
QStringList column(const QTableView* grid, const QString& heading) {
    const QAbstractItemModel* model = grid->model();
    int c = 0;
    while (c < model->columnCount() && model->headerData(c, Qt::Horizontal).toString() != heading)
        ++c;
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, c).data().toString();
    return values;
}

// Header texts in the model's logical order, which is not the order a user may have dragged the
// columns into.
QStringList headings(const QTableView* grid) {
    QStringList texts;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        texts << grid->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class TestProtocolWindows : public QObject {
    Q_OBJECT

    InstalledDatabase m_installed;
    // Connection named "protocol-windows-setup", used to set up the rows and to query the expected
    // values directly.
    QSqlDatabase m_db;
    RecordingPresenter m_messages;
    // Read by the protocol windows' callbacks each time they are shown, so a case must set it
    // before show().
    int m_panelType = 0;
    // Ids returned by addProtocol for "Warm Up" and "Sprint 50%", compared with what the windows
    // hand back.
    qint64 m_warmUp = 0, m_sprint = 0;

private slots:
    void initTestCase() {
        QVERIFY2(m_installed.isValid(), qPrintable(m_installed.error()));
        m_db = openDatabase("protocol-windows-setup", m_installed.databaseFile());
        // The installed presets stay; the installed ordinary protocols make way for known ones.
        QCOMPARE(runSql(m_db, "delete from protocols where protocol_PRESET = 0"), QString());
        // The 400-character description makes this row wider than MaxProtocolColumnWidth, which
        // longColumnsAreCutAt250Pixels relies on. Type 0 is shown as "Proactive".
        m_warmUp = addProtocol(m_db, 0, "Warm Up", 0, false, QString(400, 'x'));
        m_sprint = addProtocol(m_db, 0, "Sprint 50%", 6, false);
        // QVERIFY expects a nonzero id back. Type 7 keeps this row listed when the Proactive box
        // is cleared.
        QVERIFY(addProtocol(m_db, 0, "Warm GNG", 7, false));
        // Second argument 1 puts this row on panel type 1 only, so panel 0 never lists it even
        // though its name contains "Warm".
        QVERIFY(addProtocol(m_db, 1, "Upright Warm", 1, false));
    }
    void cleanupTestCase() {
        // Drops this copy of the connection before closeDatabase, so no QSqlDatabase object still
        // holds it when it is removed.
        m_db = QSqlDatabase();
        closeDatabase("protocol-windows-setup");
    }
    // Runs after every case, so a database error reported into the shared m_messages fails the
    // case that caused it.
    void cleanup() { QCOMPARE(m_messages.databaseErrors, QStringList{}); }

    void protocolSearchFiltersByNameAndModeBoxes() {
        // The lambda reads m_panelType when called, not now, so setting it on the next line still
        // takes effect.
        TFormSelectProtocol window(m_messages, m_installed.databaseFile(), [this] { return m_panelType; });
        m_panelType = 0;
        window.show();
        QCOMPARE(headings(window.DBGrid1), (QStringList{"ProtoID", "Protocol Name", "Protocol Type",
                                                        "#Lights", "Description", "Date Created"}));
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), (QStringList{"Warm Up", "Sprint 50%", "Warm GNG"}));
        QCOMPARE(column(window.DBGrid1, "Protocol Type").first(), QString("Proactive"));

        // The match ignores case: "wARM" finds both panel-0 "Warm" names, and "Upright Warm" stays
        // out because of its panel.
        QTest::keyClicks(window.Edit1, "wARM");
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), (QStringList{"Warm Up", "Warm GNG"}));
        // Clearing the Proactive box clears TypeFilter[0] and removes the type-0 "Warm Up". "Warm
        // GNG" (type 7) stays.
        window.CheckBoxProactive->click();
        QVERIFY(!window.TypeFilter[0]);
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{"Warm GNG"});
        // Replacing the text re-filters at once. Of the panel-0 names only "Sprint 50%" contains
        // "0%", and its type 6 box is still ticked.
        window.Edit1->setText("0%");
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{"Sprint 50%"});

        // With every box cleared the list is empty and nothing fails.
        window.Edit1->clear();
        // There are eight mode boxes, as the later count of 8 checks.
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            box->setChecked(false);
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{});
        // Select with an empty list neither closes the window nor records a choice.
        window.ButtonSelect->click();
        QVERIFY(window.isVisible());
        QVERIFY(!window.ChosenProtocolId());

        // Showing again ticks every box and keeps the name text.
        window.Edit1->setText("sprint");
        // Cancel hides the window without a choice. The "sprint" text typed just before survives
        // into the next showing.
        window.ButtonCancel->click();
        QVERIFY(!window.ChosenProtocolId());
        window.show();
        QCOMPARE(window.findChildren<QCheckBox*>().size(), 8);
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{"Sprint 50%"});
    }

    void protocolSearchListsOnlyTheBenchPanelType() {
        TFormSelectProtocol window(m_messages, m_installed.databaseFile(), [this] { return m_panelType; });
        // Panel type 1 has only "Upright Warm" among the ordinary protocols left by initTestCase.
        m_panelType = 1;
        window.show();
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{"Upright Warm"});
        window.hide();
        // Hide and show again re-run the listing for panel 2, which has no ordinary protocol.
        m_panelType = 2;
        window.show();
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{});
        // Restored because later cases share this member through their callbacks.
        m_panelType = 0;
    }

    void choosingAProtocolHandsBackItsId() {
        TFormSelectProtocol window(m_messages, m_installed.databaseFile(), [] { return 0; });
        // The spy records each protocolChosen emission. chosen[0][0] is the first argument of the
        // first one.
        QSignalSpy chosen(&window, &TFormSelectProtocol::protocolChosen);
        window.show();
        window.Edit1->setText("Sprint");
        // Only one row matches "Sprint", so Select hands back its id, accepts the dialog and hides
        // it.
        window.ButtonSelect->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toLongLong(), m_sprint);
        QCOMPARE(qint64(window.ChosenProtocolId().value_or(-1)), m_sprint);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        // A new showing forgets the last choice.
        window.show();
        QVERIFY(!window.ChosenProtocolId());
    }

    void longColumnsAreCutAt250Pixels() {
        TFormSelectProtocol window(m_messages, m_installed.databaseFile(), [] { return 0; });
        window.show();
        window.Edit1->setText("Warm Up");
        const int description = headings(window.DBGrid1).indexOf("Description");
        // The Description column is capped at exactly the maximum, while ProtoID keeps a narrower
        // natural width, so only wide columns are cut.
        QCOMPARE(window.DBGrid1->columnWidth(description), MaxProtocolColumnWidth);
        QVERIFY(window.DBGrid1->columnWidth(0) < MaxProtocolColumnWidth);
    }

    // One row per panel type: 0, 1 and 2.
    void presetSearchListsInstalledPresetsOfThePanel_data() {
        QTest::addColumn<int>("panel");
        QTest::newRow("KEZ80") << 0;
        QTest::newRow("KEZ32P") << 1;
        QTest::newRow("KEZ32L") << 2;
    }
    void presetSearchListsInstalledPresetsOfThePanel() {
        QFETCH(int, panel);
        TFormSelectPreset window(m_messages, m_installed.databaseFile(), [panel] { return panel; });
        window.show();
        QCOMPARE(headings(window.DBGrid1), (QStringList{"ProtoID", "Preset Name", "#Lights", "Description"}));
        // Nine entries: "All Protocols" followed by one entry per mode.
        QCOMPARE(window.ComboBoxExMode->count(), 9);
        QCOMPARE(window.ComboBoxExMode->currentText(), QString("All Protocols"));
        QStringList expected;
        QSqlQuery query(m_db);
        // No "order by", so the comparison below also requires the grid to keep the database's row
        // order.
        QVERIFY(query.exec(QString("select protocol_UNID from protocols where protocol_PRESET = 1 and "
                                   "protocol_PANEL_TYPE = %1")
                               .arg(panel)));
        while (query.next())
            expected << query.value(0).toString();
        // Guards against passing on an empty grid compared with an empty expectation.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(column(window.DBGrid1, "ProtoID"), expected);

        // Each mode entry narrows to the presets of that mode; the user's protocols never show.
        int listed = 0;
        // Combo entry n lists protocol_TYPE n-1. Each listed id is checked against its stored
        // type, and the totals must add up to the full list, so no preset is left out.
        for (int entry = 1; entry <= 8; ++entry) {
            window.ComboBoxExMode->setCurrentIndex(entry);
            const QStringList ids = column(window.DBGrid1, "ProtoID");
            for (const QString& id : ids) {
                QSqlQuery mode(m_db);
                QVERIFY(mode.exec("select protocol_TYPE from protocols where protocol_UNID = " + id) &&
                        mode.next());
                QCOMPARE(mode.value(0).toInt(), entry - 1);
            }
            listed += ids.size();
        }
        QCOMPARE(listed, expected.size());
    }

    void choosingAPresetHandsBackItsId() {
        TFormSelectPreset window(m_messages, m_installed.databaseFile(), [] { return 0; });
        QSignalSpy chosen(&window, &TFormSelectPreset::protocolChosen);
        window.show();
        window.ComboBoxExMode->setCurrentIndex(2);
        // Moving away from and back to entry 0 must restore the full preset list.
        window.ComboBoxExMode->setCurrentIndex(0); // back to all: the list must follow
        const QStringList ids = column(window.DBGrid1, "ProtoID");
        QVERIFY(ids.size() > 1);
        // Row 1 is chosen, so the emitted id and ChosenProtocolId must both equal the second
        // listed ProtoID.
        window.DBGrid1->selectRow(1);
        window.ButtonSelect->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toString(), ids[1]);
        QCOMPARE(QString::number(window.ChosenProtocolId().value_or(-1)), ids[1]);

        // The next showing starts at "All Protocols" with no choice made; Exit chooses nothing.
        window.ComboBoxExMode->setCurrentIndex(3);
        window.show();
        QCOMPARE(window.ComboBoxExMode->currentIndex(), 0);
        QCOMPARE(column(window.DBGrid1, "ProtoID"), ids);
        // Cancel clears the choice and emits nothing, so the spy still holds the single earlier
        // emission.
        window.ButtonCancel->click();
        QVERIFY(!window.ChosenProtocolId());
        QCOMPARE(chosen.size(), 1);
    }

    void aMissingTableIsShownAndTheWindowStaysUsable() {
        // A separate presenter receives the expected error, so the shared one stays empty for
        // cleanup().
        RecordingPresenter messages;
        TFormSelectProtocol window(messages, m_installed.databaseFile(), [] { return 0; });
        // The table is missing only while show() runs its query, then is renamed back.
        QCOMPARE(runSql(m_db, "alter table protocoltypes rename to types_away"), QString());
        window.show();
        QCOMPARE(runSql(m_db, "alter table types_away rename to protocoltypes"), QString());
        // Exactly one error, carrying SQLite's "no such table" text, is shown. The grid is left
        // empty.
        QCOMPARE(messages.databaseErrors.size(), 1);
        QVERIFY(messages.databaseErrors[0].contains("no such table"));
        QCOMPARE(column(window.DBGrid1, "ProtoID"), QStringList{});
        // Editing the name re-runs the listing, which now succeeds, so the window stays usable
        // after the error.
        window.Edit1->setText("Sprint");
        QCOMPARE(column(window.DBGrid1, "Protocol Name"), QStringList{"Sprint 50%"});
    }

    void theWholeRowIsInViewAtTheWindowsSize() {
        // A long name, the longest mode name and a long description: the description gives
        // way, and "Date Created" ends inside the grid.
        QVERIFY(addProtocol(m_db, 0, "Long " + QString(80, 'n'), 5, false, QString(400, 'd')));
        TFormSelectProtocol window(m_messages, m_installed.databaseFile(), [] { return 0; });
        window.show();
        window.Edit1->setText("Long ");
        QCOMPARE(column(window.DBGrid1, "Protocol Type"), QStringList{"Reactive Random Simultaneous"});
        const QHeaderView* header = window.DBGrid1->horizontalHeader();
        const int date = headings(window.DBGrid1).indexOf("Date Created");
        QVERIFY(date >= 0);
        // The right edge of "Date Created" must be inside the visible viewport. On failure the
        // message gives the header's total length.
        QVERIFY2(header->sectionPosition(date) + header->sectionSize(date) <=
                     window.DBGrid1->viewport()->width(),
                 qPrintable(QString::number(header->length())));
        // The date column is not squeezed below the width of its own heading text.
        QVERIFY(header->sectionSize(date) >= QFontMetrics(header->font()).horizontalAdvance("Date Created"));
    }
};

KEZ_TEST_MAIN(TestProtocolWindows)
#include "test_protocol_windows.moc"
