/*
 * Save dialog for the bench's current design: it lists the names already stored for the design's
 * panel type, takes a mandatory name and an optional description, and stores the design through
 * storeProtocol. It uses a named connection that it looks up but never opens itself. The design
 * comes from the m_design callback both when listing and at save time, so it reflects the bench as
 * it is at that moment. offerImported fills the boxes only where the operator has not typed. A
 * successful save closes the dialog and then emits protocolStored with the new id and the select
 * flag.
 */
#include "protocols/form_store_protocol_info.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "data/unix_time.h"
#include "protocols/protocol_store.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

namespace kez {

TFormStoreProtocolInfo::TFormStoreProtocolInfo(MessagePresenter& messages, QString connectionName,
                                               std::function<DesignedProtocol()> design, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_connectionName(std::move(connectionName)),
      m_design(std::move(design)) {
    setObjectName(QStringLiteral("FormStoreProtocolInfo"));
    setWindowTitle(tr("Save Protocol To Database"));
    LabelExistingProtocols = named(new QLabel(tr("Names of existing protocols ")), "LabelExistingProtocols");
    ListBox1 = named(new QListWidget, "ListBox1");
    // NoSelection: the list only shows names already in use and is never read back.
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    LabelProtocolName =
        named(new QLabel(tr("Type a name for the protocol (Mandatory)")), "LabelProtocolName");
    EditProtocolName = named(new QLineEdit, "EditProtocolName");
    LabelDescription = named(new QLabel(tr("Type a description or comment for the protocol (Optional)")),
                             "LabelDescription");
    MemoDescription = named(new QPlainTextEdit, "MemoDescription");
    CheckBoxPreset = named(new QCheckBox(QStringLiteral("Is Preset")), "CheckBoxPreset");
    // Hidden, and SaveClick never reads it.
    CheckBoxPreset->hide();
    ButtonSave = named(new QPushButton(tr("Save")), "ButtonSave");
    ButtonSaveUse = named(new QPushButton(tr("Save And Select ")), "ButtonSaveUse");
    ButtonCancel = named(new QPushButton(tr("Exit")), "ButtonCancel");
    // Both save buttons share SaveClick; the flag only travels on to protocolStored.
    connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveClick(false); });
    connect(ButtonSaveUse, &QPushButton::clicked, this, [this] { SaveClick(true); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSaveUse);
    buttons->addWidget(ButtonSave);
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelExistingProtocols);
    layout->addWidget(ListBox1, 2);
    layout->addWidget(LabelProtocolName);
    layout->addWidget(EditProtocolName);
    layout->addWidget(LabelDescription);
    layout->addWidget(MemoDescription, 1);
    layout->addWidget(CheckBoxPreset);
    layout->addLayout(buttons);
    resize(420, 460);
}

void TFormStoreProtocolInfo::offerImported(const QString& name, const QString& description) {
    const QString shownName = EditProtocolName->text();
    // Example: after importing "Drill A", the box and m_importedName both hold "Drill A", so a
    // later import of "Drill B" replaces it; had the operator changed the box to "Mine", "Mine"
    // would stay.
    if (shownName.isEmpty() || shownName == m_importedName) {
        EditProtocolName->setText(name);
        m_importedName = name;
    }
    const QString shownDescription = MemoDescription->toPlainText();
    if (shownDescription.isEmpty() || shownDescription == m_importedDescription) {
        MemoDescription->setPlainText(description);
        m_importedDescription = description;
    }
}

void TFormStoreProtocolInfo::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as a restore from minimised; only
    // those skip the refresh, so a restore keeps the typed text and the list as they were.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormStoreProtocolInfo::FormShow() {
    // Texts are set again at each showing, so a translator installed after construction takes
    // effect.
    setWindowTitle(tr("Save Protocol To Database"));
    LabelExistingProtocols->setText(tr("Names of existing protocols "));
    LabelProtocolName->setText(tr("Type a name for the protocol (Mandatory)"));
    LabelDescription->setText(tr("Type a description or comment for the protocol (Optional)"));
    ButtonSaveUse->setText(tr("Save And Select "));
    ButtonSave->setText(tr("Save"));
    ButtonCancel->setText(tr("Exit"));
    ListBox1->clear();
    QString error;
    // Passing false takes the connection as it is and does not open it here.
    const QStringList names =
        storedProtocolNames(QSqlDatabase::database(m_connectionName, false), m_design().panelType, &error);
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    // The list is filled even after an error has been shown.
    ListBox1->addItems(names);
}

void TFormStoreProtocolInfo::SaveClick(bool select) {
    const QString name = EditProtocolName->text();
    const QString description = MemoDescription->toPlainText();
    // A name made only of spaces counts as missing, but a valid name is stored untrimmed.
    if (name.trimmed().isEmpty()) {
        m_messages.inform(this, tr("No Protocol Name!"),
                          description.isEmpty()
                              ? tr("A protocol cannot be saved to the database without a name. You may "
                                   "also want to enter a description of the protocol!")
                              : tr("A protocol cannot be saved to the database without a name!"));
        return;
    }
    // The design is taken now rather than at showing, so edits made on the bench while the dialog
    // was open are saved too.
    DesignedProtocol protocol = m_design();
    protocol.name = name;
    protocol.description = description;
    const StoreOutcome outcome = storeProtocol(QSqlDatabase::database(m_connectionName, false), protocol,
                                               ToUnixSeconds(QDateTime::currentDateTime()));
    if (!outcome.protocolId) {
        // Nothing was stored; the dialog stays open with the design intact.
        if (protocolStoreProblem(protocol).isEmpty())
            m_messages.databaseError(this, outcome.error);
        else
            m_messages.inform(this, tr("Save Protocol To Database"), outcome.error);
        return;
    }
    // accept() comes before the signal, so the dialog is already hidden when the handlers run.
    accept();
    emit protocolStored(*outcome.protocolId, select);
}

} // namespace kez
