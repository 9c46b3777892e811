#pragma once
// The testing program report window: a batch's report as aligned text in a fixed-pitch font,
// and "导出 CSV" to save the same report as a CSV file. Opened modally, by the bench at the
// end of a testing program and by the results window for a selected test's batch.

#include "programs/testing_report.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kez {

class MessagePresenter;
struct SettingsRecord;

struct TestingReportWindowDependencies {
    QString connectionName;
    const SettingsRecord& settings; // the separator and the file naming, read when used
    QString resultsFolder;          // where the save dialog starts
    MessagePresenter& messages;
    // The save dialog: the chosen path, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& fileName)>
        chooseSaveFile;
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* parent, const QString& caption, const QString& text)> confirm;
};

class TFormTestingProgram : public QDialog {
    Q_OBJECT
public:
    TFormTestingProgram(TestingReportWindowDependencies deps, QWidget* parent);

    // The entry point: the report of batch `batchId` for the client named `clientName`,
    // shown modally until the operator leaves it.
    void showReport(int batchId, const QString& clientName);
    // Fills the window from the database without showing it. False, with the operator told
    // why, when the batch cannot be read.
    bool BuildTestingReport();

    int ReportBatchId = 0;
    QString ReportClientName;
    int ReportClientId = 0;
    const TestingReport& report() const { return m_report; }

    QPlainTextEdit* MemoReport = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonExit = nullptr;

signals:
    // The report was written as CSV into `path` (the window closes then: its opener says so).
    void reportWritten(const QString& path);

public slots:
    void ButtonSaveClick();

private:
    TestingReportWindowDependencies m_deps;
    TestingReport m_report;
};

} // namespace kez
