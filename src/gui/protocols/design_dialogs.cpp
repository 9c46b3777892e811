/*
 * Answers the design bench's questions with the standard Qt dialogs and the random count dialog.
 * Each method turns cancelling into Cancel or an empty optional, so callers test for no answer
 * instead of checking for empty or invalid values.
 */
#include "protocols/design_dialogs.h"

#include "protocols/form_random_dialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kez {

DesignDialogs::Answer DesignDialogBoxes::askSaveChanges(QWidget* parent) {
    const auto button = QMessageBox::question(
        parent, QCoreApplication::translate("kez::DesignDialogBoxes", "Protocol Not Saved!"),
        QCoreApplication::translate("kez::DesignDialogBoxes",
                                    "The protocol is not saved! Do you want to save it?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    // Any answer other than Yes or No, such as closing the box or pressing Escape, counts as
    // Cancel.
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> DesignDialogBoxes::chooseProtocolFile(QWidget* parent, const QString& folder) {
    const QString file = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("kez::DesignDialogBoxes", "Import .KZP Protocol"), folder,
        QCoreApplication::translate("kez::DesignDialogBoxes", "KEZ protocol files (*.kzp)"));
    // The file dialog returns an empty name when cancelled, which becomes nullopt.
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

std::optional<QColor> DesignDialogBoxes::chooseColour(QWidget* parent, const QColor& current) {
    const QColor colour = QColorDialog::getColor(current, parent);
    // The colour dialog returns an invalid colour when cancelled, which becomes nullopt.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<int> DesignDialogBoxes::askRandomCount(QWidget* parent) {
    // The dialog lives only for this call, and its count is read after an accepted exec().
    TFormRandomDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.count();
}

} // namespace kez
