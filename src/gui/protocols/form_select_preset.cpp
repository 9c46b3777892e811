#include "protocols/form_select_preset.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "common/query_grid.h"
#include "data/database.h"
#include "protocols/protocol_grid.h"
#include "protocols/protocol_search_query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

TFormSelectPreset::TFormSelectPreset(MessagePresenter& messages, QString databaseFile,
                                     std::function<int()> benchPanelType, QWidget* parent,
                                     const QString& connectionName)
    : QDialog(parent), m_messages(messages), m_databaseFile(std::move(databaseFile)),
      m_benchPanelType(std::move(benchPanelType)), m_connectionName(connectionName),
      m_model(new QSqlQueryModel(this)) {
    setObjectName(QStringLiteral("FormSelectPreset"));
    setModal(true);
    buildControls();
    connect(ComboBoxExMode, &QComboBox::currentIndexChanged, this, &TFormSelectPreset::RunPresetSearch);
    connect(ButtonSelect, &QPushButton::clicked, this, &TFormSelectPreset::ButtonSelectClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormSelectPreset::ButtonSelectClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSelectPreset::~TFormSelectPreset() {
    m_model->clear();
    closeDatabase(m_connectionName);
}

void TFormSelectPreset::buildControls() {
    setWindowTitle(QStringLiteral("所选预设训练计划"));
    LabelPresetMode = named(new QLabel(QStringLiteral("按训练模式筛选")), "LabelPresetMode");
    ComboBoxExMode = named(new QComboBox, "ComboBoxExMode");
    ComboBoxExMode->addItems(presetModeEntries());
    ComboBoxExMode->setMaxVisibleItems(ComboBoxExMode->count()); // every entry at once
    DBGrid1 = named(new QTableView, "DBGrid1");
    makeReadOnlyRowGrid(*DBGrid1, *m_model);
    ButtonSelect = named(new QPushButton(QStringLiteral("点击选取计划")), "ButtonSelect");
    ButtonCancel = named(new QPushButton(QStringLiteral("退出")), "ButtonCancel");

    auto* mode = new QHBoxLayout;
    mode->addWidget(LabelPresetMode);
    mode->addWidget(ComboBoxExMode);
    mode->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mode);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

void TFormSelectPreset::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormSelectPreset::FormShow() {
    m_chosen.reset();
    m_lastPresetQuery.reset();
    QString error;
    if (!openDatabase(m_connectionName, m_databaseFile, &error).isOpen())
        m_messages.databaseError(this, error);
    {
        const QSignalBlocker blocker(ComboBoxExMode);
        ComboBoxExMode->setCurrentIndex(0);
    }
    RunPresetSearch();
}

void TFormSelectPreset::RunPresetSearch() {
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return; // the failure to connect was already shown
    const BoundStatement statement =
        buildPresetSearchQuery(m_benchPanelType(), std::max(0, ComboBoxExMode->currentIndex()));
    if (statement == m_lastPresetQuery)
        return;
    m_lastPresetQuery = statement;
    const QString error = feedGrid(*DBGrid1, *m_model, db, statement);
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    fitProtocolColumns(*DBGrid1);
}

void TFormSelectPreset::ButtonSelectClick() {
    const std::optional<int> id = chosenProtocolId(*DBGrid1, *m_model);
    if (!id)
        return;
    m_chosen = id;
    emit protocolChosen(*id);
    accept();
}

} // namespace kez
