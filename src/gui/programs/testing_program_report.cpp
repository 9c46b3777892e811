/*
 * Shows one batch's testing report in a read-only, fixed-pitch text view and exports it as CSV.
 * showReport() stores the batch and the client name and builds the report through
 * BuildTestingReport(). It opens the window modally only when that build succeeded. The build
 * reads the batch's tests from the database connection and keeps the resulting report, with text
 * lines for the view and CSV text for export. ButtonSaveClick() asks where to save, asks before
 * overwriting, writes the CSV text and emits reportWritten(). It then closes the window in every
 * case.
 */
#include "programs/testing_program_report.h"

#include "common/message_presenter.h"
#include "programs/batch_report_query.h"
#include "programs/program_dialog_frame.h"
#include "reports/csv_writer.h"
#include "settings/settings_record.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace kez {

TFormTestingProgram::TFormTestingProgram(TestingReportWindowDependencies deps, QWidget* parent)
    : QDialog(parent), m_deps(std::move(deps)) {
    setObjectName(QStringLiteral("FormTestingProgram"));
    // Window modality blocks input only to the parent window chain, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Testing Program Results"));
    setFixedSize(560, 520);
    MemoReport = placed(new QPlainTextEdit(this), "MemoReport", 8, 8, 544, 456);
    MemoReport->setReadOnly(true);
    // With no wrapping and a fixed-pitch font, the report's padded columns stay lined up; long
    // lines scroll sideways instead.
    MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(13);
    MemoReport->setFont(fixed);
    ButtonSave = placedButton(this, "ButtonSave", tr("Export as CSV"), 300, 476, 120, 32);
    ButtonExit = placedButton(this, "ButtonExit", tr("Exit"), 432, 476, 120, 32);
    connect(ButtonSave, &QPushButton::clicked, this, &TFormTestingProgram::ButtonSaveClick);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormTestingProgram::showReport(int batchId, const QString& clientName) {
    ReportBatchId = batchId;
    ReportClientName = clientName;
    setWindowTitle(tr("Testing Program Results"));
    ButtonSave->setText(tr("Export as CSV"));
    ButtonExit->setText(tr("Exit"));
    // When the batch cannot be read, the database error has already been shown and the window is
    // never opened.
    if (BuildTestingReport())
        exec();
}

bool TFormTestingProgram::BuildTestingReport() {
    QString error;
    // A failed read yields no tests, and `error` holds the text passed on to the database error
    // message.
    const auto tests = readBatchTests(m_deps.connectionName, ReportBatchId, &error);
    if (!tests) {
        m_deps.messages.databaseError(this, error);
        return false;
    }
    m_report = buildTestingReport(ReportClientName, *tests, m_deps.settings.csvSeparator());
    // The client id is taken from the built report, and ButtonSaveClick() uses it to name the
    // export file.
    ReportClientId = m_report.clientId;
    MemoReport->setPlainText(m_report.textLines.join(QLatin1Char('\n')));
    return true;
}

void TFormTestingProgram::ButtonSaveClick() {
    // The suggested name depends on the naming setting, read at click time, so a change in
    // settings affects the next export.
    const QString fileName = testingReportFileName(m_deps.settings.ExportFileNaming, ReportClientId,
                                                   ReportClientName, ReportBatchId);
    // The results folder is created if it is missing, so the save dialog has an existing folder to
    // start in.
    QDir().mkpath(m_deps.resultsFolder);
    const QString path = m_deps.chooseSaveFile(this, tr("Export Training Results as CSV"),
                                               m_deps.resultsFolder, fileName + QStringLiteral(".csv"));
    if (!path.isEmpty()) {
        // The overwrite question is asked only when the chosen file already exists; a new path is
        // written without asking.
        const bool write =
            !QFileInfo::exists(path) ||
            m_deps.confirm(this, tr("Warning!"), tr("The results file already exists! Overwrite it?"));
        QString error;
        // Written as UTF-8 like every other export of the trainer (the CSV writer's rule).
        if (write && !writeFileWhole(path, m_report.csvText.toUtf8(), &error))
            m_deps.messages.inform(this, tr("Error"), error);
        else if (write)
            emit reportWritten(path);
    }
    // The window closes whether the file was written, the write failed or the save dialog was
    // cancelled.
    reject();
}

} // namespace kez
