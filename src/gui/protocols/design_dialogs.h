#pragma once
// The questions the design bench asks the operator: save changes first, which protocol file,
// which colour, how many random lights. Boxes and file dialogs in the program, a script in
// tests (so no test blocks on a modal dialog).

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace kez {

class DesignDialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~DesignDialogs() = default;
    // "协议未保存！ 你想保存它吗？" with Yes, No and Cancel.
    virtual Answer askSaveChanges(QWidget* parent) = 0;
    // A protocol file to import, starting in `folder`; nothing when cancelled.
    virtual std::optional<QString> chooseProtocolFile(QWidget* parent, const QString& folder) = 0;
    // A colour for a custom swatch; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& current) = 0;
    // The number of random lights (0..99); nothing when cancelled.
    virtual std::optional<int> askRandomCount(QWidget* parent) = 0;
};

class DesignDialogBoxes : public DesignDialogs {
public:
    Answer askSaveChanges(QWidget* parent) override;
    std::optional<QString> chooseProtocolFile(QWidget* parent, const QString& folder) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& current) override;
    std::optional<int> askRandomCount(QWidget* parent) override;
};

} // namespace kez
