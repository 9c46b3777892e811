#include "results/export_dialogs.h"

#include "reports/export_files.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace kez {

std::optional<QString> QtExportDialogs::chooseSaveFile(QWidget* parent, const QString& title,
                                                       const QString& folder, const QString& fileName) {
    // A dialog cannot start in a folder that is not there yet (it would open in the working
    // folder); the window makes the folder again when it writes the file there.
    const FolderForDialog startFolder(folder);
    QFileDialog dialog(parent, title, folder, tr("CSV Files (*.csv)"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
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
    // Like the save dialog: the results folder is made for the chooser, and again by the
    // window when it writes the files there.
    const FolderForDialog start(startFolder);
    const QString folder =
        QFileDialog::getExistingDirectory(parent, prompt, startFolder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool QtExportDialogs::confirmOverwrite(QWidget* parent, const QString&) {
    return QMessageBox::warning(parent, tr("Warning!"), tr("The result file already exists. Overwrite it?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace kez
