#pragma once
// "Results Search": the stored tests with their summary, narrowed by six filters and sorted by
// one of nine keys; the door to exports, repeats, comment and administrator changes and the
// analysis windows. The rows come from ResultsTableModel a page at a time.
//
// Use: Open() from the bench (modal). Tests call PrepareOpening() and show() instead.

#include "clients/form_user_bench.h"
#include "results/results_query.h"
#include "settings/root_folder.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace kez {

class ExportDialogs;
class MessagePresenter;
class ResultsTableModel;
class RunEngine;
class StatusNote;
class TFormEditText;
struct SettingsRecord;

// Opens the client search in client (false) or administrator (true) mode.
using ClientChooser = std::function<std::optional<ClientChoice>(bool adminMode)>;

struct ResultsBenchDependencies {
    MessagePresenter& messages;
    // The save dialog, folder chooser and overwrite question; null: the desktop's own.
    ExportDialogs* dialogs = nullptr;
    ClientChooser chooseClient;
    // Read at every opening: the CSV separator and the export file naming.
    const SettingsRecord& settings;
    RootFolder root;
    // Where Repeat Test puts the client and protocol; null: Repeat does nothing.
    RunEngine* engine = nullptr;
};

class TFormResultsBench : public QDialog {
    Q_OBJECT
public:
    TFormResultsBench(ResultsBenchDependencies deps, QWidget* parent = nullptr,
                      const QString& connectionName = QStringLiteral("kez_results_search"));
    ~TFormResultsBench() override;

    // The opener: takes the settings, forgets the last statement and shows the window modally.
    void Open();
    // Open() without the modal loop.
    void PrepareOpening();

    // Rebuilds the statement from the filters; runs it when it changed.
    void RefreshResults();

    // Extra columns before the standard ones (0..2); -1 until the first statement ran.
    int ExtraColumns() const;
    // Rows read so far (the grid reads further pages as the operator scrolls).
    int ResultCount() const;
    int NamingChoice() const { return m_namingChoice; }
    const ResultsFilter& Filter() const { return m_filter; }
    ResultsTableModel& model() { return *m_model; }
    // The selected row's text under `heading` (empty without a selected test).
    QString SelectedCell(const QString& heading) const;
    // Tests: Export Table reads pages of `pageSize` rows (0: the usual size) and runs
    // `betweenPages` on the export's thread after each full page (Export Result(s): after each
    // file).
    void setExportPaging(int pageSize, std::function<void(qint64 written)> betweenPages = {}) {
        m_exportPageSize = pageSize;
        m_exportBetweenPages = std::move(betweenPages);
    }

    QGroupBox* GroupBoxRefineProtocol;
    QLabel* LabelProtocolMode;
    QComboBox* ComboBoxExMode;
    QLabel* LabelProtocolSource;
    QComboBox* ComboBoxExProtocolSource;
    QGroupBox* GroupBoxRefineUser;
    QLabel* LabelUserName;
    QLineEdit* EditName;
    QLineEdit* EditUserID;
    QPushButton* ButtonUserSearch;
    QPushButton* ButtonUserClear;
    QGroupBox* GroupBoxRefineAdmin;
    QLabel* LabelAdmin;
    QLineEdit* EditAdmin;
    QLineEdit* EditAdminID;
    QPushButton* ButtonAdminSearch;
    QPushButton* ButtonAdminClear;
    QGroupBox* GroupBoxNarrowByKeyword;
    QLabel* LabelKeywordIn;
    QComboBox* ComboBoxExLookIn;
    QLabel* LabelKeyword;
    QLineEdit* EditKeyword;
    QGroupBox* GroupBoxNarrowByParameter;
    QLabel* LabelParameterIn;
    QComboBox* ComboBoxExNarrowParameter;
    QLabel* LabelParameter;
    QLineEdit* EditParameter;
    QGroupBox* GroupBoxSortBy;
    QLabel* LabelSortBy;
    QComboBox* ComboBoxExSortBy;
    QLabel* LabelSortOrder;
    QComboBox* ComboBoxExSortOrder;
    QTableView* Grid;
    QPushButton* ButtonExportCSV;
    QPushButton* ButtonExportTable;
    QPushButton* ButtonViewData;
    QPushButton* ButtonProgress;
    QPushButton* ButtonTestingResult;
    QPushButton* ButtonRepeat;
    QPushButton* ButtonEditComment;
    QPushButton* ButtonEditAdmin;
    QPushButton* ButtonCancel;
    QStatusBar* StatusResults;
    StatusNote* ExportNote;
    TFormEditText* FormEditText;

    // Names in the window's status line the file, or the folder of the files, just written.
    void showWritten(const QString& text);

signals:
    // The row actions of the analysis windows, with the selected row's values.
    void visualAnalysisRequested(int testId);
    void progressReportRequested(int clientId, int testId); // testId 0: no test chosen
    void testingProgramReportRequested(int batchId, const QString& clientName);
    // The window closed (the visual analysis window closes with it).
    void resultsClosed();

public slots:
    void ButtonExportCSVClick();
    void ButtonExportTableClick();
    void ButtonViewDataClick();
    void ButtonProgressClick();
    void ButtonTestingResultClick();
    void ButtonRepeatClick();
    void ButtonEditCommentClick();
    void ButtonEditAdminClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void connectControls();
    void FormShow();
    void ButtonUserSearchClick();
    void ButtonUserClearClick();
    void ButtonAdminSearchClick();
    void ButtonAdminClearClick();
    void ComboBoxExLookInChange();
    void ComboBoxExNarrowParameterChange();
    void applyFilterControls();
    // Runs the refresh again after a stored test changed.
    void refreshAfterChange();
    // The row with the grid's focus, or -1 when no test is selected.
    int selectedRow() const;
    // The rows of the selection, top to bottom (the focused row when nothing is selected).
    std::pair<int, int> selectedRange() const;
    QString cellOf(int row, const QString& heading) const;
    // Writes the files of the tests in rows top..bottom, each to pathOf(row).
    void exportTests(int top, int bottom, const std::function<QString(int row)>& pathOf);
    QSqlDatabase database(QString* error);

    ResultsBenchDependencies m_deps;
    std::unique_ptr<ExportDialogs> m_ownDialogs;
    ExportDialogs& m_dialogs;
    QString m_connectionName;
    ResultsTableModel* m_model;
    ResultsFilter m_filter;
    bool m_suspendRefresh = false;
    bool m_indexesChecked = false;
    int m_namingChoice = 0;
    QString m_separator = QStringLiteral(", ");
    int m_exportPageSize = 0;
    std::function<void(qint64)> m_exportBetweenPages;
};

} // namespace kez
