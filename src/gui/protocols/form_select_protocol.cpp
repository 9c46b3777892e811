#include "protocols/form_select_protocol.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "common/query_grid.h"
#include "data/database.h"
#include "protocols/protocol_grid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

namespace {

// A mode box carries its mode code as its tag.
QCheckBox* modeBox(const char* name, const char* caption, int modeCode) {
    auto* box = named(new QCheckBox(QLatin1String(caption)), name);
    box->setProperty("tag", modeCode);
    return box;
}

QGroupBox* group(const char* name, const QString& caption, std::initializer_list<QCheckBox*> boxes) {
    auto* box = named(new QGroupBox(caption), name);
    auto* layout = new QVBoxLayout(box);
    for (QCheckBox* check : boxes)
        layout->addWidget(check);
    layout->addStretch();
    return box;
}

} // namespace

TFormSelectProtocol::TFormSelectProtocol(MessagePresenter& messages, QString databaseFile,
                                         std::function<int()> benchPanelType, QWidget* parent,
                                         const QString& connectionName)
    : QDialog(parent), m_messages(messages), m_databaseFile(std::move(databaseFile)),
      m_benchPanelType(std::move(benchPanelType)), m_connectionName(connectionName),
      m_model(new QSqlQueryModel(this)) {
    setObjectName(QStringLiteral("FormSelectProtocol"));
    setModal(true);
    buildControls();

    connect(Edit1, &QLineEdit::textChanged, this, &TFormSelectProtocol::RunProtocolSearch);
    for (QCheckBox* box : modeBoxes()) {
        const int code = box->property("tag").toInt();
        connect(box, &QCheckBox::toggled, this, [this, code](bool checked) { ModeBoxClick(code, checked); });
    }
    connect(ButtonSelect, &QPushButton::clicked, this, &TFormSelectProtocol::ButtonSelectClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormSelectProtocol::ButtonSelectClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSelectProtocol::~TFormSelectProtocol() {
    m_model->clear();
    closeDatabase(m_connectionName);
}

void TFormSelectProtocol::buildControls() {
    setWindowTitle(QStringLiteral("搜寻训练计划"));
    Label1 = named(new QLabel(QStringLiteral("按字过滤")), "Label1");
    Edit1 = named(new QLineEdit, "Edit1");
    CheckBoxProactive = modeBox("CheckBoxProactive", "Proactive", 0);
    CheckBoxReactive = modeBox("CheckBoxReactive", "Reactive", 1);
    CheckBoxReactiveRandom = modeBox("CheckBoxReactiveRandom", "Reactive Random", 2);
    CheckBoxProactiveSimultaneous = modeBox("CheckBoxProactiveSimultaneous", "Proactive Simultaneous", 3);
    CheckBoxReactiveSimultaneous = modeBox("CheckBoxReactiveSimultaneous", "Reactive Simultaneous", 4);
    CheckBoxReactiveRandomSimultaneous =
        modeBox("CheckBoxReactiveRandomSimultaneous", "Reactive Random Simultaneous", 5);
    CheckBoxReactiveGNG = modeBox("CheckBoxReactiveGNG", "Reactive Go No-Go", 6);
    CheckBoxReactiveRandomGNG = modeBox("CheckBoxReactiveRandomGNG", "Reactive Random Go No-Go", 7);
    GroupBoxSimple = group("GroupBoxSimple", QStringLiteral("常规训练"),
                           {CheckBoxProactive, CheckBoxReactive, CheckBoxReactiveRandom});
    GroupBoxSimultaneous = group(
        "GroupBoxSimultaneous", QStringLiteral("双手训练"),
        {CheckBoxProactiveSimultaneous, CheckBoxReactiveSimultaneous, CheckBoxReactiveRandomSimultaneous});
    GroupBoxGNG =
        group("GroupBoxGNG", QStringLiteral("决策训练"), {CheckBoxReactiveGNG, CheckBoxReactiveRandomGNG});
    DBGrid1 = named(new QTableView, "DBGrid1");
    makeReadOnlyRowGrid(*DBGrid1, *m_model);
    ButtonSelect = named(new QPushButton(QStringLiteral("点击选取计划")), "ButtonSelect");
    ButtonCancel = named(new QPushButton(QStringLiteral("退出")), "ButtonCancel");

    auto* filter = new QHBoxLayout;
    filter->addWidget(Label1);
    filter->addWidget(Edit1, 1);
    auto* modes = new QHBoxLayout;
    modes->addWidget(GroupBoxSimple);
    modes->addWidget(GroupBoxSimultaneous);
    modes->addWidget(GroupBoxGNG);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(modes);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

QList<QCheckBox*> TFormSelectProtocol::modeBoxes() const {
    return {CheckBoxProactive,
            CheckBoxReactive,
            CheckBoxReactiveRandom,
            CheckBoxProactiveSimultaneous,
            CheckBoxReactiveSimultaneous,
            CheckBoxReactiveRandomSimultaneous,
            CheckBoxReactiveGNG,
            CheckBoxReactiveRandomGNG};
}

void TFormSelectProtocol::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormSelectProtocol::FormShow() {
    m_chosen.reset();
    QString error;
    if (!openDatabase(m_connectionName, m_databaseFile, &error).isOpen())
        m_messages.databaseError(this, error);
    // Every mode box is ticked again at each showing; the name text is kept.
    for (QCheckBox* box : modeBoxes()) {
        const QSignalBlocker blocker(box);
        box->setChecked(true);
    }
    TypeFilter.fill(true);
    RunProtocolSearch();
}

void TFormSelectProtocol::ModeBoxClick(int modeCode, bool checked) {
    TypeFilter[modeCode] = checked;
    RunProtocolSearch();
}

void TFormSelectProtocol::RunProtocolSearch() {
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return; // the failure to connect was already shown
    const ProtocolSearchRequest request{m_benchPanelType(), Edit1->text(), TypeFilter};
    const QString error = feedGrid(*DBGrid1, *m_model, db, buildProtocolSearchQuery(request));
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    fitProtocolColumns(*DBGrid1);
}

void TFormSelectProtocol::ButtonSelectClick() {
    const std::optional<int> id = chosenProtocolId(*DBGrid1, *m_model);
    if (!id)
        return;
    m_chosen = id;
    emit protocolChosen(*id);
    accept();
}

} // namespace kez
