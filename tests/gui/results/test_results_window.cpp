/*
 * Tests the results search window through a single TFormResultsBench built in initTestCase over a
 * results fixture database and an engine fixture. Its file dialogs, client chooser and message
 * presenter are recording doubles whose answers each case sets beforehand. init clears the
 * recordings, resets the settings and reopens the window, so every case starts from the
 * unfiltered, date-ascending list. Cases press buttons and set combos, then check model cells,
 * written files, emitted signals and recorded messages. Cases that change the shared database
 * restore it at the end, and a few build their own window to use the English translation or Qt's
 * real file dialogs.
 */
#include "common/status_note.h"
#include "engine/run_engine.h"
#include "results/export_dialogs.h"
#include "results/export_progress.h"
#include "results/form_edit_text.h"
#include "results/form_results_bench.h"
#include "results/results_table_model.h"
#include "settings/settings_record.h"
#include "test_main.h"

#include "../../core/engine/engine_fixture.h"
#include "../../core/results/results_fixture.h"
#include "recording_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Answers the file questions as a test sets them up, and records what was asked.
class ScriptedDialogs : public ExportDialogs {
public:
    // Records the question as {"save", title, folder, fileName} plus its parent, and returns
    // saveAnswer. An empty saveAnswer acts as a cancelled dialog.
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& fileName) override {
        asked << QStringList{"save", title, folder, fileName};
        parents << parent;
        return saveAnswer;
    }
    // Records {"folder", prompt, startFolder}. An empty folderAnswer means no folder was chosen.
    std::optional<QString> chooseFolder(QWidget*, const QString& prompt,
                                        const QString& startFolder) override {
        asked << QStringList{"folder", prompt, startFolder};
        return folderAnswer;
    }
    // Records {"overwrite", path}. With the default false the existing file is kept.
    bool confirmOverwrite(QWidget*, const QString& path) override {
        asked << QStringList{"overwrite", path};
        return overwriteAnswer;
    }

    std::optional<QString> saveAnswer;
    std::optional<QString> folderAnswer;
    bool overwriteAnswer = false;
    // One entry per question in the order asked. Element 0 names the kind of question.
    QList<QStringList> asked;
    QList<QWidget*> parents;
};

// Runs `answer` on the next file dialog once it is open, as the operator would answer it.
template <typename Answer> void answerNextFileDialog(Answer answer, int triesLeft = 200) {
    // The dialog opens inside the click's own event loop, after the click has begun, so this polls
    // every 10 ms for a modal QFileDialog. With the default of 200 there are at most 201 looks,
    // about two seconds. If no dialog appears, the answer is silently dropped.
    QTimer::singleShot(10, [answer, triesLeft] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            answer(dialog);
        else if (triesLeft > 0)
            answerNextFileDialog(answer, triesLeft - 1);
    });
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // An unreadable or absent file gives "<missing>", so a missing file never compares equal to an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestResultsWindow : public QObject {
    Q_OBJECT

    ResultsFixture m_fixture;
    RecordingPresenter m_messages;
    ScriptedDialogs m_dialogs;
    SettingsRecord m_settings;
    // Engine whose bench state the Repeat case reads back after loading a test.
    std::unique_ptr<EngineFixture> m_bench;
    // Parent widget handed to every window the class builds.
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<TFormResultsBench> m_window;
    // What the chooser callback returns next. Empty acts as the chooser closed without a choice.
    std::optional<ClientChoice> m_nextChoice;
    // The adminMode flag of each chooser call, in order, so a case can tell the client search from
    // the administrator search.
    QList<bool> m_chooserModes;
    // Temporary folder receiving every export that goes through ScriptedDialogs.
    QTemporaryDir m_out;

    void open() {
        // Hidden first so that show() is a real reshowing. PrepareOpening in between restores the
        // default filters and sort.
        m_window->hide();
        m_window->PrepareOpening();
        m_window->show();
    }
    // Reads only the rows the model currently holds (rowCount), looked up by heading, so the
    // grid's visual column order does not matter.
    QStringList column(const QString& heading) const {
        QStringList values;
        for (int row = 0; row < m_window->model().rowCount(); ++row)
            values << m_window->model().cell(row, heading);
        return values;
    }
    QString id(qint64 value) const { return QString::number(value); }
    void selectRows(int top, int bottom) {
        // The current index is set before selecting, because the grid allows only contiguous
        // selection, and ClearAndSelect drops any earlier selection.
        m_window->Grid->setCurrentIndex(m_window->model().index(top, 0));
        m_window->Grid->selectionModel()->select(
            QItemSelection(m_window->model().index(top, 0), m_window->model().index(bottom, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase() {
        QCOMPARE(m_fixture.setUp("results-window-fixture"), QString());
        // The window's cases count and pick rows among Anna's and Bob's tests; the ghost keeps no
        // test, so choosing the ghost lists nothing.
        QCOMPARE(runSql(m_fixture.db, "delete from tests where test_UNID = ?", {m_fixture.ghostTest}),
                 QString());
        QVERIFY(m_out.isValid());
        m_bench = std::make_unique<EngineFixture>();
        m_owner = std::make_unique<QWidget>();
        // The chooser lambda records the requested mode and hands back m_nextChoice. Setting
        // m_nextChoice before clicking decides the outcome.
        ResultsBenchDependencies deps{m_messages,
                                      &m_dialogs,
                                      [this](bool adminMode) {
                                          m_chooserModes << adminMode;
                                          return m_nextChoice;
                                      },
                                      m_settings,
                                      m_fixture.installed->root(),
                                      &m_bench->engine()};
        m_window = std::make_unique<TFormResultsBench>(deps, m_owner.get());
    }
    void cleanupTestCase() {
        // The window goes first, then the fixture's connection is released before its database is
        // closed.
        m_window.reset();
        m_fixture.db = QSqlDatabase();
        closeDatabase("results-window-fixture");
    }
    void init() {
        m_messages.messages.clear();
        m_messages.databaseErrors.clear();
        m_dialogs.asked.clear();
        m_chooserModes.clear();
        // Settings go back to defaults before open(), so values set by a case such as the export
        // naming do not leak into the next case.
        m_settings = SettingsRecord{};
        open();
    }

    // With the English interface the window and its comment dialog hold no Chinese text.
    void speaksEnglishWithTheEnglishInterface() {
        // The English translation is installed only for this scope. This window has no chooser and
        // no engine.
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        QWidget owner;
        TFormResultsBench window({m_messages, &m_dialogs, {}, m_settings, m_fixture.installed->root()},
                                 &owner, "results-window-english");
        window.PrepareOpening();
        window.show();
        QCOMPARE(window.windowTitle(), QString("Results Search"));
        QCOMPARE(window.LabelKeyword->text(), QString("Type part of keyword"));
        // Covers CJK punctuation, the unified ideographs and the full-width forms.
        const QRegularExpression chinese("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]");
        // The comment dialog FormEditText is checked along with the window itself.
        for (const QWidget* dialog : std::initializer_list<const QWidget*>{&window, window.FormEditText}) {
            QStringList texts{dialog->windowTitle()};
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->window() == dialog) // not the standard dialogs Qt translates itself
                    texts << label->text();
            }
            for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->window() == dialog) // not the standard dialogs Qt translates itself
                    texts << button->text();
            }
            for (const QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
                if (box->window() == dialog) // not the standard dialogs Qt translates itself
                    texts << box->title();
            }
            for (const QString& text : texts)
                QVERIFY2(!text.contains(chinese), qPrintable(text));
        }
        window.close();
    }

    void opensWithNoFilterAscendingByDate() {
        // The shared window runs without the English translation, so its title stays Chinese. The
        // dates order the tests as t1, t3, t2, t5, t4.
        QCOMPARE(m_window->windowTitle(), QString("训练结果搜寻"));
        QCOMPARE(m_window->ExtraColumns(), 0);
        QCOMPARE(column("TestID"), (QStringList{id(m_fixture.t1), id(m_fixture.t3), id(m_fixture.t2),
                                                id(m_fixture.t5), id(m_fixture.t4)}));
        QCOMPARE(m_window->ComboBoxExMode->count(), 12);
        QCOMPARE(m_window->ComboBoxExProtocolSource->count(), 9);
        QCOMPARE(m_window->ComboBoxExSortBy->count(), 9);
        QVERIFY(m_window->EditKeyword->isHidden());
        QVERIFY(m_window->Grid->horizontalHeader()->sectionsMovable());
        QCOMPARE(m_window->Grid->selectionMode(), QAbstractItemView::ContiguousSelection);

        // Sorted descending and filtered, then reopened: everything starts over.
        m_window->ComboBoxExSortBy->setCurrentText("RT Ave");
        m_window->ComboBoxExSortOrder->setCurrentText("Descending");
        QCOMPARE(m_window->model().cell(0, "TestID"), id(m_fixture.t3));
        // Choosing a Look In column shows the keyword box. "eag" then keeps the two Eagles rows,
        // so the match ignores case.
        m_window->ComboBoxExLookIn->setCurrentText("Group/Team");
        m_window->EditKeyword->setText("eag");
        QCOMPARE(column("Group/Team"), (QStringList{"Eagles", "Eagles"}));
        // Reopening restores ascending order, the date sort, no extra columns, an empty keyword
        // and all 5 results.
        open();
        QCOMPARE(m_window->ComboBoxExSortOrder->currentText(), QString("Ascending"));
        QCOMPARE(m_window->ComboBoxExSortBy->currentText(), QString("DateTime/TestID"));
        QCOMPARE(m_window->ExtraColumns(), 0);
        QCOMPARE(m_window->EditKeyword->text(), QString());
        QCOMPARE(m_window->model().cell(0, "TestID"), id(m_fixture.t1));
        QCOMPARE(m_window->ResultCount(), 5);
    }

    void lookInAndParameterAddColumnsBeforeTheStandardOnes() {
        // The filter boxes keep their sizes when the keyword and parameter fields appear.
        const QList<QGroupBox*> boxes{m_window->GroupBoxRefineProtocol, m_window->GroupBoxRefineUser,
                                      m_window->GroupBoxRefineAdmin, m_window->GroupBoxNarrowByKeyword,
                                      m_window->GroupBoxNarrowByParameter, m_window->GroupBoxSortBy};
        const auto geometries = [&] {
            // Processing events lets the layouts settle before the geometries are read, so a
            // resize would be caught.
            QApplication::processEvents();
            QList<QRect> rects;
            for (const QGroupBox* box : boxes)
                rects << box->geometry();
            return rects;
        };
        const QList<QRect> before = geometries();
        m_window->ComboBoxExLookIn->setCurrentText("Country");
        m_window->ComboBoxExNarrowParameter->setCurrentText("Gender");
        QCOMPARE(geometries(), before);
        // The parameter is cleared, leaving Country as the only extra column (ExtraColumns 1).
        // Gender then adds a second one.
        m_window->ComboBoxExNarrowParameter->setCurrentIndex(0);
        m_window->ComboBoxExLookIn->setCurrentText("Country");
        QVERIFY(m_window->EditKeyword->isVisible());
        QVERIFY(m_window->LabelKeyword->isVisible());
        QCOMPARE(m_window->ExtraColumns(), 1);
        m_window->ComboBoxExNarrowParameter->setCurrentText("Gender");
        QCOMPARE(m_window->ExtraColumns(), 2);
        const QAbstractItemModel* model = m_window->Grid->model();
        // Extra columns come first, in order Look In then parameter, with the standard DateTime
        // after them.
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Country"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Gender"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("DateTime"));
        // The Gender filter "f" leaves only Anna's two tests.
        m_window->EditParameter->setText("f");
        QCOMPARE(column("Client"), (QStringList{"Anna Smith", "Anna Smith"}));
        // Another look-in entry empties the typed keyword; the first one hides it again.
        m_window->EditKeyword->setText("zz");
        QCOMPARE(m_window->ResultCount(), 0);
        // Entry 0 hides the keyword box, drops its column and its filter, so the count returns to
        // the 2 rows kept by the Gender filter.
        m_window->ComboBoxExLookIn->setCurrentIndex(0);
        QVERIFY(m_window->EditKeyword->isHidden());
        QCOMPARE(m_window->ExtraColumns(), 1);
        QCOMPARE(m_window->ResultCount(), 2);
    }

    void clientAndAdministratorSearchNarrowTheList() {
        m_nextChoice = ClientChoice{"Bob Jones", id(m_fixture.bob)};
        m_window->ButtonUserSearch->click();
        QCOMPARE(m_window->EditName->text(), QString("Bob Jones"));
        QCOMPARE(column("Client"), (QStringList{"Bob Jones", "Bob Jones", "Bob Jones"}));
        m_nextChoice = ClientChoice{"Hanna Boss", id(m_fixture.boss)};
        m_window->ButtonAdminSearch->click();
        // The client search asked the chooser with false and the administrator search with true.
        // Both filters together leave t3 only.
        QCOMPARE(m_chooserModes, (QList<bool>{false, true}));
        QCOMPARE(column("TestID"), QStringList{id(m_fixture.t3)});
        // Leaving the search without a choice changes nothing.
        m_nextChoice.reset();
        m_window->ButtonAdminSearch->click();
        // A chooser closed without a choice leaves the administrator name and the filter as they
        // were.
        QCOMPARE(m_window->EditAdmin->text(), QString("Hanna Boss"));
        m_window->ButtonAdminClear->click();
        m_window->ButtonUserClear->click();
        QCOMPARE(m_window->ResultCount(), 5);
    }

    void editAdminRefreshesAndDropsTheRowFromTheOldAdministratorsList() {
        m_nextChoice = ClientChoice{"Hanna Boss", id(m_fixture.boss)};
        m_window->ButtonAdminSearch->click();
        QCOMPARE(column("TestID"), QStringList{id(m_fixture.t3)});
        m_nextChoice = ClientChoice{"Anna Smith", id(m_fixture.anna)};
        // Editing the administrator of t3 to Anna, while the list is filtered on Hanna, refreshes
        // the list and t3 drops out.
        m_window->ButtonEditAdmin->click();
        QCOMPARE(m_window->ResultCount(), 0);
        // Puts Hanna back as t3's administrator, which is stored in test_SPARE_INT, for later
        // cases.
        QCOMPARE(runSql(m_fixture.db, "update tests set test_SPARE_INT = ? where test_UNID = ?",
                        {m_fixture.boss, m_fixture.t3}),
                 QString());
    }

    void editCommentStoresTheTextAndRefreshesTheGrid() {
        // Row of t4 in the current model order.
        const int row = int(column("TestID").indexOf(id(m_fixture.t4)));
        m_window->Grid->setCurrentIndex(m_window->model().index(row, 0));
        // Quotes, a comma, a percent sign and a newline must all come back unchanged from storage.
        const QString comment = "It's \"done\", 50%\nnext line";
        QString shownInDialog;
        // The singleShot fires inside the modal comment dialog's event loop started by the click
        // below. It records the text shown, saves the comment, and the dialog returns.
        QTimer::singleShot(0, m_window.get(), [&] {
            shownInDialog = m_window->FormEditText->MemoEditText->toPlainText();
            m_window->FormEditText->MemoEditText->setPlainText(comment);
            m_window->FormEditText->ButtonSave->click();
        });
        m_window->ButtonEditComment->click();
        // t4 starts with an empty comment.
        QCOMPARE(shownInDialog, QString());
        QCOMPARE(m_window->model().cell(row, "Comment"), comment);
        // Exit leaves the stored comment alone.
        QTimer::singleShot(0, m_window.get(), [&] {
            QCOMPARE(m_window->FormEditText->windowTitle(), QString("编辑训练评论"));
            m_window->FormEditText->MemoEditText->setPlainText("not kept");
            m_window->FormEditText->ButtonExit->click();
        });
        m_window->ButtonEditComment->click();
        QCOMPARE(m_window->model().cell(row, "Comment"), comment);
        // Empties t4's comment again for later cases.
        QCOMPARE(
            runSql(m_fixture.db, "update tests set test_COMMENT = '' where test_UNID = ?", {m_fixture.t4}),
            QString());
    }

    void aFailedUpdateShowsSQLitesTextAndChangesNothing() {
        // Every update of a test fails, as on a file locked past the busy timeout.
        QCOMPARE(runSql(m_fixture.db, "create trigger refuse before update on tests begin select "
                                      "raise(abort, 'database is locked'); end"),
                 QString());
        const int row = int(column("TestID").indexOf(id(m_fixture.t1)));
        m_window->Grid->setCurrentIndex(m_window->model().index(row, 0));
        QTimer::singleShot(0, m_window.get(), [&] {
            m_window->FormEditText->MemoEditText->setPlainText("never stored");
            m_window->FormEditText->ButtonSave->click();
        });
        m_window->ButtonEditComment->click();
        m_nextChoice = ClientChoice{"Hanna Boss", id(m_fixture.boss)};
        // Both the comment save and the administrator edit fail, giving two database errors.
        m_window->ButtonEditAdmin->click();
        // Dropped before the checks, so a failing check cannot leave later cases unable to update.
        QCOMPARE(runSql(m_fixture.db, "drop trigger refuse"), QString());
        QCOMPARE(m_messages.databaseErrors.size(), 2);
        QVERIFY2(m_messages.databaseErrors[0].contains("database is locked"),
                 qPrintable(m_messages.databaseErrors[0]));
        // Neither the grid nor the stored row changed: t1 keeps its comment and administrator id
        // 1.
        QCOMPARE(m_window->model().cell(row, "Comment"), QString("fast, clean"));
        QSqlQuery stored(m_fixture.db);
        QVERIFY(stored.exec(QString("select test_COMMENT, test_SPARE_INT from tests where test_UNID = %1")
                                .arg(m_fixture.t1)));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QString("fast, clean"));
        QCOMPARE(stored.value(1).toInt(), 1);
    }

    void exportOneResultAsksForAFileAndBeforeOverwriting() {
        m_settings.ExportFileNaming = 1;
        m_settings.CsvSemicolon = 1;
        // Reopened so the window takes up the name order and the semicolon separator just set.
        open();
        // The save path lies in a folder that does not exist yet, so the export must create it.
        const QString path = m_out.filePath("new folder/one.csv"); // the folder does not exist yet
        m_dialogs.saveAnswer = path;
        m_window->ButtonExportCSV->click();
        QCOMPARE(m_dialogs.asked.size(), 1);
        // The first naming setting puts the client name before "ClientID-". Compare the default
        // order in the several-results case.
        QCOMPARE(m_dialogs.asked[0],
                 (QStringList{"save", "将测试结果导出为 CSV", m_fixture.installed->root().testResultsFolder(),
                              "Anna Smith ClientID-" + id(m_fixture.anna) + " TestID-" + id(m_fixture.t1) +
                                  ".csv"}));
        QCOMPARE(m_dialogs.parents[0], m_window.get());
        const QByteArray written = fileBytes(path);
        QVERIFY(written.startsWith(
            "Test results exported from database using KEZ Professional v1.04\r\n\r\nAdminID; 1\r\n"));
        // The window's bottom line names the file written.
        QCOMPARE(m_window->ExportNote->note(), QString("已写入文件：" + QDir::toNativeSeparators(path)));

        // The file exists now: No keeps it, Yes replaces it.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate));
        m_window->ButtonExportCSV->click();
        QCOMPARE(m_dialogs.asked.last(), (QStringList{"overwrite", path}));
        QCOMPARE(fileBytes(path), QByteArray());
        m_dialogs.overwriteAnswer = true;
        m_window->ButtonExportCSV->click();
        QCOMPARE(fileBytes(path), written);
        m_dialogs.overwriteAnswer = false;

        // Cancelling the dialog writes nothing, and says nothing was written.
        m_dialogs.saveAnswer.reset();
        QVERIFY(QFile::remove(path));
        m_window->ExportNote->setNote(QString());
        m_window->ButtonExportCSV->click();
        QCOMPARE(m_window->ExportNote->note(), QString());
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_messages.messages.isEmpty());
    }

    void exportSeveralResultsWritesOneFilePerTestNamedAfterItsClient() {
        const QString folder = m_out.filePath("several");
        QVERIFY(QDir().mkpath(folder));
        m_dialogs.folderAnswer = folder;
        // With default naming, entryList sorts the three files by name, putting Anna's two before
        // Bob's.
        selectRows(0, 2); // t1 (Anna), t3 (Bob), t2 (Anna)
        m_window->ButtonExportCSV->click();
        QCOMPARE(m_dialogs.asked[0][0], QString("folder"));
        QCOMPARE(m_dialogs.asked[0][1], QString("选择导出所选测试结果的文件夹："));
        const QString bobFile =
            "ClientID-" + id(m_fixture.bob) + " Bob Jones TestID-" + id(m_fixture.t3) + ".csv";
        QCOMPARE(
            QDir(folder).entryList(QDir::Files),
            (QStringList{"ClientID-" + id(m_fixture.anna) + " Anna Smith TestID-" + id(m_fixture.t1) + ".csv",
                         "ClientID-" + id(m_fixture.anna) + " Anna Smith TestID-" + id(m_fixture.t2) + ".csv",
                         bobFile}));
        // Split on '\n' leaves each line's '\r', because lines end in CRLF.
        const QList<QByteArray> bobLines = fileBytes(QDir(folder).filePath(bobFile)).split('\n');
        QCOMPARE(bobLines[4], QByteArray("Client, Bob Jones\r"));
        QCOMPARE(bobLines[6], QByteArray("TestID, " + id(m_fixture.t3).toUtf8() + "\r"));
        QCOMPARE(bobLines[17], QByteArray("RT Ave, 500\r"));
        QCOMPARE(m_window->ExportNote->note(),
                 QString("已在 " + QDir::toNativeSeparators(folder) + " 中写入 3 个文件"));
    }

    // Cancel pressed after the first of three files: that file is whole, the others not written.
    void cancellingExportResultsStopsBeforeTheNextFile() {
        const QString folder = m_out.filePath("cancelled several");
        QVERIFY(QDir().mkpath(folder));
        m_dialogs.folderAnswer = folder;
        // The callback runs off the window's thread (a blocking queued call to the same thread
        // would deadlock). It presses Cancel on the progress dialog after the first file and waits
        // until the press is done.
        m_window->setExportPaging(0, [this](qint64) {
            QMetaObject::invokeMethod(
                m_window.get(),
                [this] {
                    auto* progress = m_window->findChild<QProgressDialog*>(ExportProgressName);
                    QVERIFY2(progress && progress->isVisible(), "no progress dialog shown");
                    QVERIFY(progress->labelText().contains("已写入 1 / 3 个文件"));
                    auto* cancel = progress->findChild<QPushButton*>();
                    QVERIFY2(cancel, "no Cancel button");
                    cancel->click();
                },
                Qt::BlockingQueuedConnection);
        });
        selectRows(0, 2); // t1, t3, t2
        m_window->ButtonExportCSV->click();
        // Removes the callback so later exports are not interrupted.
        m_window->setExportPaging(0);
        const QString first =
            "ClientID-" + id(m_fixture.anna) + " Anna Smith TestID-" + id(m_fixture.t1) + ".csv";
        // Hidden files are listed too, so no partial or temporary file may remain beside the
        // finished first one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{first});
        QVERIFY(fileBytes(QDir(folder).filePath(first)).endsWith("G, 4, 20, 410, 90\r\n"));
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains("导出在 3 个文件中的第 1 个之后被取消"),
                 qPrintable(m_messages.messages[0].text));
    }

    void exportTableWritesTheGridAsShown() {
        const QString path = m_out.filePath("table.csv");
        m_dialogs.saveAnswer = path;
        // No result: the heading line alone.
        m_nextChoice = ClientChoice{"Gus Ghost", id(m_fixture.ghost)};
        m_window->ButtonUserSearch->click();
        QCOMPARE(m_window->ResultCount(), 0);
        // With no rows, Export CSV asks nothing. Export Table still writes the heading line.
        m_window->ButtonExportCSV->click(); // nothing to export: no dialog
        QVERIFY(m_dialogs.asked.isEmpty());
        m_window->ButtonExportTable->click();
        // The table export offers an empty file name in the results folder.
        QCOMPARE(m_dialogs.asked[0], (QStringList{"save", "将表格导出为 CSV",
                                                  m_fixture.installed->root().testResultsFolder(), ""}));
        QCOMPARE(fileBytes(path), (standardResultHeadings().join(", ") + "\r\n").toUtf8());
        QCOMPARE(m_window->ExportNote->note(), QString("已写入文件：" + QDir::toNativeSeparators(path)));

        // Every row of the statement, also those not yet read into the grid.
        m_window->ButtonUserClear->click();
        // A page size of 2 and a grid too low for a second row keep the model at 2 read rows while
        // the export's event loop runs.
        m_window->model().setPageSize(2);
        // The export runs while the window answers; a grid too low to show its second row reads
        // no further page of its own meanwhile.
        m_window->Grid->setFixedHeight(m_window->Grid->horizontalHeader()->sizeHint().height() + 8);
        // Together with RefreshResults, this re-runs the listing under the new page size.
        m_window->model().forgetLastStatement();
        m_window->RefreshResults();
        QCoreApplication::processEvents();
        QCOMPARE(m_window->ResultCount(), 2);
        m_dialogs.overwriteAnswer = true;
        m_window->ButtonExportTable->click();
        QCOMPARE(m_dialogs.asked.last(), (QStringList{"overwrite", path}));
        // Six CRLF line ends: the heading plus all 5 rows, though the model read only 2.
        QCOMPARE(fileBytes(path).count("\r\n"), 6);
        QCOMPARE(m_window->ResultCount(), 2); // streamed to the file, not read into the grid
        // A column the operator moved is written where it is shown.
        m_window->Grid->horizontalHeader()->moveSection(1, 0); // Client before DateTime
        m_window->ButtonExportTable->click();
        QVERIFY(fileBytes(path).startsWith("Client, DateTime, ClientID, "));
        QVERIFY(fileBytes(path).contains("\r\nAnna Smith, 1970-01-01 00:16:40, "));
        // Restores the column order, the grid's height limits and the page size for later cases.
        m_window->Grid->horizontalHeader()->moveSection(0, 1);
        m_window->Grid->setMinimumHeight(0);
        m_window->Grid->setMaximumHeight(QWIDGETSIZE_MAX);
        m_window->model().setPageSize(ResultsTableModel::DefaultPageSize);
        m_dialogs.overwriteAnswer = false;
    }

    // Cancel in the progress dialog, pressed while the export is held after its first page:
    // the window answered meanwhile (it ran the press), no file is left and the operator is told.
    void cancellingTheTableExportLeavesNoFile() {
        const QString path = m_out.filePath("cancelled/table.csv");
        m_dialogs.saveAnswer = path;
        QList<qint64> pages;
        // Pages of 2 rows. The callback receives the row count written so far and cancels after
        // the first page, so pages must hold only {2}.
        m_window->setExportPaging(2, [this, &pages](qint64 written) {
            pages << written;
            // From the export's thread: the window's thread must be free to take the press.
            QMetaObject::invokeMethod(
                m_window.get(),
                [this] {
                    auto* progress = m_window->findChild<QProgressDialog*>(ExportProgressName);
                    QVERIFY2(progress && progress->isVisible(), "no progress dialog shown");
                    QVERIFY(progress->labelText().startsWith("已写入 ") &&
                            progress->labelText().endsWith(" 行"));
                    auto* cancel = progress->findChild<QPushButton*>();
                    QVERIFY2(cancel, "no Cancel button");
                    cancel->click();
                },
                Qt::BlockingQueuedConnection);
        });
        m_window->ButtonExportTable->click();
        m_window->setExportPaging(0);
        QCOMPARE(pages, (QList<qint64>{2}));
        // A cancelled table export leaves neither the target nor any hidden file in its folder.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(m_out.filePath("cancelled")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains("导出在写入 2 行后被取消"),
                 qPrintable(m_messages.messages[0].text));
        // The single message gives both the row count reached and the target path, and the
        // progress dialog is gone.
        QVERIFY(m_messages.messages[0].text.contains(path));
        QVERIFY(m_window->findChild<QProgressDialog*>(ExportProgressName) == nullptr);

        // The same export, not cancelled, crosses the same page borders and writes every row.
        m_window->setExportPaging(2);
        m_window->ButtonExportTable->click();
        m_window->setExportPaging(0);
        QCOMPARE(fileBytes(path).count("\r\n"), 6);
        QCOMPARE(m_messages.messages.size(), 1);
    }

    // The desktop's own dialogs (Qt's under the offscreen platform): every export starts in the
    // results folder, which is made when a file is saved there and not before.
    void exportDialogsStartInTheResultsFolder() {
        const RootFolder root = m_fixture.installed->root();
        const QString results = QDir(root.testResultsFolder()).absolutePath();
        // The results folder is removed first, so the cases below can see when it is made.
        QVERIFY(QDir(results).removeRecursively());
        // With no dialogs object the window uses the desktop dialogs, which answerNextFileDialog
        // drives.
        TFormResultsBench window({m_messages, nullptr, {}, m_settings, root, nullptr}, m_owner.get(),
                                 "results-window-own-dialogs");
        window.PrepareOpening();
        window.show();
        QString startedIn;
        QString offeredName;
        auto look = [&](QFileDialog* dialog) {
            startedIn = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            offeredName = name ? name->text() : "<no name box>";
        };
        const QString testName =
            "ClientID-" + id(m_fixture.anna) + " Anna Smith TestID-" + id(m_fixture.t1) + ".csv";

        // Export Result(s), cancelled: the folder is not left behind.
        answerNextFileDialog([&](QFileDialog* dialog) {
            look(dialog);
            dialog->reject();
        });
        window.ButtonExportCSV->click();
        QCOMPARE(startedIn, results);
        QCOMPARE(offeredName, testName);
        // A cancelled save does not create the results folder.
        QVERIFY(!QFileInfo::exists(results));
        // Saved under the offered name: the folder is made and holds the file.
        answerNextFileDialog([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        window.ButtonExportCSV->click();
        QVERIFY(QFileInfo(QDir(results).filePath(testName)).size() > 0);

        // Export Table starts there too, with no name filled in.
        answerNextFileDialog([&](QFileDialog* dialog) {
            look(dialog);
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText("table");
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        });
        window.ButtonExportTable->click();
        QCOMPARE(startedIn, results);
        QCOMPARE(offeredName, QString());
        QVERIFY(QFileInfo(QDir(results).filePath("table.csv")).size() > 0);

        // The folder chooser of several tests, before the results folder was made.
        QVERIFY(QDir(results).removeRecursively());
        window.Grid->setCurrentIndex(window.model().index(0, 0));
        window.Grid->selectionModel()->select(
            QItemSelection(window.model().index(0, 0), window.model().index(1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        answerNextFileDialog([&](QFileDialog* dialog) {
            look(dialog);
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        });
        window.ButtonExportCSV->click();
        QCOMPARE(startedIn, results);
        // Two rows selected take the folder chooser, which also starts in the results folder and
        // writes one file per test.
        QCOMPARE(QDir(results).entryList(QDir::Files).size(), 2);
        QVERIFY(m_messages.messages.isEmpty());
        QVERIFY(m_messages.databaseErrors.isEmpty());
        window.hide();
    }

    void aWriteErrorNamesTheFile() {
        const QString blocker = m_out.filePath("plain file");
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        // The parent is a plain file, so the path cannot be created and the write fails.
        m_dialogs.saveAnswer = blocker + "/inside.csv";
        m_window->ExportNote->setNote(QString());
        m_window->ButtonExportCSV->click();
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY2(m_messages.messages[0].text.contains("inside.csv"), qPrintable(m_messages.messages[0].text));
        // The error message names the file, and the note stays empty because nothing was written.
        QCOMPARE(m_window->ExportNote->note(), QString()); // nothing said written that was not
    }

    void rowActionsCarryTheSelectedRowsValues() {
        QSignalSpy analysis(m_window.get(), &TFormResultsBench::visualAnalysisRequested);
        QSignalSpy progress(m_window.get(), &TFormResultsBench::progressReportRequested);
        QSignalSpy program(m_window.get(), &TFormResultsBench::testingProgramReportRequested);
        // Row 1 is t3, Bob's test without a batch.
        m_window->Grid->setCurrentIndex(m_window->model().index(1, 0)); // t3: Bob, no batch
        m_window->ButtonViewData->click();
        m_window->ButtonProgress->click();
        m_window->ButtonTestingResult->click();
        QCOMPARE(analysis.size(), 1);
        QCOMPARE(analysis[0][0].toInt(), int(m_fixture.t3));
        QCOMPARE(progress[0][0].toInt(), int(m_fixture.bob));
        // The progress report carries the client id and the test it was opened from.
        QCOMPARE(progress[0][1].toInt(), int(m_fixture.t3)); // the test it is opened from
        QCOMPARE(program.size(), 0);
        QCOMPARE(m_messages.messages.size(), 1);
        // Without a batch, the testing-program report emits nothing and shows this caption
        // instead.
        QCOMPARE(m_messages.messages[0].caption, QString("没有BatchID！"));
        m_window->Grid->setCurrentIndex(m_window->model().index(0, 0)); // t1: Anna, batch 3
        m_window->ButtonTestingResult->click();
        QCOMPARE(program.size(), 1);
        // t1 carries batch 3 and Anna's name.
        QCOMPARE(program[0][0].toInt(), 3);
        QCOMPARE(program[0][1].toString(), QString("Anna Smith"));
    }

    void repeatPutsTheTestOnTheBenchAndCloses() {
        // Gives the engine fixture a protocol 105 to load for t3.
        m_bench->data.protocols["105"] = protocolOf(1, {"1,1", "1,2"});
        QSignalSpy closed(m_window.get(), &TFormResultsBench::resultsClosed);
        m_window->Grid->setCurrentIndex(m_window->model().index(1, 0)); // t3: Bob, 105 modified
        m_window->ButtonRepeat->click();
        QCOMPARE(m_messages.messages.size(), 1);
        QCOMPARE(m_messages.messages[0].caption, QString("重复测试！"));
        QCOMPARE(m_messages.messages[0].text, QString("客户端和修改后的协议已加载到测试台"));
        const BenchState state = m_bench->state();
        QCOMPARE(state.clientName, QString("Bob Jones"));
        QCOMPARE(state.protocolId, QString("105"));
        // The bench holds Bob, protocol 105 and mode index 2. The window hides and emits
        // resultsClosed once.
        QCOMPARE(state.modeIndex, 2);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(closed.size(), 1);
    }
};

KEZ_TEST_MAIN(TestResultsWindow)
#include "test_results_window.moc"
