/*
 * Drives the protocol design bench through Qt Test: it clicks lights, edits the step grid, types
 * into the interval boxes, picks colours, imports .kzp files and stores designs in an installed
 * database, then checks the widgets, the design model, the messages and the database rows.
 * ScriptedDialogs answers every question the bench asks from fields a test sets beforehand, and
 * RecordingPresenter collects the messages and database errors for checking. One window is built
 * in initTestCase and shared by every test. init clears what was recorded, resets the script and
 * shows the window again for the 80-light panel, and the tests rely on each showing starting from
 * an empty design in Append mode. Store tests count rows before and after with scalar, and a
 * temporary trigger makes an insert fail when a test needs a failed store.
 */
#include "bench/light_shape.h"
#include "data/database.h"
#include "protocols/design_dialogs.h"
#include "protocols/form_protocol_design.h"
#include "protocols/form_random_dialog.h"
#include "protocols/form_store_protocol_info.h"
#include "test_main.h"

#include "chinese_text_scan.h"
#include "client_and_protocol_rows.h"
#include "installed_database.h"
#include "recording_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Answers the design bench's questions from a script and records what was asked.
class ScriptedDialogs : public DesignDialogs {
public:
    // Counts each save-changes question so tests can prove whether New, Import, Exit or Escape
    // asked, then gives the scripted answer.
    Answer askSaveChanges(QWidget*) override {
        ++questions;
        return answer;
    }
    // Records the folder the bench opens the file chooser in, and returns the scripted file; an
    // empty optional acts as a cancelled chooser.
    std::optional<QString> chooseProtocolFile(QWidget*, const QString& folder) override {
        startFolder = folder;
        return file;
    }
    // An empty colour or count acts like a cancelled dialog, and the bench must leave the design
    // as it was.
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return colour; }
    std::optional<int> askRandomCount(QWidget*) override { return randomCount; }

    // No is the default after each init, so a question asked by a test that set nothing lets the
    // command go on without storing.
    Answer answer = Answer::No;
    int questions = 0;
    // Unset by default, so an Import that a test did not prepare behaves as a cancelled file
    // choice.
    std::optional<QString> file;
    QString startFolder;
    std::optional<QColor> colour;
    std::optional<int> randomCount;
};

// Returns the first column of the first row as an int, or -1 when the query fails or returns no
// row, so a broken query can never pass for a real count of 0.
int scalar(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Each private slot is one test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestDesignBench : public QObject {
    Q_OBJECT

    InstalledDatabase m_installed;
    // A handle on the database file the bench writes to, opened under the same connection name the
    // window is given, so the tests can read back what a store wrote.
    QSqlDatabase m_db;
    // Every message and database error the bench reports; init empties both lists, so the counts a
    // test checks are only its own.
    RecordingPresenter m_messages;
    // Reset by assignment in init rather than replaced, so the object the window was constructed
    // with keeps serving as its dialogs.
    ScriptedDialogs m_dialogs;
    // Protocol ids passed to the window's load callback, which only Save & Use should trigger.
    QList<int> m_loaded;
    // Built once in initTestCase and destroyed in cleanupTestCase before the database connection
    // is closed.
    std::unique_ptr<TFormProtocol_Design> m_window;
    // Holds the .kzp files the import tests write; QTemporaryDir removes the folder and its files
    // when the test object is destroyed.
    QTemporaryDir m_files;

    // Clicks the light widget at section q, light l; the right button shows the light's status
    // instead of adding a step.
    void click(int q, int l, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(m_window->light(q, l), button);
    }
    // Reads the step text shown in column 1 of each grid row, taking the row count from the design
    // model, so a grid shorter than the model fails on a missing item.
    QStringList gridSteps() const {
        QStringList texts;
        for (int row = 0; row < m_window->design().stepCount(); ++row)
            texts << m_window->GridProtocol->item(row, 1)->text();
        return texts;
    }
    // Clicks the centre of the row's column-1 cell in viewport coordinates, which makes that row
    // the one last clicked.
    void clickGridRow(int row) {
        QTableWidget* grid = m_window->GridProtocol;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 1)).center());
    }
    // Types into an interval box and leaves it, by Enter or by moving the focus elsewhere.
    static void typeInto(QLineEdit* edit, const QString& text, bool enter) {
        // Selecting everything and deleting it empties the box first, so the typed text replaces
        // the old value instead of being added to it.
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        // Enter commits the value while focus stays in the box.
        if (enter) {
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        // Delivers a focus-out event straight to the box, so its leave handling runs even when the
        // window under test does not hold keyboard focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }
    // Returns the file's path, or an empty string when it cannot be written in full; a test then
    // imports nothing useful and fails on its checks.
    QString writeFile(const char* name, const QByteArray& bytes) {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    // The install check runs first so a missing database stops the suite with its own error text
    // instead of failing later tests one by one.
    void initTestCase() {
        QVERIFY2(m_installed.isValid(), qPrintable(m_installed.error()));
        m_db = openDatabase("design-bench", m_installed.databaseFile());
        QVERIFY(m_db.isOpen());
        // The callback stands in for loading a stored protocol and only records the id; the folder
        // given here is the one the file chooser must start in, as the first import test checks.
        m_window = std::make_unique<TFormProtocol_Design>(
            m_messages, m_dialogs, "design-bench", "/root/kez3/protocols", [this](int id) { m_loaded << id; },
            5);
    }
    // Runs before every test function and also resets what earlier tests leave behind, such as a
    // hidden window after Exit or a narrower panel.
    void init() {
        m_messages.messages.clear();
        m_messages.databaseErrors.clear();
        m_dialogs = ScriptedDialogs{};
        m_loaded.clear();
        // showFor comes before show because some tests leave the window closed, and each showing
        // must start in Append mode, as everyShowingStartsInAppend checks.
        m_window->showFor(PanelType80);
        m_window->show();
    }
    // The window goes first, then the handle is dropped, so no QSqlDatabase copy still uses the
    // connection when closeDatabase removes it.
    void cleanupTestCase() {
        m_window.reset();
        m_db = QSqlDatabase();
        closeDatabase("design-bench");
    }

    // Each row gives a panel type, the number of lights it should show out of the 4 x 20 widgets,
    // where light 2,6 should sit, and whether the outer offset ring is shown.
    void panelArrangementsShowOnlyTheirLights_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("visibleLights");
        QTest::addColumn<QPoint>("q2l6"); // column 1, row 1 of section 2 (80) / l6 of 4 x 4
        QTest::addColumn<bool>("outerRing");
        // On the 80-light panel light 2,6 is column 1, row 1 of section 2, at 166,30; each
        // 32-light arrangement puts it elsewhere.
        QTest::newRow("80 lights") << int(PanelType80) << 80 << QPoint(166, 30) << true;
        QTest::newRow("32 upright") << int(PanelType32Portrait) << 32 << QPoint(128, 158) << false;
        QTest::newRow("32 on its side") << int(PanelType32Landscape) << 32 << QPoint(196, 90) << false;
    }
    // Counts the visible lights over every q from 1 to 4 and l from 1 to 20, so a light that
    // should be hidden but is shown raises the count.
    void panelArrangementsShowOnlyTheirLights() {
        QFETCH(int, panel);
        QFETCH(int, visibleLights);
        QFETCH(QPoint, q2l6);
        QFETCH(bool, outerRing);
        m_window->showFor(panel);
        int visible = 0;
        for (int q = 1; q <= 4; ++q)
            for (int l = 1; l <= 20; ++l)
                visible += m_window->light(q, l)->isVisible() ? 1 : 0;
        QCOMPARE(visible, visibleLights);
        QCOMPARE(m_window->light(2, 6)->pos(), q2l6);
        // The tooltip gives each light's section and number as q,l, whatever panel it is shown on.
        QCOMPARE(m_window->light(2, 6)->toolTip(), QStringLiteral("2,6"));
        // Section 3 exists only on the 80-light panel, so light 3,1 is hidden on both 32-light
        // arrangements.
        QCOMPARE(m_window->light(3, 1)->isHidden(), panel != PanelType80);
        // The -2 offset ring is shown only on the 80-light panel, and the -1 ring on every panel.
        QCOMPARE(!m_window->offsetCircle(-2, 1)->isHidden(), outerRing);
        QVERIFY(!m_window->offsetCircle(-1, 1)->isHidden());
        // This and the other Chinese checks rely on the interface being Chinese when no test
        // installs English.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("训练计划编程面板"));
    }

    // In English every caption, heading and message of the design bench and its dialogs is
    // English; the Chinese interface is the one the other tests read.
    void theEnglishInterfaceShowsNoChinese() {
        // Installed only for this test's lifetime; when it goes out of scope the other tests read
        // the Chinese interface again.
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        RecordingPresenter messages;
        ScriptedDialogs dialogs;
        TFormProtocol_Design window(
            messages, dialogs, "design-bench", "/tmp", [](int) {}, 5);
        window.showFor(PanelType80);
        window.show();
        // Index 6 is a go/no-go mode, so the no-go controls are shown and scanned too.
        window.DBComboBoxExMode->setCurrentIndex(6);
        // Saving twice, once empty and once with an unnamed design, produces the two messages
        // counted below, so their wording is checked as well.
        window.SaveToDatabaseClick(); // the empty design is refused
        QTest::mouseClick(window.light(1, 1), Qt::LeftButton);
        window.SaveToDatabaseClick();
        TFormStoreProtocolInfo* store = window.storeDialog();
        QVERIFY(store->isVisible());
        store->EditProtocolName->clear();
        store->MemoDescription->clear();
        store->ButtonSave->click(); // refused: no name
        // Parented to the window and shown only so its captions are scanned with the others.
        TFormRandomDialog random(&window);
        random.show();

        QCOMPARE(window.windowTitle(), QStringLiteral("Protocol Design Bench"));
        QCOMPARE(window.DBGroupGridEditOptions->title(), QStringLiteral("Grid Edit Options"));
        QCOMPARE(window.DBGroupBoxIntensity->title(), QStringLiteral("Light Intensity 100%"));
        QCOMPARE(store->windowTitle(), QStringLiteral("Save Protocol To Database"));
        // chineseTexts collects the Chinese texts of a widget and its children, and describe lists
        // them when the check fails.
        for (const QWidget* shown : std::initializer_list<const QWidget*>{&window, store, &random})
            QVERIFY2(chineseTexts(shown).isEmpty(), qPrintable(describe(chineseTexts(shown))));
        // Exactly the empty-design refusal and the no-name refusal.
        QCOMPARE(messages.messages.size(), 2);
        for (const auto& message : messages.messages)
            QVERIFY2(!holdsChinese(message.caption + message.text),
                     qPrintable(message.caption + message.text));
        // Hidden so the shared store dialog is not left open for the next test.
        store->hide();
    }

    // Three left clicks on 2,5 add three steps, and the right click on 1,1 adds none but shows
    // that light's status.
    void clickingLightsFillsTheGridPaintsAndShowsTheStatus() {
        click(2, 5);
        click(2, 5);
        click(2, 5);
        click(1, 1, Qt::RightButton);
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("3"));
        QCOMPARE(m_window->GridProtocol->rowCount(), 3);
        QCOMPARE(m_window->GridProtocol->item(2, 1)->text(), QStringLiteral("2,5"));
        // A light used in the design is filled aqua.
        QCOMPARE(m_window->light(2, 5)->fillColour(), QColor(0, 255, 255)); // aqua
        // The status line shows the light, how many steps use it, then which steps, or "LED not
        // used" when none does.
        QCOMPARE(m_window->LEDStatus->text(), QStringLiteral("(1,1)   (0)   LED not used"));
        click(2, 5, Qt::RightButton);
        QCOMPARE(m_window->LEDStatus->text(), QStringLiteral("(2,5)   (3)   1,2,3"));
    }

    // Each row names the edit, whether the highlight is chosen by dragging or by the arrow keys,
    // and the steps expected after it; every case acts on row 1, step 1,2.
    void editsActOnTheHighlightedRowHoweverItWasChosen_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("drag"); // else the arrow keys move the highlight
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("delete") << "delete" << false << QStringList{"1,1", "1,3"};
        // Insert puts the new step 4,4 before the highlighted step 1,2, and replace puts it in
        // that step's place.
        QTest::newRow("insert") << "insert" << false << QStringList{"1,1", "4,4", "1,2", "1,3"};
        QTest::newRow("replace") << "replace" << false << QStringList{"1,1", "4,4", "1,3"};
        QTest::newRow("delete after a drag") << "delete" << true << QStringList{"1,1", "1,3"};
    }
    void editsActOnTheHighlightedRowHoweverItWasChosen() {
        QFETCH(QString, action);
        QFETCH(bool, drag);
        QFETCH(QStringList, steps);
        // Three steps 1,1, 1,2 and 1,3 in rows 0, 1 and 2.
        click(1, 1);
        click(1, 2);
        click(1, 3);
        QTableWidget* grid = m_window->GridProtocol;
        if (drag) {
            // Pressed on 1,3 (a click there first makes it the row last clicked), released on 1,2.
            clickGridRow(2);
            const QPoint from = grid->visualItemRect(grid->item(2, 1)).center();
            const QPoint to = grid->visualItemRect(grid->item(1, 1)).center();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(grid->viewport(), to);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
        } else {
            // The click and the highlight are on different rows, so the edit must follow the
            // highlight, row 1, and not the last click, row 0.
            clickGridRow(0);                     // the row last clicked: 1,1
            QTest::keyClick(grid, Qt::Key_Down); // the highlight: 1,2
        }
        // Both ways of choosing must end on row 1 before the edit is made.
        QCOMPARE(grid->currentRow(), 1);
        if (action == "delete") {
            m_window->ButtonDelete->click();
        } else {
            (action == "insert" ? m_window->RadioInsert : m_window->RadioReplace)->click();
            click(4, 4);
        }
        QCOMPARE(gridSteps(), steps);
        // The model and the grid must agree, so a grid repainted without a model change, or the
        // reverse, fails one of the two checks.
        QCOMPARE(m_window->design().steps(), steps);
    }

    void enterNeverDeletesAStep_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("random Min box") << "min";
        QTest::newRow("step grid") << "grid";
    }
    void enterNeverDeletesAStep() {
        QFETCH(QString, where);
        // Index 2 is used here for a mode that sets a random interval, so the Min box is in play.
        m_window->DBComboBoxExMode->setCurrentIndex(2);
        click(1, 1);
        click(1, 2);
        if (where == "min") {
            // The spin box is set to 400 first so that the typed 350 is a real change that Enter
            // has to commit.
            m_window->UpDownIBLFrom->setValue(400);
            typeInto(m_window->MaskEditIBLFrom, "350", true); // Enter commits the value
            QCOMPARE(m_window->design().parameters().randomMin, 350);
        } else {
            // Enter in the grid must not act as a delete of the highlighted step.
            QTest::keyClick(m_window->GridProtocol, Qt::Key_Return);
        }
        QCOMPARE(m_window->design().stepCount(), 2);
        QCOMPARE(gridSteps(), (QStringList{"1,1", "1,2"}));
    }

    // Each row names the box, what is typed, whether Enter or leaving the box ends the typing, and
    // the value that must both be shown and stored afterwards.
    void anIntervalBoxShowsWhatWillBeStored_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("held");
        // 50 ms is below the allowed range and comes back as 100.
        QTest::newRow("fixed, below the range, left") << "fixed"
                                                      << "50" << false << 100;
        QTest::newRow("fixed, below the range, Enter") << "fixed"
                                                       << "7" << true << 100;
        // 457 is off the 10 ms steps and comes back as 450, the step below.
        QTest::newRow("min, off the 10 ms grid, Enter") << "min"
                                                        << "457" << true << 450;
        // 9999 is above the range and comes back as 9990.
        QTest::newRow("max, above the range, left") << "max"
                                                    << "9999" << false << 9990;
        // An emptied box goes back to the value it held before, 400 set on the spin box below.
        QTest::newRow("min, emptied, left") << "min"
                                            << "" << false << 400; // keeps the value held
    }
    void anIntervalBoxShowsWhatWillBeStored() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, held);
        QLineEdit* edit = box == "fixed" ? m_window->MaskEditIBL
                          : box == "min" ? m_window->MaskEditIBLFrom
                                         : m_window->MaskEditIBLTo;
        // The three spin boxes get values inside the range first, so each case starts from a known
        // held value.
        m_window->UpDownIBL->setValue(450);
        m_window->UpDownIBLFrom->setValue(400);
        m_window->UpDownIBLTo->setValue(500);
        typeInto(edit, typed, enter);
        QCOMPARE(edit->text(), QString::number(held));
        const ProtocolParameters p = m_window->design().parameters();
        // Checks the model's matching parameter, so the box cannot show one value while another is
        // stored.
        QCOMPARE(box == "fixed" ? p.interval : box == "min" ? p.randomMin : p.randomMax, held);
    }

    void everyShowingStartsInAppend() {
        // Insert is chosen before showing again, so the check below proves that a new showing goes
        // back to Append.
        m_window->RadioInsert->click();
        m_window->showFor(PanelType80);
        QVERIFY(m_window->RadioAppend->isChecked());
        QCOMPARE(m_window->design().editMode(), GridEditMode::Append);
        click(1, 1);
        // Two steps appended, 1,1 and 1,2, give the insert below a row to land before.
        click(1, 2);
        // Choosing Insert again takes effect: the radio did not still show it.
        m_window->RadioInsert->click();
        click(3, 3);
        // 3,3 lands before 1,2, which is the grid's highlighted row after the two appends.
        QCOMPARE(gridSteps(), (QStringList{"1,1", "3,3", "1,2"}));
    }

    void goNoGoStepsAreHatchedAndTheModeChangeClearsThem() {
        // In a go/no-go mode the no-go radio is enabled and the no-go colour group is shown, while
        // the second-target group is hidden.
        m_window->DBComboBoxExMode->setCurrentIndex(6);
        QVERIFY(m_window->DBRadioButtonModeNoGo->isEnabled());
        QVERIFY(!m_window->DBGroupBoxNGColor->isHidden());
        QVERIFY(m_window->DBGroupBoxSecondTarget->isHidden());
        m_window->DBRadioButtonModeNoGo->click();
        click(1, 4);
        // A no-go step is written with a leading N before its q,l.
        QCOMPARE(m_window->GridProtocol->item(0, 1)->text(), QStringLiteral("N1,4"));
        QCOMPARE(m_window->light(1, 4)->pattern(), LightShape::Pattern::DiagonalCross);
        // Index 7 is another go/no-go mode, so the no-go step survives the change.
        m_window->DBComboBoxExMode->setCurrentIndex(7); // still go/no-go: kept
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
        // Index 4 is a simultaneous mode with no no-go steps; switching to it empties the design
        // and clears the hatching.
        m_window->DBComboBoxExMode->setCurrentIndex(4); // simultaneous: emptied
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("0"));
        QVERIFY(!m_window->DBRadioButtonModeNoGo->isEnabled());
        QVERIFY(!m_window->DBGroupBoxSecondTarget->isHidden());
        QCOMPARE(m_window->light(1, 4)->pattern(), LightShape::Pattern::Solid);
    }

    // The no-go colour can never equal the go colour: the no-go choice with the same index as the
    // go choice is disabled, and a no-go choice that would clash moves on to another.
    void goColourRuleMovesAndDisablesTheNoGoTwin() {
        m_window->DBComboBoxExMode->setCurrentIndex(6);
        QVERIFY(!m_window->NoGoButtons[ChoiceRed]->isEnabled());
        QVERIFY(m_window->NoGoButtons[ChoiceGreen]->isChecked());
        // With green now the go colour, the no-go choice leaves green and lands on blue.
        m_window->GoButtons[ChoiceGreen]->click();
        QVERIFY(m_window->NoGoButtons[ChoiceBlue]->isChecked());
        QVERIFY(!m_window->NoGoButtons[ChoiceGreen]->isEnabled());
        // With blue as the go colour, the no-go choice moves on to the first custom colour.
        m_window->GoButtons[ChoiceBlue]->click();
        QVERIFY(m_window->NoGoButtons[ChoiceCustom1]->isChecked());
        // A disabled no-go swatch does nothing.
        QTest::mouseClick(m_window->NoGoSwatches[ChoiceBlue], Qt::LeftButton);
        QVERIFY(m_window->NoGoButtons[ChoiceCustom1]->isChecked());
        m_dialogs.colour = QColor(200, 100, 50);
        m_window->DBColorPick1->click();
        QCOMPARE(m_window->GoSwatches[ChoiceCustom1]->fillColour(), QColor(200, 100, 50));
        // The stored colour keeps red in the low byte, then green, then blue: 200, 100, 50 give
        // 200 + 100*256 + 50*65536 = 3302600.
        QCOMPARE(m_window->design().parameters().goCustom1, qint64(50 * 65536 + 100 * 256 + 200));
    }

    void createRandomAndTheFullDesignOnA32Panel() {
        // On the landscape 32-light panel only sections 1 and 2 with lights 1 to 16 exist, so
        // every random step must fall inside them.
        m_window->showFor(PanelType32Landscape);
        m_window->DBComboBoxExMode->setCurrentIndex(7);
        m_dialogs.randomCount = 30;
        m_window->MenuRandomNewCellsClick();
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("30"));
        for (int row = 0; row < 30; ++row) {
            // parseStepText returns an empty optional for text it cannot read, which fails the
            // check as well.
            const auto step = ProtocolDesign::parseStepText(m_window->GridProtocol->item(row, 1)->text());
            QVERIFY(step && step->q <= 2 && step->l <= 16);
        }
        // With no count returned the dialog counts as cancelled, and the 30 steps must stay.
        m_dialogs.randomCount.reset(); // cancelled: the design stays
        m_window->MenuRandomNewCellsClick();
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("30"));
    }

    void importPaintsEveryStepAndOffersTheDescription() {
        const QString path =
            writeFile("three.kzp", "3\r\nWarm-up set\r\nfor juniors\r\n5\r\nx\r\nN1,1\r\nN2,7\r\n"
                                   "N2,7\r\nN2,7\r\n");
        m_dialogs.file = path;
        m_window->storeDialog()->MemoDescription->clear();
        m_window->ImportProtocolFile();
        // The chooser must open in the folder the window was constructed with.
        QCOMPARE(m_dialogs.startFolder, QStringLiteral("/root/kez3/protocols"));
        // After an import the window title names the imported file.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("训练计划编程面板: ") + path);
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("4"));
        QCOMPARE(m_window->light(2, 7)->fillColour(), QColor(0, 255, 255));
        // The N steps are no-go steps, so 2,7 is hatched as well as filled.
        QCOMPARE(m_window->light(2, 7)->pattern(), LightShape::Pattern::DiagonalCross);
        QVERIFY(m_window->DBRadioButtonModeNoGo->isChecked());
        // A file without setting lines leaves the mode at index 0.
        QCOMPARE(m_window->DBComboBoxExMode->currentIndex(), 0); // a plain file sets no mode
        // A design just imported counts as unmodified, so New right after it asks nothing.
        QVERIFY(!m_window->design().modified());
        QCOMPARE(m_window->storeDialog()->MemoDescription->toPlainText(),
                 QStringLiteral("Warm-up set\nfor juniors"));
    }

    void importOfOurOwnFileBringsItsSettingsBack() {
        // Besides the steps, this file carries setting lines the bench reads back: name,
        // description, mode, random range and go colour.
        m_dialogs.file =
            writeFile("shared.kzp", "6\nname: Shared drill\ndescription: from clinic B\nmode: 7\n"
                                    "random: 300-900\ngo: 1 255 255\n3\n\nN1,1\n2,2\n");
        m_window->storeDialog()->MemoDescription->clear();
        m_window->storeDialog()->EditProtocolName->clear();
        m_window->ImportProtocolFile();
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("2"));
        QCOMPARE(m_window->DBComboBoxExMode->currentIndex(), 7);
        QCOMPARE(m_window->MaskEditIBLFrom->text(), QStringLiteral("300"));
        QCOMPARE(m_window->MaskEditIBLTo->text(), QStringLiteral("900"));
        // The go setting chooses green, so the no-go green choice must be disabled, as with a
        // click.
        QVERIFY(m_window->GoButtons[ChoiceGreen]->isChecked());
        QVERIFY(!m_window->NoGoButtons[ChoiceGreen]->isEnabled()); // the go colour's twin
        QCOMPARE(m_window->storeDialog()->EditProtocolName->text(), QStringLiteral("Shared drill"));
        QCOMPARE(m_window->storeDialog()->MemoDescription->toPlainText(), QStringLiteral("from clinic B"));
    }

    void aBadFileKeepsTheStepsReadAndSaysWhere() {
        InterfaceTranslation english; // the messages' English wording is checked
        QVERIFY(english.install(InterfaceLanguage::English));
        m_dialogs.file = writeFile("bad.kzp", "1\n4\n\n1,1\n9,9\n1,2\n");
        m_window->ImportProtocolFile();
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains("bad.kzp, line 5: light 9,9"),
                 qPrintable(m_messages.messages[0].text));
        // Only 1,1, read before the bad line, is kept; 1,2 after it is not.
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
    }

    // A setting line that cannot be used stays text and is named once; the other lines apply.
    void anUnusableSettingLineIsNamedOnceAndTheOthersApply() {
        InterfaceTranslation english; // the messages' English wording is checked
        QVERIFY(english.install(InterfaceLanguage::English));
        // mode 12 and go 9 0 0 are setting lines the bench cannot use, while the name and interval
        // 730 apply.
        m_dialogs.file =
            writeFile("noted.kzp", "5\nname: Noted\nmode: 12\ninterval: 730\ngo: 9 0 0\n2\n\n1,1\n");
        m_window->storeDialog()->MemoDescription->clear();
        m_window->storeDialog()->EditProtocolName->clear();
        m_window->ImportProtocolFile();
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
        QCOMPARE(m_window->MaskEditIBL->text(), QStringLiteral("730"));
        // The unusable mode leaves the combo box at index 0.
        QCOMPARE(m_window->DBComboBoxExMode->currentIndex(), 0);
        QCOMPARE(m_window->storeDialog()->EditProtocolName->text(), QStringLiteral("Noted"));
        // The unusable lines are kept as description text, in file order, so nothing the file held
        // is lost.
        QCOMPARE(m_window->storeDialog()->MemoDescription->toPlainText(),
                 QStringLiteral("mode: 12\ngo: 9 0 0"));
        // One message names both lines, each with its line number.
        QCOMPARE(m_messages.messages.size(), 1);
        const QString note = m_messages.messages[0].text;
        QVERIFY2(note.contains("noted.kzp, line 3: 'mode: 12' was not read as a setting"), qPrintable(note));
        QVERIFY2(note.contains("line 5: 'go: 9 0 0' was not read as a setting"), qPrintable(note));
    }

    // The same Q,L is another light on another panel: a file for another panel is refused and
    // the design stays as it was.
    void importRefusesAFileForAnotherPanel_data() {
        // Each row gives the panel the bench is shown for and the start of the refusal expected,
        // or an empty string when the file must be imported.
        QTest::addColumn<int>("benchPanel");
        QTest::addColumn<QString>("refusal"); // empty: the file is imported
        QTest::newRow("on the 80-light bench")
            << int(PanelType80)
            << "upright.kzp is a protocol for the upright 32-light panel; this design bench lays out "
               "the 80-light panel";
        QTest::newRow("on the landscape bench")
            << int(PanelType32Landscape)
            << "upright 32-light panel; this design bench lays out the landscape";
        QTest::newRow("on its own panel's bench") << int(PanelType32Portrait) << QString();
    }
    void importRefusesAFileForAnotherPanel() {
        InterfaceTranslation english; // the messages' English wording is checked
        // Installed first so the refusal is read in English.
        QVERIFY(english.install(InterfaceLanguage::English));
        QFETCH(int, benchPanel);
        QFETCH(QString, refusal);
        m_window->showFor(benchPanel);
        // A step on the bench first, so a refused import can be seen to leave the one-step design
        // as it was.
        click(1, 1);
        m_dialogs.answer = DesignDialogs::Answer::No;
        // The panel: 1 line marks the file as one for the upright 32-light panel, which the
        // refusal names.
        m_dialogs.file = writeFile("upright.kzp", "3\nname: Upright\npanel: 1\n3\n\n1,16\n2,1\n");
        m_window->ImportProtocolFile();
        if (refusal.isEmpty()) {
            // On its own panel's bench the file goes through quietly and its two steps replace the
            // one.
            QVERIFY(m_messages.messages.isEmpty());
            QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("2"));
            return;
        }
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains(refusal), qPrintable(m_messages.messages[0].text));
        // The refused import keeps the design that was there, one step.
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
    }

    void newAndImportAskBeforeDroppingChanges() {
        click(1, 1);
        // Cancel on the save question stops New, and the one step stays.
        m_dialogs.answer = DesignDialogs::Answer::Cancel;
        m_window->MenuFileNewClick();
        QCOMPARE(m_dialogs.questions, 1);
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
        // Cancelling the file dialog keeps the design and marks it unmodified.
        m_dialogs.answer = DesignDialogs::Answer::No;
        // The script gives no file here, so Import asks, gets No, then sees the chooser cancelled.
        m_window->ImportProtocolFile();
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
        QVERIFY(!m_window->design().modified());
        m_window->MenuFileNewClick();
        QCOMPARE(m_dialogs.questions, 2); // not modified any more: no question
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("0"));
    }

    // Each row names the command answered Yes and the steps expected once it has gone on.
    void yesStoresTheDesignAndGoesOn_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("stepsAfter");
        QTest::newRow("New") << "new" << QStringList{};
        QTest::newRow("Import") << "import" << QStringList{"3,3", "4,4"};
    }
    void yesStoresTheDesignAndGoesOn() {
        QFETCH(QString, command);
        QFETCH(QStringList, stepsAfter);
        // Written first, so the Import case has a file to read once the design has been stored.
        m_dialogs.file = writeFile("after-yes.kzp", "1\n3\n\n3,3\n4,4\n");
        click(2, 2);
        m_dialogs.answer = DesignDialogs::Answer::Yes;
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        bool modal = false;
        // The single shot fires inside the store dialog's own event loop, which is how the test
        // gets to see that the dialog is modal and visible and to fill it in and save.
        QTimer::singleShot(0, store, [&] {
            modal = store->isModal() && store->isVisible();
            store->EditProtocolName->setText("Kept by Yes");
            store->ButtonSave->click();
        });
        // Counted before the command, since the store happens inside it.
        const int before = scalar(m_db, "select count(*) from protocols");
        if (command == "new")
            m_window->MenuFileNewClick();
        else
            m_window->ImportProtocolFile();
        QVERIFY(modal);
        QCOMPARE(scalar(m_db, "select count(*) from protocols"), before + 1);
        // The newest light row holds L 2, from the step 2,2 clicked above.
        QCOMPARE(scalar(m_db, "select light_L from lights order by light_UNID desc limit 1"), 2);
        // Stored, then what was asked: the design bench stays open with the new design.
        QVERIFY(m_window->isVisible());
        QCOMPARE(gridSteps(), stepsAfter);
        // The stored design is replaced by the new or imported one, which is unmodified.
        QVERIFY(!m_window->design().modified());
    }

    void leavingTheStoreDialogAfterYesKeepsTheDesign() {
        click(2, 2);
        m_dialogs.answer = DesignDialogs::Answer::Yes;
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        // Leaving the store dialog after Yes cancels New as well.
        QTimer::singleShot(0, store, [store] { store->ButtonCancel->click(); });
        m_window->MenuFileNewClick();
        QCOMPARE(gridSteps(), QStringList{"2,2"});
        // Still modified, so the next New or Import asks again.
        QVERIFY(m_window->design().modified()); // asked again next time
        QVERIFY(m_window->isVisible());
    }

    // Save To Database only opens the store dialog: the design is saved once the dialog has
    // stored it, so New still asks after the dialog was left or refused the store.
    void aDesignNotStoredStaysUnsaved_data() {
        // A row where the store dialog is simply left, and one where a trigger makes the store
        // fail first.
        QTest::addColumn<bool>("refused");
        QTest::newRow("store dialog left") << false;
        QTest::newRow("store refused") << true;
    }
    void aDesignNotStoredStaysUnsaved() {
        QFETCH(bool, refused);
        click(1, 1);
        click(2, 2);
        click(3, 3);
        m_window->SaveToDatabaseClick();
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        QVERIFY(store->isVisible());
        if (refused) {
            store->EditProtocolName->setText("Refused");
            // runSql returns an empty string on success; the trigger aborts every insert into
            // protocols, so the Save fails with one database error.
            QCOMPARE(runSql(m_db, "create trigger refuse_protocols before insert on protocols "
                                  "begin select raise(abort, 'refused for the test'); end"),
                     QString());
            store->ButtonSave->click();
            // Dropped straight away so later tests store normally.
            QCOMPARE(runSql(m_db, "drop trigger refuse_protocols"), QString());
            QCOMPARE(m_messages.databaseErrors.size(), 1);
        }
        store->ButtonCancel->click();
        m_dialogs.answer = DesignDialogs::Answer::Cancel;
        m_window->MenuFileNewClick();
        // Only New asked; opening the store dialog and saving there asked nothing.
        QCOMPARE(m_dialogs.questions, 1);
        QCOMPARE(gridSteps(), (QStringList{"1,1", "2,2", "3,3"}));
        QVERIFY(m_window->design().modified());
    }

    // Exit's question: Cancel, or leaving the store dialog after Yes, keeps the design bench
    // open with the design; No closes it, and so does Yes once the design is stored.
    void exitClosesOnlyWhenTheDesignIsSettled_data() {
        // Each row gives the answer to Exit's question, whether the store dialog stores or is left
        // after Yes, and whether the window must close.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("storeIt"); // after Yes: store the design, or leave the dialog
        QTest::addColumn<bool>("closes");
        QTest::newRow("Cancel") << int(DesignDialogs::Answer::Cancel) << false << false;
        QTest::newRow("Yes, store dialog left") << int(DesignDialogs::Answer::Yes) << false << false;
        QTest::newRow("Yes, stored") << int(DesignDialogs::Answer::Yes) << true << true;
        QTest::newRow("No") << int(DesignDialogs::Answer::No) << false << true;
    }
    void exitClosesOnlyWhenTheDesignIsSettled() {
        QFETCH(int, answer);
        QFETCH(bool, storeIt);
        QFETCH(bool, closes);
        click(4, 4);
        click(4, 5);
        // The int from the data row is turned back into the Answer it was made from.
        m_dialogs.answer = DesignDialogs::Answer(answer);
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        // The store dialog only appears after Yes, so only then is its reply scheduled.
        if (m_dialogs.answer == DesignDialogs::Answer::Yes)
            QTimer::singleShot(0, store, [store, storeIt] {
                if (storeIt) {
                    store->EditProtocolName->setText("Stored on the way out");
                    store->ButtonSave->click();
                } else {
                    store->ButtonCancel->click();
                }
            });
        const int before = scalar(m_db, "select count(*) from protocols");
        // ButtonCancel is the bench's Exit.
        m_window->ButtonCancel->click();
        QCOMPARE(m_dialogs.questions, 1);
        QCOMPARE(m_window->isVisible(), !closes);
        // Only the Yes, stored row adds a protocol.
        QCOMPARE(scalar(m_db, "select count(*) from protocols"), before + (storeIt ? 1 : 0));
        if (!closes) {
            QCOMPARE(gridSteps(), (QStringList{"4,4", "4,5"}));
            QVERIFY(m_window->design().modified());
        }
    }

    // Import fills in the file's name and description, replacing what the last import filled
    // in, never what the operator typed.
    void importReplacesWhatItFilledInButNotWhatWasTyped() {
        // Emptied first so the first import's name counts as filled in, not typed.
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        store->EditProtocolName->clear();
        store->MemoDescription->clear();
        const QString first =
            writeFile("first.kzp", "3\nname: REVRANGEQ5TEST\ndescription: first\n2\n\n1,1\n");
        const QString second = writeFile(
            "second.kzp", QStringLiteral("3\nname: 训练 Mixed\ndescription: second\n2\n\n2,2\n").toUtf8());
        const QString unnamed = writeFile("unnamed.kzp", "1\n2\n\n3,3\n");
        m_dialogs.file = first;
        m_window->ImportProtocolFile();
        QCOMPARE(store->EditProtocolName->text(), QStringLiteral("REVRANGEQ5TEST"));
        m_dialogs.file = second;
        m_window->ImportProtocolFile();
        QCOMPARE(store->EditProtocolName->text(), QStringLiteral("训练 Mixed"));
        QCOMPARE(store->MemoDescription->toPlainText(), QStringLiteral("second"));
        // A file that names nothing clears the last import's name and description, since they were
        // filled in and not typed.
        m_dialogs.file = unnamed; // names nothing: the last file's name and description go
        m_window->ImportProtocolFile();
        QCOMPARE(store->EditProtocolName->text(), QString());
        QCOMPARE(store->MemoDescription->toPlainText(), QString());

        // Typing into the name makes it the operator's, and later imports leave it alone while
        // still filling the description.
        QTest::keyClicks(store->EditProtocolName, "Coach's own");
        m_dialogs.file = first;
        m_window->ImportProtocolFile();
        QCOMPARE(store->EditProtocolName->text(), QStringLiteral("Coach's own"));
        QCOMPARE(store->MemoDescription->toPlainText(), QStringLiteral("first"));
        // Setting the description text directly also makes it the operator's; the next import
        // keeps both.
        store->MemoDescription->setPlainText("typed notes");
        m_dialogs.file = second;
        m_window->ImportProtocolFile();
        QCOMPARE(store->EditProtocolName->text(), QStringLiteral("Coach's own"));
        QCOMPARE(store->MemoDescription->toPlainText(), QStringLiteral("typed notes"));
    }

    void escapeAsksLikeExit() {
        // Escape asks like Exit; No lets the window close.
        click(1, 1);
        // No means drop the changes, so the window closes without storing.
        m_dialogs.answer = DesignDialogs::Answer::No;
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_dialogs.questions, 1);
        QVERIFY(!m_window->isVisible());
    }

    void savingAnEmptyDesignSaysSo() {
        // The init showing leaves the design empty, so Save is refused with a message and the
        // store dialog stays hidden.
        m_window->SaveToDatabaseClick();
        QCOMPARE(m_messages.messages.size(), 1);
        QCOMPARE(m_messages.messages[0].caption, QStringLiteral("光顺序网格空！"));
        QVERIFY(!m_window->storeDialog()->isVisible());
    }

    void storeDialogNamesAndSaves() {
        m_window->DBComboBoxExMode->setCurrentIndex(6);
        // 1,4 is added as a no-go step and 2,7 twice as go steps.
        m_window->DBRadioButtonModeNoGo->click();
        click(1, 4);
        m_window->DBRadioButtonModeGo->click();
        click(2, 7);
        click(2, 7);
        m_window->SaveToDatabaseClick();
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        QVERIFY(store->isVisible());
        // Opening the store dialog does not count as saving.
        QVERIFY(m_window->design().modified()); // saved only once it is stored

        // The empty-name messages: the longer one when the description is empty too.
        store->EditProtocolName->clear();
        store->MemoDescription->clear();
        // The first Save has neither name nor description and gets the longer message; the second
        // has a description and gets the shorter one.
        store->ButtonSave->click();
        store->MemoDescription->setPlainText("x");
        store->ButtonSave->click();
        QCOMPARE(m_messages.messages.size(), 2);
        QCOMPARE(m_messages.messages[0].caption, QStringLiteral("没有协议名称！"));
        QCOMPARE(m_messages.messages[0].text,
                 QStringLiteral("无法将协议保存到没有名称的数据库。 您也可能希望输入协议的说明！"));
        QCOMPARE(m_messages.messages[1].text, QStringLiteral("没有名字就无法将协议保存到数据库！"));

        const int before = scalar(m_db, "select count(*) from protocols");
        // The quote and the percent sign test that the name reaches the database unchanged.
        store->EditProtocolName->setText("Coach's 100% mix");
        // Save & Use stores, then hands the new protocol's id to the load callback once.
        store->ButtonSaveUse->click();
        QCOMPARE(scalar(m_db, "select count(*) from protocols"), before + 1);
        QCOMPARE(m_loaded.size(), 1);
        // The no-go step 1,4 is stored with light_AUX set to 1.
        QCOMPARE(scalar(m_db, QStringLiteral("select count(*) from lights where protocol_UNID = %1 and "
                                             "light_AUX = 1 and light_Q = 1 and light_L = 4")
                                  .arg(m_loaded[0])),
                 1);
        QVERIFY(!store->isVisible());
        // Save & Use closes the store dialog and the design bench.
        QVERIFY(!m_window->isVisible()); // a save closes the design bench too

        // Plain Save stores without loading, and the list shows the name stored before.
        m_window->showFor(PanelType80);
        m_window->show();
        click(3, 3);
        m_window->SaveToDatabaseClick();
        // The name list in the store dialog already holds the name stored above.
        QVERIFY(!store->ListBox1->findItems("Coach's 100% mix", Qt::MatchExactly).isEmpty());
        store->ButtonSave->click();
        QCOMPARE(m_loaded.size(), 1);
        // Plain Save loads nothing, and a second protocol with the same name is allowed; the
        // doubled quote is SQL's way of writing one quote.
        QCOMPARE(scalar(m_db, "select count(*) from protocols where protocol_NAME = 'Coach''s 100% mix'"), 2);
    }

    void aRandomRangeTheBenchRefusesIsNotStored() {
        InterfaceTranslation english; // the messages' English wording is checked
        QVERIFY(english.install(InterfaceLanguage::English));
        // Index 7 uses a random range, which a store checks against its limits.
        m_window->DBComboBoxExMode->setCurrentIndex(7);
        m_window->UpDownIBLTo->setValue(500);
        // Leaving the Min box with 600 above the 500 maximum is allowed while editing; it is the
        // store that refuses it.
        typeInto(m_window->MaskEditIBLFrom, "600", false);
        click(1, 1);
        m_window->SaveToDatabaseClick();
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        store->EditProtocolName->setText("Downwards");
        const int before = scalar(m_db, "select count(*) from protocols");
        store->ButtonSave->click();
        QCOMPARE(scalar(m_db, "select count(*) from protocols"), before);
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains(
                     "Random interval: the minimum 600 ms is above the maximum 500 ms"),
                 qPrintable(m_messages.messages[0].text));
        // A refused store keeps the dialog open so the range can be fixed.
        QVERIFY(store->isVisible());
        store->ButtonCancel->click();
    }

    void aFailingSaveKeepsTheDialogOpenAndStoresNothing() {
        click(1, 1);
        m_window->SaveToDatabaseClick();
        TFormStoreProtocolInfo* store = m_window->storeDialog();
        store->EditProtocolName->setText("Refused");
        // The trigger fails the lights insert, which comes after the protocol row, so an unchanged
        // protocol count shows the whole store was undone.
        QCOMPARE(runSql(m_db, "create trigger refuse_lights before insert on lights "
                              "begin select raise(abort, 'disk full for the test'); end"),
                 QString());
        const int before = scalar(m_db, "select count(*) from protocols");
        store->ButtonSave->click();
        QCOMPARE(runSql(m_db, "drop trigger refuse_lights"), QString());
        QCOMPARE(scalar(m_db, "select count(*) from protocols"), before);
        QCOMPARE(m_messages.databaseErrors.size(), 1);
        QVERIFY(m_messages.databaseErrors[0].contains("disk full for the test"));
        // The dialog stays open and the design keeps its one step after a failed store.
        QVERIFY(store->isVisible());
        QCOMPARE(m_window->LabelNumberofLightsValue->text(), QStringLiteral("1"));
        store->ButtonCancel->click();
    }

    void randomDialogStartsAtOneAndTakesDigitsOnly() {
        // Starts at a count of 1 and resets to 1 each time it is shown.
        TFormRandomDialog dialog(m_window.get());
        dialog.show();
        QCOMPARE(dialog.count(), 1);
        dialog.EditRandomLEDs->clear();
        // Only the digits are kept, so "4a7x9" gives 47; the 9 is dropped as well, which the check
        // on 47 requires.
        QTest::keyClicks(dialog.EditRandomLEDs, "4a7x9");
        QCOMPARE(dialog.EditRandomLEDs->text(), QStringLiteral("47"));
        QCOMPARE(dialog.count(), 47);
        dialog.hide();
        // Shown again without creating a new dialog, yet the count is back to 1.
        dialog.show();
        QCOMPARE(dialog.count(), 1);
    }
};

// The .moc include after this line is needed because TestDesignBench is declared with Q_OBJECT in
// this .cpp file.
KEZ_TEST_MAIN(TestDesignBench)
#include "test_design_bench.moc"
