/*
 * Tests the client search window and the client editor against a fresh installed database, driving
 * them by clicks, keys and text as a user would. Before each test, init builds the presenter, the
 * editor and the search window, which holds the editor by reference and opens the shared
 * connection; it then adds four clients and their test rows next to the installed Administrator.
 * Results are read back through the grid's model, through the messages the RecordingPresenter
 * recorded, and through SQL and loadClient on the same connection. After each test, cleanup
 * destroys the objects in reverse dependency order and checks that no database error was recorded.
 */
#include "clients/client_store.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "data/unix_time.h"
#include "test_main.h"

#include "client_and_protocol_rows.h"
#include "installed_database.h"
#include "recording_presenter.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Connection name given to the search window's SetUpDatabase and to the editor's UseConnection;
// init fetches the opened handle back by this name.
const QString Connection = QStringLiteral("client-windows");

// The grid's column `heading`, top to bottom.
QStringList column(const QTableView* grid, const QString& heading) {
    // The header text must match exactly. If no heading matches, c stops at columnCount, every
    // index is invalid, and the list holds one empty string per row.
    const QAbstractItemModel* model = grid->model();
    int c = 0;
    while (c < model->columnCount() && model->headerData(c, Qt::Horizontal).toString() != heading)
        ++c;
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, c).data().toString();
    return values;
}

} // namespace

class TestClientWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalledDatabase> m_installed;
    // The presenter is created before the windows that report to it, so it is still alive when
    // they are destroyed and cleanup can read what they recorded.
    std::unique_ptr<RecordingPresenter> m_messages;
    std::unique_ptr<TFormUserEdit> m_editor;
    std::unique_ptr<TFormUserBench> m_search;
    // A handle on the connection the search window opened; it is not a separate connection.
    QSqlDatabase m_db;
    // Ids returned by addClient. m_boss is added last, so the next new client gets m_boss + 1.
    qint64 m_anna = 0, m_joan = 0, m_boss = 0;

    // Returns -1 when the query fails, so a failed count never equals a real count.
    int clientCount() {
        QSqlQuery query(m_db);
        return query.exec("select count(*) from clients") && query.next() ? query.value(0).toInt() : -1;
    }

    // Shows the search window as a caller would before exec().
    void showSearch(bool adminMode) {
        // Hiding first makes the next show a real new showing, so the window's per-showing
        // behaviour runs each time. That behaviour keeps the search text, resets the sort boxes
        // and clears the selection flag. The admin mode is set in between so that this showing
        // uses it.
        m_search->hide();
        m_search->SetAdminMode(adminMode);
        m_search->show();
    }

private slots:
    void init() {
        // A new database for each test, so rows added or renamed by one test never reach the next.
        m_installed = std::make_unique<InstalledDatabase>();
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        m_messages = std::make_unique<RecordingPresenter>();
        m_editor = std::make_unique<TFormUserEdit>(*m_messages);
        m_search = std::make_unique<TFormUserBench>(*m_messages, *m_editor, nullptr, Connection);
        QVERIFY(m_search->SetUpDatabase(m_installed->databaseFile()));
        m_editor->LoadObjectives();
        // The false means "do not open": SetUpDatabase has already opened this connection, and
        // this only takes a handle on it.
        m_db = QSqlDatabase::database(Connection, false);
        m_anna = addClient(m_db, "Anna", "Smith");
        m_joan = addClient(m_db, "Joan", "O'Neil");
        // A literal % in a name is what typingNarrowsTheListLiterally searches for.
        addClient(m_db, "Zed", "50% Off");
        // The fourth argument makes Hanna an administrator: admin mode lists her beside the
        // Administrator.
        m_boss = addClient(m_db, "Hanna", "Boss", 1);
        // Joan gets 3 tests, Anna 1, the rest 0. testCountSortsDescending relies on these numbers.
        QCOMPARE(addTests(m_db, m_joan, 3), QString());
        QCOMPARE(addTests(m_db, m_anna, 1), QString());
    }
    void cleanup() {
        // The handle is dropped first, then the search window, which refers to the editor, then
        // the editor, and the database last.
        m_db = QSqlDatabase();
        m_search.reset();
        m_editor.reset();
        m_installed.reset();
        // Every recorded database error fails the test, except after an earlier failure or in the
        // one test that provokes an error on purpose.
        QVERIFY(m_messages->databaseErrors.isEmpty() || QTest::currentTestFailed() ||
                QByteArray(QTest::currentTestFunction()) == "databaseErrorIsShownAndTheWindowRecovers");
    }

    void typingNarrowsTheListLiterally() {
        showSearch(false);
        // Chinese titles, because the test program runs with the Chinese interface.
        QCOMPARE(m_search->windowTitle(), QString("用户搜寻"));
        // Five rows: the four clients added in init plus the installed Administrator.
        QCOMPARE(column(m_search->DBGrid1, "UserID").size(), 5);
        const QAbstractItemModel* model = m_search->DBGrid1->model();
        QStringList headings;
        for (int c = 0; c < model->columnCount(); ++c)
            headings << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"UserID", "Last Name", "First Name", "Group/Team", "Test Count"}));
        // The columns fill the grid's width, none cut below its heading.
        const QHeaderView* header = m_search->DBGrid1->horizontalHeader();
        // QTRY_COMPARE waits, because the header takes its final width only after the pending
        // layout events are processed.
        QTRY_COMPARE(header->length(), m_search->DBGrid1->viewport()->width());
        for (int c = 0; c < model->columnCount(); ++c)
            QVERIFY(header->sectionSize(c) >= QFontMetrics(header->font()).horizontalAdvance(headings[c]));

        // Matching ignores case: "AN" finds Anna, Joan and Hanna. It does not find Administrator,
        // whose letters never run "an".
        QTest::keyClicks(m_search->EditSearch, "AN");
        QCOMPARE(column(m_search->DBGrid1, "First Name"), (QStringList{"Anna", "Joan", "Hanna"}));
        // keyClicks appends, so the text becomes "AN'". A quote is searched as a plain character
        // and matches nothing.
        QTest::keyClicks(m_search->EditSearch, "'");
        QCOMPARE(column(m_search->DBGrid1, "First Name"), QStringList{});
        m_search->EditSearch->setText("O'n");
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{"O'Neil"});
        // % and _ are matched as plain characters, not as wildcards. Taken as wildcards, "_" would
        // match every row instead of none.
        m_search->EditSearch->setText("%");
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{"50% Off"});
        m_search->EditSearch->setText("_");
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{});
    }

    void selectionFlagsAcrossShowings() {
        showSearch(false);
        m_search->EditSearch->setText("smith");
        m_search->ButtonSelectUser->click();
        QVERIFY(m_search->SelectionMade());
        QCOMPARE(m_search->SelectedName(), QString("Anna Smith"));
        QCOMPARE(m_search->SelectedId(), QString::number(m_anna));
        QCOMPARE(m_search->result(), int(QDialog::Accepted));

        // The search text typed last time is kept and applied; the sort boxes start over.
        m_search->ComboBoxExSortOrder->setCurrentIndex(1);
        showSearch(false);
        QCOMPARE(m_search->EditSearch->text(), QString("smith"));
        QCOMPARE(column(m_search->DBGrid1, "First Name"), QStringList{"Anna"});
        QCOMPARE(m_search->ComboBoxExSortOrder->currentIndex(), 0);
        QVERIFY(!m_search->SelectionMade());
        // Cancel hides the window and leaves no choice.
        m_search->ButtonCancel->click();
        QVERIFY(!m_search->SelectionMade());
        QVERIFY(!m_search->isVisible());

        showSearch(false);
        // Clear counts as a choice, with an empty name and an empty id.
        m_search->ButtonClearUser->click();
        QVERIFY(m_search->SelectionMade());
        QCOMPARE(m_search->SelectedName(), QString());
        QCOMPARE(m_search->SelectedId(), QString());
    }

    void chooseClientReturnsTheChoiceOfOneShowing_data() {
        QTest::addColumn<bool>("adminMode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("name");
        // With the rows sorted by first name, Select takes the first row. All clients: Anna <
        // Hanna < Joan < System < Zed, so Anna Smith. Administrators only: Hanna < System, so
        // Hanna Boss.
        QTest::newRow("select") << false << "ButtonSelectUser" << true << "Anna Smith";
        QTest::newRow("clear") << false << "ButtonClearUser" << true << "";
        QTest::newRow("exit") << false << "ButtonCancel" << false << "";
        QTest::newRow("administrator") << true << "ButtonSelectUser" << true << "Hanna Boss";
    }
    void chooseClientReturnsTheChoiceOfOneShowing() {
        QFETCH(bool, adminMode);
        QFETCH(QString, button);
        QFETCH(bool, chosen);
        QFETCH(QString, name);
        // An earlier selection must not leak into this showing.
        m_search->show();
        m_search->ButtonSelectUser->click();
        QVERIFY(m_search->SelectionMade());
        m_search->EditSearch->clear();
        // A zero timer fires only once chooseClient is waiting in its own showing, so the sort
        // change and the click land on that showing.
        QTimer::singleShot(0, m_search.get(), [&] {
            m_search->ComboBoxExSortBy->setCurrentText("First Name");
            m_search->findChild<QPushButton*>(button)->click();
        });
        const std::optional<ClientChoice> choice = chooseClient(*m_search, adminMode);
        QCOMPARE(choice.has_value(), chosen);
        if (choice) {
            QCOMPARE(choice->name, name);
            // Clear returns a choice whose id is empty exactly when the name is.
            QCOMPARE(choice->id.isEmpty(), name.isEmpty());
        }
    }

    void emptyListSelectsAndEditsNothing() {
        showSearch(false);
        m_search->EditSearch->setText("no such person");
        // On an empty grid, Select and Edit do nothing: no choice, the window stays open, and no
        // editor appears.
        m_search->ButtonSelectUser->click();
        m_search->ButtonEdit->click();
        QVERIFY(!m_search->SelectionMade());
        QVERIFY(m_search->isVisible());
        QVERIFY(!m_editor->isVisible());
    }

    void administratorModeListsAdministratorsOnly() {
        showSearch(true);
        m_search->EditSearch->clear();
        QCOMPARE(m_search->windowTitle(), QString("管理员搜寻"));
        QCOMPARE(m_search->ButtonSelectUser->text(), QString("选择该账户"));
        // Clearing the client is not offered when choosing an administrator.
        QVERIFY(!m_search->ButtonClearUser->isEnabled());
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), (QStringList{"Administrator", "Boss"}));
        // The search text is kept, and the admin filter applies on top of it.
        m_search->EditSearch->setText("anna"); // Anna is no administrator; Hanna is
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{"Boss"});
        // Column 1 is Last Name. The single click puts the row current; the double click then
        // chooses it.
        const QPoint cell = m_search->DBGrid1->visualRect(m_search->DBGrid1->model()->index(0, 1)).center();
        QTest::mouseClick(m_search->DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(m_search->DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(m_search->SelectionMade());
        QCOMPARE(m_search->SelectedId(), QString::number(m_boss));

        showSearch(false);
        QVERIFY(m_search->ButtonClearUser->isEnabled());
        // The same "anna" text outside admin mode finds Hanna as well as Anna.
        QCOMPARE(column(m_search->DBGrid1, "First Name"), (QStringList{"Anna", "Hanna"}));
    }

    void testCountSortsDescending() {
        showSearch(false);
        m_search->EditSearch->clear();
        m_search->ComboBoxExSortBy->setCurrentText("Test Count");
        m_search->ComboBoxExSortOrder->setCurrentText("Descending");
        // Joan 3, Anna 1, then zeros. Only the first three are compared, because the order among
        // the clients with 0 tests is not fixed.
        QCOMPARE(column(m_search->DBGrid1, "Test Count").mid(0, 3), (QStringList{"3", "1", "0"}));
        QCOMPARE(column(m_search->DBGrid1, "First Name").first(), QString("Joan"));
    }

    // A blank objective is index -1, nothing chosen. Names made only of spaces or tabs count as
    // missing.
    void newClientDefaultsAndValidation_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("objective");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first name") << ""
                                    << "Last" << 1 << "未输入名字";
        QTest::newRow("last name") << "First"
                                   << "" << 1 << "未输入姓";
        QTest::newRow("objective") << "First"
                                   << "Last" << -1 << "未选择目的";
        QTest::newRow("first name of blanks") << "   "
                                              << "Last" << 1 << "未输入名字";
        QTest::newRow("last name of blanks") << "First"
                                             << " \t" << 1 << "未输入姓";
    }
    void newClientDefaultsAndValidation() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, objective);
        QFETCH(QString, caption);
        showSearch(false);
        m_search->ButtonCreateNewUser->click();
        QVERIFY(m_editor->isVisible());
        // The editor is not modal, so the search window stays usable beside it.
        QVERIFY(m_search->isVisible()); // the editor opens beside the search window
        QVERIFY(!m_editor->isModal());
        QCOMPARE(m_editor->EditUID->text(), QString::number(m_boss + 1));
        QVERIFY(m_editor->RadioButtonMale->isChecked());
        // The default birth date; birthDateIsTypedAsDigits shows it as 1980-01-01.
        QCOMPARE(ToUnixSeconds(m_editor->DateTimePickerDOB->dateTime()), std::int64_t(315539797));
        QCOMPARE(m_editor->ComboBoxObjective->currentIndex(), -1);
        QCOMPARE(m_editor->ComboBoxObjective->placeholderText(), QString("Please Select"));
        QCOMPARE(m_editor->ComboBoxCountry->currentIndex(), -1);
        // An unselected country is stored as 0, and Zimbabwe, chosen in editingChangesTheRow, as
        // 196, which equals this count.
        QCOMPARE(m_editor->ComboBoxCountry->count(), 196);
        QVERIFY(m_editor->ButtonSaveUser->isEnabled());

        // A refused save shows exactly one message, inserts no row and leaves the editor open.
        const int before = clientCount();
        m_editor->EditFirstName->setText(first);
        m_editor->EditLastName->setText(last);
        m_editor->ComboBoxObjective->setCurrentIndex(objective);
        m_editor->ButtonSaveUser->click();
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages[0].caption, caption);
        QVERIFY(m_messages->messages[0].text.contains("添加新用户必须"));
        QCOMPARE(clientCount(), before);
        QVERIFY(m_editor->isVisible());
    }

    // A birth date is typed as digits, year first, in either interface language and on either
    // system: never a weekday or month name of the system's language, and the typed day is the
    // one stored.
    void birthDateIsTypedAsDigits_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<bool>("chineseInterface");
        QTest::newRow("English interface, English system")
            << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("Chinese interface, English system")
            << QLocale(QLocale::English, QLocale::UnitedStates) << true;
        QTest::newRow("Chinese interface, Chinese system")
            << QLocale(QLocale::Chinese, QLocale::China) << true;
    }
    void birthDateIsTypedAsDigits() {
        QFETCH(QLocale, system);
        QFETCH(bool, chineseInterface);
        // Keeps the default locale so it can be restored once the editor is built.
        const QLocale before;
        QLocale::setDefault(system);
        std::optional<InterfaceTranslation> english;
        if (!chineseInterface) {
            // Over the Chinese of the test program: the last translation installed answers first.
            english.emplace();
            QVERIFY(english->install(InterfaceLanguage::English));
        }
        // Built as the program builds it: after the language and the locale are set.
        TFormUserEdit editor(*m_messages);
        editor.UseConnection(Connection);
        editor.LoadObjectives();
        // Restored straight away, so the rest of this test and later tests run under the original
        // locale.
        QLocale::setDefault(before);
        QCOMPARE(editor.LabelBirthDate->text(),
                 chineseInterface ? QStringLiteral("生日") : QStringLiteral("Date of Birth"));
        editor.OpenClientEditor(std::nullopt);
        QDateTimeEdit* box = editor.DateTimePickerDOB;
        QCOMPARE(box->text(), QStringLiteral("1980-01-01"));

        // Entered by Tab, with the separators typed; then wholly selected, digits only.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.EditLastName->setFocus();
        // Tab from the last name must land on the date box; the typing relies on that focus.
        QTest::keyClick(editor.EditLastName, Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("1985-06-15"));
        QCOMPARE(box->date(), QDate(1985, 6, 15));
        // With the whole text selected, eight plain digits fill year, month and day in turn.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("19860716"));
        QCOMPARE(box->date(), QDate(1986, 7, 16));
        // Leaving the box reformats it with its separators.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->text(), QStringLiteral("1986-07-16"));

        editor.EditFirstName->setText(QStringLiteral("Typed"));
        editor.EditLastName->setText(QStringLiteral("Date"));
        editor.ComboBoxObjective->setCurrentIndex(0);
        // The clientSaved signal carries the new id as its first argument; the stored row is
        // loaded by that id.
        QSignalSpy saved(&editor, &TFormUserEdit::clientSaved);
        editor.ButtonSaveUser->click();
        QCOMPARE(saved.size(), 1);
        const ClientLookup stored = loadClient(m_db, saved[0][0].toLongLong());
        QVERIFY(stored.found);
        QCOMPARE(FromUnixSeconds(stored.record.dateOfBirth).date(), QDate(1986, 7, 16));
    }

    // With a bench listening, one click saves the new client and hands them over; the search
    // window beneath closes without a choice of its own, so it cannot put another one there.
    void saveAndPutOnBenchHandsTheNewClientOver() {
        // The bench button stays hidden until OfferBench(true).
        QVERIFY(!m_editor->ButtonSaveToBench->isVisibleTo(m_editor.get()));
        m_editor->OfferBench(true);
        QSignalSpy handed(m_editor.get(), &TFormUserEdit::clientForBench);
        showSearch(false);
        m_search->ButtonCreateNewUser->click();
        QVERIFY(m_editor->ButtonSaveToBench->isVisible());
        // With the required fields empty, nothing is handed over and the editor stays open for
        // correction.
        m_editor->ButtonSaveToBench->click(); // the mandatory fields are empty
        QCOMPARE(handed.size(), 0);
        QVERIFY(m_editor->isVisible());

        m_editor->EditFirstName->setText("Li");
        m_editor->EditLastName->setText("Na");
        m_editor->ComboBoxObjective->setCurrentIndex(0);
        // clientForBench carries the id and then "first last" with one space between.
        m_editor->ButtonSaveToBench->click();
        QCOMPARE(handed.size(), 1);
        const QString id = handed[0][0].toString();
        QCOMPARE(handed[0][1].toString(), QString("Li Na"));
        // The client is already stored when it is handed over.
        QVERIFY(loadClient(m_db, id.toLongLong()).found);
        QVERIFY(!m_editor->isVisible());
        QVERIFY(!m_search->isVisible());
        QVERIFY(!m_search->SelectionMade());

        // The Administrator cannot be saved, so not put on the bench from here either.
        const ClientLookup boss = loadClient(m_db, AdministratorClientId);
        m_editor->OpenClientEditor(boss.record);
        // The Administrator's record opens, but the bench button is disabled, matching the
        // disabled save.
        QVERIFY(!m_editor->ButtonSaveToBench->isEnabled());
    }

    void savingANewClientStoresItAndRefreshesTheList() {
        showSearch(false);
        m_search->EditSearch->setText("d'a");
        // The filter "d'a" is kept while the editor saves; the refreshed grid shows the new client
        // under that same filter.
        QCOMPARE(column(m_search->DBGrid1, "UserID"), QStringList{});
        m_search->ButtonCreateNewUser->click();
        m_editor->EditFirstName->setText("D'Arcy");
        m_editor->EditLastName->setText("100% Fit");
        m_editor->ComboBoxObjective->setCurrentIndex(1);
        // 6 ft 0 in = 72 in = 182.88 cm, stored as 1829 tenths. 150 lb = 68.04 kg, stored as 680
        // tenths.
        m_editor->RadioButtonImperial->click();
        m_editor->EditHeight->setValue(6);
        m_editor->EditHeightInch->setValue(0);
        m_editor->EditMass->setValue(150);
        m_editor->ButtonSaveUser->click();
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{"100% Fit"});

        const qint64 id = column(m_search->DBGrid1, "UserID").first().toLongLong();
        const ClientLookup stored = loadClient(m_db, id);
        QVERIFY(stored.found);
        QCOMPARE(stored.record.firstName, QString("D'Arcy"));
        // Gender 1 is the default male; objective index 1 is stored as objective id 2.
        QCOMPARE(stored.record.gender, 1);
        QCOMPARE(stored.record.objectiveId, 2);
        QCOMPARE(stored.record.height, 1829);
        QCOMPARE(stored.record.mass, 680);
        QCOMPARE(stored.record.country, 0);
        QCOMPARE(stored.record.dateOfBirth, std::int64_t(315539797));

        // Edit shows it again in the units last chosen; switching units recomputes.
        m_search->ButtonEdit->click();
        QVERIFY(m_editor->RadioButtonImperial->isChecked());
        QVERIFY(m_editor->EditHeightInch->isVisibleTo(m_editor.get()));
        QCOMPARE(m_editor->EditHeight->value(), 6);
        QCOMPARE(m_editor->EditHeightInch->value(), 0);
        QCOMPARE(m_editor->EditMass->value(), 150);
        m_editor->RadioButtonMetric->click();
        QCOMPARE(m_editor->LabelHeightUnit->text(), QString("cm"));
        QVERIFY(!m_editor->EditHeightInch->isVisibleTo(m_editor.get()));
        // 1829 tenths shows as 182, not 183: whole centimetres are cut down, not rounded. 680
        // tenths shows as 68.
        QCOMPARE(m_editor->EditHeight->value(), 182);
        QCOMPARE(m_editor->EditMass->value(), 68);
    }

    void editingChangesTheRow() {
        showSearch(false);
        m_search->EditSearch->setText("Smith");
        m_search->ButtonEdit->click();
        QCOMPARE(m_editor->EditUID->text(), QString::number(m_anna));
        QCOMPARE(m_editor->EditFirstName->text(), QString("Anna"));
        m_editor->RadioButtonFemale->click();
        m_editor->ComboBoxCountry->setCurrentText("Zimbabwe");
        const QDateTime birth(QDate(1999, 4, 5), QTime(1, 56, 37));
        m_editor->DateTimePickerDOB->setDateTime(birth);
        m_editor->EditLastName->setText("Smith-Jones");
        m_editor->ButtonSaveUser->click();
        QCOMPARE(column(m_search->DBGrid1, "Last Name"), QStringList{"Smith-Jones"});
        const ClientRecord stored = loadClient(m_db, m_anna).record;
        // Female is stored as 0; the full birth date and time round-trips in seconds.
        QCOMPARE(stored.gender, 0);
        QCOMPARE(stored.country, 196);
        QCOMPARE(stored.dateOfBirth, ToUnixSeconds(birth));
        // Still five rows: editing updates Anna's row and adds none.
        QCOMPARE(clientCount(), 5);
    }

    // A save changes only the measures whose boxes were edited; the others keep their stored
    // tenths, whatever the units shown.
    void untouchedMeasuresKeepTheirStoredValues() {
        // Stored values that the imperial boxes cannot show exactly: 180.0 cm and 75.0 kg.
        QCOMPARE(runSql(m_db, QStringLiteral("update clients set client_HEIGHT = 1800, client_MASS = 750 "
                                             "where client_UNID = %1")
                                  .arg(m_anna)),
                 QString());
        showSearch(false);
        m_search->EditSearch->setText("Smith");
        m_search->ButtonEdit->click();
        // Only the units switch and a phone number change, so the save must keep 1800 and 750
        // rather than converting back from the rounded imperial display.
        m_editor->RadioButtonImperial->click();
        m_editor->EditPhone1->setText("555 0100");
        m_editor->ButtonSaveUser->click();
        ClientRecord stored = loadClient(m_db, m_anna).record;
        QCOMPARE(stored.phone1, QString("555 0100"));
        QCOMPARE(stored.height, 1800);
        QCOMPARE(stored.mass, 750);

        // Only the mass typed: the height stays as stored.
        m_search->ButtonEdit->click();
        // 150 lb becomes 680 tenths, as in savingANewClientStoresItAndRefreshesTheList.
        m_editor->EditMass->setValue(150);
        m_editor->ButtonSaveUser->click();
        stored = loadClient(m_db, m_anna).record;
        QCOMPARE(stored.height, 1800);
        QCOMPARE(stored.mass, 680);

        // The height typed, in feet and inches.
        m_search->ButtonEdit->click();
        QCOMPARE(m_editor->EditHeight->value(), 5); // 1800 tenths show as 5 ft 11 in
        m_editor->EditHeight->setValue(6);
        m_editor->EditHeightInch->setValue(0);
        m_editor->ButtonSaveUser->click();
        stored = loadClient(m_db, m_anna).record;
        QCOMPARE(stored.height, 1829); // 6 ft 0 in
        QCOMPARE(stored.mass, 680);
        m_editor->RadioButtonMetric->click();
    }

    void administratorCanBeViewedButNotSaved() {
        showSearch(false);
        m_search->EditSearch->setText("Administrator");
        m_search->ButtonEdit->click();
        QCOMPARE(m_editor->EditUID->text(), QString("1"));
        QCOMPARE(m_editor->EditLastName->text(), QString("Administrator"));
        // The Administrator's objective shows at index 0, and saving is disabled for this record.
        QCOMPARE(m_editor->ComboBoxObjective->currentIndex(), 0);
        QVERIFY(!m_editor->ButtonSaveUser->isEnabled());
    }

    void editorTakesInputWhileTheSearchWindowIsModal() {
        // A stand-in for the bench that opens the search window.
        QWidget bench;
        auto* benchField = new QLineEdit(&bench);
        bench.show();
        // Its own connection name, so this window does not disturb the connection the fixture's
        // search window holds.
        TFormUserBench search(*m_messages, *m_editor, &bench, "client-windows-modal");
        QVERIFY(search.SetUpDatabase(m_installed->databaseFile()));
        QString typedInEditor, typedOnBench;
        // Runs inside exec(), while the search window is modal over the bench.
        QTimer::singleShot(0, &search, [&] {
            search.ButtonCreateNewUser->click();
            m_editor->EditFirstName->setFocus();
            for (char c : {'E', 'v', 'e'})
                QTest::keyClick(m_editor->windowHandle(), c);
            typedInEditor = m_editor->EditFirstName->text();
            benchField->setFocus();
            // The bench is the modal window's parent, so its field must stay empty.
            QTest::keyClick(bench.windowHandle(), 'x');
            typedOnBench = benchField->text();
            search.ButtonCancel->click();
        });
        search.exec();
        QCOMPARE(typedInEditor, QString("Eve"));
        QCOMPARE(typedOnBench, QString()); // the bench itself is blocked while searching
        // Points the shared editor back at the fixture's connection before this search window,
        // with its other connection name, goes out of scope.
        m_editor->close();
        m_editor->UseConnection(Connection);
    }

    void aLongListDoesNotLockOutOtherWriters() {
        // 600 inserts in one transaction; with the five existing rows the grid must show 605.
        QCOMPARE(runSql(m_db, "begin"), QString());
        for (int i = 0; i < 600; ++i)
            addClient(m_db, QString("Many%1").arg(i), "Client");
        QCOMPARE(runSql(m_db, "commit"), QString());
        showSearch(false);
        m_search->EditSearch->clear();
        QCOMPARE(m_search->DBGrid1->model()->rowCount(), 605);

        // Another connection (the bench saving a test) must be able to commit meanwhile.
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        writer.setDatabaseName(m_installed->databaseFile());
        // A 200 ms busy timeout: if the grid's read still held the file locked, begin immediate or
        // commit would fail and runSql would return an error.
        writer.setConnectOptions("QSQLITE_BUSY_TIMEOUT=200");
        QVERIFY(writer.open());
        QCOMPARE(runSql(writer, "begin immediate"), QString());
        QCOMPARE(addTests(writer, m_anna, 1), QString());
        QCOMPARE(runSql(writer, "commit"), QString());
        // The handle is released before removeDatabase, which expects no open handles on the
        // connection.
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-writer");
    }

    void databaseErrorIsShownAndTheWindowRecovers() {
        showSearch(false);
        // Renaming the tests table makes the grid's query fail with "no such table".
        QCOMPARE(runSql(m_db, "alter table tests rename to tests_away"), QString());
        m_search->EditSearch->setText("a");
        // Exactly one error per failed refresh; the grid empties and the window stays open.
        QCOMPARE(m_messages->databaseErrors.size(), 1);
        QVERIFY2(m_messages->databaseErrors[0].contains("no such table"),
                 qPrintable(m_messages->databaseErrors[0]));
        QCOMPARE(column(m_search->DBGrid1, "UserID"), QStringList{});
        QVERIFY(m_search->isVisible());
        // Once the table is back, the next change to the text refills the grid without reopening
        // the window.
        QCOMPARE(runSql(m_db, "alter table tests_away rename to tests"), QString());
        m_search->EditSearch->setText("an");
        QCOMPARE(column(m_search->DBGrid1, "First Name"), (QStringList{"Anna", "Joan", "Hanna"}));
    }
};

KEZ_TEST_MAIN(TestClientWindows)
#include "test_client_windows.moc"
