#include "results/export_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace kez {

std::optional<QString> QtExportDialogs::chooseSaveFile(QWidget* parent, const QString& title,
                                                       const QString& folder, const QString& fileName) {
    QFileDialog dialog(parent, title, QDir(folder).filePath(fileName), QStringLiteral("CSV Files  (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setWindowModality(Qt::WindowModal);
    // The window asks its own overwrite question, with its own wording.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtExportDialogs::chooseFolder(QWidget* parent, const QString& prompt,
                                                     const QString& startFolder) {
    // The desktop when the results folder was never made.
    const QString start = QDir(startFolder).exists()
                              ? startFolder
                              : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder =
        QFileDialog::getExistingDirectory(parent, prompt, start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool QtExportDialogs::confirmOverwrite(QWidget* parent, const QString&) {
    return QMessageBox::warning(parent, OverwriteQuestionCaption, OverwriteQuestionText,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace kez
