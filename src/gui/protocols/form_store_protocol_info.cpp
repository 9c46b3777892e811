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
    setWindowTitle(QStringLiteral("Save Protocol To Database"));
    LabelExistingProtocols =
        named(new QLabel(QStringLiteral("Names of existing protocols ")), "LabelExistingProtocols");
    ListBox1 = named(new QListWidget, "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    LabelProtocolName =
        named(new QLabel(QStringLiteral("Type a name for the protocol (Mandatory)")), "LabelProtocolName");
    EditProtocolName = named(new QLineEdit, "EditProtocolName");
    LabelDescription =
        named(new QLabel(QStringLiteral("Type a description or comment for the protocol (Optional)")),
              "LabelDescription");
    MemoDescription = named(new QPlainTextEdit, "MemoDescription");
    CheckBoxPreset = named(new QCheckBox(QStringLiteral("Is Preset")), "CheckBoxPreset");
    CheckBoxPreset->hide();
    ButtonSave = named(new QPushButton(QStringLiteral("Save")), "ButtonSave");
    ButtonSaveUse = named(new QPushButton(QStringLiteral("Save And Select ")), "ButtonSaveUse");
    ButtonCancel = named(new QPushButton(QStringLiteral("Exit")), "ButtonCancel");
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

void TFormStoreProtocolInfo::offerDescription(const QString& description) {
    if (MemoDescription->toPlainText().isEmpty())
        MemoDescription->setPlainText(description);
}

void TFormStoreProtocolInfo::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormStoreProtocolInfo::FormShow() {
    setWindowTitle(QStringLiteral("保存到数据库"));
    LabelExistingProtocols->setText(QStringLiteral("现有培训计划清单"));
    LabelProtocolName->setText(QStringLiteral("培训计划名称"));
    LabelDescription->setText(QStringLiteral("培训计划描述（可选）"));
    ButtonSaveUse->setText(QStringLiteral("保存并使用"));
    ButtonSave->setText(QStringLiteral("保存"));
    ButtonCancel->setText(QStringLiteral("退出"));
    ListBox1->clear();
    QString error;
    const QStringList names =
        storedProtocolNames(QSqlDatabase::database(m_connectionName, false), m_design().panelType, &error);
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    ListBox1->addItems(names);
}

void TFormStoreProtocolInfo::SaveClick(bool select) {
    const QString name = EditProtocolName->text();
    const QString description = MemoDescription->toPlainText();
    if (name.trimmed().isEmpty()) {
        m_messages.inform(
            this, QStringLiteral("没有协议名称！"),
            description.isEmpty()
                ? QStringLiteral("无法将协议保存到没有名称的数据库。 您也可能希望输入协议的说明！")
                : QStringLiteral("没有名字就无法将协议保存到数据库！"));
        return;
    }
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
            m_messages.inform(this, QStringLiteral("保存到数据库"), outcome.error);
        return;
    }
    accept();
    emit protocolStored(*outcome.protocolId, select);
}

} // namespace kez
