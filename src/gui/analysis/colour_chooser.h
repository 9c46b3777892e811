#pragma once
// Choosing a colour for a swatch. The trainer asks its colour dialog; tests answer directly.

#include <QColor>
#include <optional>

class QColorDialog;
class QWidget;

namespace kez {

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // The chosen colour, or nothing when the dialog was cancelled (the swatch keeps its colour).
    virtual std::optional<QColor> choose(QWidget* parent, const QColor& current) = 0;
};

// A window's colour dialog: it starts on the swatch's colour and is modal to the window.
class DialogColourChooser : public ColourChooser {
public:
    // `dialog` belongs to the window (its named colour dialog).
    explicit DialogColourChooser(QColorDialog* dialog) : m_dialog(dialog) {}
    std::optional<QColor> choose(QWidget* parent, const QColor& current) override;

private:
    QColorDialog* m_dialog;
};

} // namespace kez
