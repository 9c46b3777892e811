/*
 * Base of the protocol and preset choosers: it owns a query model shown read-only in DBGrid1, a
 * named database connection that is opened at each showing and closed at destruction, and the
 * chosen id. Subclasses call beginShowing at the start of FormShow, then showResults with their
 * statements. Select or a double-click reads ProtoID from the current row, emits protocolChosen
 * and then accepts.
 */
#include "protocols/protocol_chooser.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "common/query_grid.h"
#include "data/database.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>

namespace kez {

namespace {
// Floor for the description column when it shrinks so the row fits.
constexpr int MinDescriptionWidth = 80;
} // namespace

ProtocolChooser::ProtocolChooser(MessagePresenter& messages, QString databaseFile,
                                 std::function<int()> benchPanelType, QString connectionName, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_databaseFile(std::move(databaseFile)),
      m_benchPanelType(std::move(benchPanelType)), m_connectionName(std::move(connectionName)),
      m_model(new QSqlQueryModel(this)) {
    setModal(true);
    DBGrid1 = named(new QTableView, "DBGrid1");
    makeReadOnlyRowGrid(*DBGrid1, *m_model);
    ButtonSelect = named(new QPushButton, "ButtonSelect");
    ButtonCancel = named(new QPushButton(tr("Exit")), "ButtonCancel");
    connect(ButtonSelect, &QPushButton::clicked, this, &ProtocolChooser::ButtonSelectClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &ProtocolChooser::ButtonSelectClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ProtocolChooser::~ProtocolChooser() {
    // The model is cleared before the connection closes, so none of its queries still uses it.
    m_model->clear();
    closeDatabase(m_connectionName);
}

void ProtocolChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events, such as a restore from minimised, skip FormShow, so filters and grid
    // stay as the operator left them.
    if (!event->spontaneous())
        FormShow();
}

void ProtocolChooser::beginShowing() {
    // Forgetting the choice first means a showing closed with Exit leaves ChosenProtocolId empty.
    m_chosen.reset();
    QString error;
    if (!openDatabase(m_connectionName, m_databaseFile, &error).isOpen())
        m_messages.databaseError(this, error);
}

void ProtocolChooser::showResults(const BoundStatement& statement) {
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return; // the failure to connect was already shown
    const QString error = feedGrid(*DBGrid1, *m_model, db, statement);
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    DBGrid1->resizeColumnsToContents();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (DBGrid1->columnWidth(column) > MaxProtocolColumnWidth)
            DBGrid1->setColumnWidth(column, MaxProtocolColumnWidth);
    }
    // Where the row is wider than the grid, the description gives way (down to a stub), so
    // the whole row, the date at its end too, is in view without scrolling.
    const int description = m_model->record().indexOf(QStringLiteral("Description"));
    if (description < 0)
        return;
    // The room is the grid width less both frame edges and a vertical scroll bar's width, counted
    // whether or not the bar shows.
    const int room =
        DBGrid1->width() - 2 * DBGrid1->frameWidth() - DBGrid1->verticalScrollBar()->sizeHint().width();
    // Example: columns totalling 900 in a room of 760 overflow by 140; a 250 description becomes
    // 110, while one of 150 stops at 80 and the row still overflows by 70.
    const int overflow = DBGrid1->horizontalHeader()->length() - room;
    if (overflow > 0)
        DBGrid1->setColumnWidth(description,
                                std::max(MinDescriptionWidth, DBGrid1->columnWidth(description) - overflow));
}

void ProtocolChooser::ButtonSelectClick() {
    // A negative row means nothing is current, so Select on an empty grid does nothing and the
    // dialog stays open.
    const int row = currentGridRow(*DBGrid1, *m_model);
    if (row < 0)
        return;
    m_chosen = m_model->record(row).value(QStringLiteral("ProtoID")).toInt();
    // Emitted before accept, so handlers run while the dialog is still open.
    emit protocolChosen(*m_chosen);
    accept();
}

} // namespace kez
