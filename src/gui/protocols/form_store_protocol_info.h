#pragma once
// "Save Protocol To Database": names and describes the design of the design bench and stores
// it. Opened beside the design bench (or modal to it when the bench asks to save before going
// on); after a save it closes, and the design bench closes too.

#include "protocols/protocol_design.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kez {

class MessagePresenter;

class TFormStoreProtocolInfo : public QDialog {
    Q_OBJECT

public:
    // `design` gives the design as it is when Save is pressed; `connectionName` is the bench's
    // open database connection.
    TFormStoreProtocolInfo(MessagePresenter& messages, QString connectionName,
                           std::function<DesignedProtocol()> design, QWidget* parent);

    // The name and description of an imported file (empty: the file gives none). Each replaces
    // its box's text when the box is empty or still holds what the last import put there; what
    // the operator typed stays.
    void offerImported(const QString& name, const QString& description);

    QLabel* LabelExistingProtocols;
    QListWidget* ListBox1;
    QLabel* LabelProtocolName;
    QLineEdit* EditProtocolName;
    QLabel* LabelDescription;
    QPlainTextEdit* MemoDescription;
    QCheckBox* CheckBoxPreset; // never shown, never checked: the trainer stores no presets
    QPushButton* ButtonSave;
    QPushButton* ButtonSaveUse;
    QPushButton* ButtonCancel;

signals:
    // A protocol was stored; `select`: the operator asked to load it onto the bench.
    void protocolStored(int protocolId, bool select);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SaveClick(bool select);

    MessagePresenter& m_messages;
    QString m_connectionName;
    std::function<DesignedProtocol()> m_design;
    QString m_importedName;        // what the last import put in EditProtocolName
    QString m_importedDescription; // and in MemoDescription
};

} // namespace kez
