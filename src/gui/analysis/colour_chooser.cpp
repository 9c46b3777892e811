/*
 * Runs the window's colour dialog modally from the current colour; a cancel gives no colour.
 */
#include "analysis/colour_chooser.h"

#include <QColorDialog>

namespace kez {

std::optional<QColor> DialogColourChooser::choose(QWidget*, const QColor& current) {
    m_dialog->setCurrentColor(current);
    if (m_dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return m_dialog->selectedColor();
}

} // namespace kez
