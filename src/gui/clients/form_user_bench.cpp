/*
 * Implements the client search dialog and chooseClient, which shows it. The dialog opens its own
 * named connection in SetUpDatabase and hands it to the editor. It re-runs a query model into its
 * grid whenever the search text, sort key or sort order changes, or the editor saves a client.
 * Select and Clear set the chosen name and id and then accept; Edit and Add New open the shared
 * TFormUserEdit beside the dialog. chooseClient sets the mode, reparents the dialog over the
 * asking window for one exec(), and reads the choice back. Each showing from code resets the sort
 * boxes and the selection flag, then refreshes the list.
 */
#include "clients/form_user_bench.h"

#include "clients/client_list_query.h"
#include "clients/client_store.h"
#include "clients/form_user_edit.h"
#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "common/query_grid.h"
#include "data/database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

TFormUserBench::TFormUserBench(MessagePresenter& messages, TFormUserEdit& editor, QWidget* parent,
                               const QString& connectionName)
    : QDialog(parent), m_messages(messages), m_editor(editor), m_connectionName(connectionName),
      m_model(new QSqlQueryModel(this)) {
    setObjectName(QStringLiteral("FormUserBench"));
    // Modal over the window that opened it, not over the whole program: the client editor
    // is opened beside this window and must take input while it is up.
    setWindowModality(Qt::WindowModal);
    // The controls must exist before the connections below use their pointers.
    buildControls();

    connect(EditSearch, &QLineEdit::textChanged, this, &TFormUserBench::RefreshClientList);
    // Any change of sort key or order re-runs the query; FormShow blocks these signals while it
    // resets them, so only one refresh follows.
    connect(ComboBoxExSortBy, &QComboBox::currentIndexChanged, this, &TFormUserBench::RefreshClientList);
    connect(ComboBoxExSortOrder, &QComboBox::currentIndexChanged, this, &TFormUserBench::RefreshClientList);
    connect(ButtonSelectUser, &QPushButton::clicked, this, &TFormUserBench::ButtonSelectUserClick);
    // A double-click on a row selects it just as the button does.
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormUserBench::ButtonSelectUserClick);
    connect(ButtonClearUser, &QPushButton::clicked, this, &TFormUserBench::ButtonClearUserClick);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFormUserBench::ButtonEditClick);
    connect(ButtonCreateNewUser, &QPushButton::clicked, this, &TFormUserBench::ButtonCreateNewUserClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The slot ignores the signal's arguments and reloads the list, so a new or renamed client
    // appears.
    connect(&m_editor, &TFormUserEdit::clientSaved, this, &TFormUserBench::RefreshClientList);
    // A client the editor put on the bench is the choice made: this window, if it is open
    // beneath the editor, closes without one of its own.
    connect(&m_editor, &TFormUserEdit::clientForBench, this, [this] {
        // This acts only when the dialog is visible; rejecting leaves m_selectionMade false, so
        // chooseClient returns nothing.
        if (isVisible())
            reject();
    });
}

TFormUserBench::~TFormUserBench() {
    // Let go of the query before the connection goes.
    m_model->clear();
    closeDatabase(m_connectionName);
}

void TFormUserBench::buildControls() {
    setWindowTitle(tr("User Search"));
    LabelSearch = named(new QLabel(tr("Type part of user name to narrow search")), "LabelSearch");
    EditSearch = named(new QLineEdit, "EditSearch");
    LabelSortBy = named(new QLabel(tr("Sort By")), "LabelSortBy");
    ComboBoxExSortBy = named(new QComboBox, "ComboBoxExSortBy");
    ComboBoxExSortBy->addItems(clientSortKeyTexts());
    LabelSortOrder = named(new QLabel(tr("Sort Order")), "LabelSortOrder");
    ComboBoxExSortOrder = named(new QComboBox, "ComboBoxExSortOrder");
    ComboBoxExSortOrder->addItems(clientSortOrderTexts());
    DBGrid1 = named(new QTableView, "DBGrid1");
    makeReadOnlyRowGrid(*DBGrid1, *m_model);
    ButtonSelectUser = named(new QPushButton(tr("Select User")), "ButtonSelectUser");
    ButtonClearUser = named(new QPushButton(tr("Clear")), "ButtonClearUser");
    ButtonCreateNewUser = named(new QPushButton(tr("Add New")), "ButtonCreateNewUser");
    ButtonEdit = named(new QPushButton(tr("Edit")), "ButtonEdit");
    ButtonCancel = named(new QPushButton(tr("Exit")), "ButtonCancel");
    ButtonDelete = named(new QPushButton(tr("Delete")), "ButtonDelete");
    ButtonDelete->hide();

    auto* filters = new QHBoxLayout;
    filters->addWidget(LabelSearch);
    filters->addWidget(EditSearch, 1);
    filters->addWidget(LabelSortBy);
    filters->addWidget(ComboBoxExSortBy);
    filters->addWidget(LabelSortOrder);
    filters->addWidget(ComboBoxExSortOrder);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {ButtonSelectUser, ButtonClearUser, ButtonCreateNewUser, ButtonEdit, ButtonDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

bool TFormUserBench::SetUpDatabase(const QString& databaseFile) {
    QString error;
    // The flag follows each open attempt, so a failed later call turns the search off again.
    m_searchReady = openDatabase(m_connectionName, databaseFile, &error).isOpen();
    if (!m_searchReady) {
        m_messages.databaseError(this, error);
        return false;
    }
    // The editor is given the connection name only once the connection is open.
    m_editor.UseConnection(m_connectionName);
    return true;
}

void TFormUserBench::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when the window is restored; only
    // shows started by code reset the form.
    if (!event->spontaneous())
        FormShow();
}

void TFormUserBench::FormShow() {
    if (m_adminMode) {
        setWindowTitle(tr("Administrator Search"));
        ButtonSelectUser->setText(tr("Select This Account"));
    } else {
        setWindowTitle(tr("User Search"));
        ButtonSelectUser->setText(tr("Select User"));
    }
    // Administrators get no Clear, so an empty administrator choice cannot be made.
    ButtonClearUser->setEnabled(!m_adminMode);
    {
        // With signals blocked, the two index resets do not each run the query; the one refresh at
        // the end covers both.
        const QSignalBlocker keyBlocker(ComboBoxExSortBy);
        const QSignalBlocker orderBlocker(ComboBoxExSortOrder);
        ComboBoxExSortBy->setCurrentIndex(0);
        ComboBoxExSortOrder->setCurrentIndex(0);
    }
    m_selectionMade = false;
    RefreshClientList();
}

void TFormUserBench::RefreshClientList() {
    // Until SetUpDatabase succeeds, nothing is queried and the grid stays empty.
    if (!m_searchReady)
        return;
    const ClientListRequest request{m_adminMode, EditSearch->text(),
                                    clientSortKeyAt(ComboBoxExSortBy->currentIndex()),
                                    clientSortOrderAt(ComboBoxExSortOrder->currentIndex())};
    // Passing false fetches the named connection without trying to open it.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // feedGrid returns an empty string on success; any other text is shown as a database error,
    // and the columns are still resized after it.
    const QString error = feedGrid(*DBGrid1, *m_model, db, buildClientListQuery(request, SqlDialect::of(db)));
    if (!error.isEmpty())
        m_messages.databaseError(this, error);
    // The columns take the grid's whole width: as wide as their texts, the last one the rest.
    DBGrid1->resizeColumnsToContents();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
}

int TFormUserBench::selectedRow() const {
    return currentGridRow(*DBGrid1, *m_model);
}

void TFormUserBench::ButtonSelectUserClick() {
    const int row = selectedRow();
    // With no current row nothing happens and the window stays open.
    if (row < 0)
        return;
    const QSqlRecord record = m_model->record(row);
    // The values are read by column title, so the list query must keep the titles First Name, Last
    // Name and UserID.
    m_selectedName = record.value(QStringLiteral("First Name")).toString() + QLatin1Char(' ') +
                     record.value(QStringLiteral("Last Name")).toString();
    m_selectedId = record.value(QStringLiteral("UserID")).toString();
    m_selectionMade = true;
    accept();
}

void TFormUserBench::ButtonClearUserClick() {
    m_selectedName.clear();
    m_selectedId.clear();
    // Clear counts as a choice: the caller gets an empty name and id rather than nothing.
    m_selectionMade = true;
    accept();
}

void TFormUserBench::ButtonEditClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The full record is loaded again by id, not taken from the grid row.
    const qint64 id = m_model->record(row).value(QStringLiteral("UserID")).toLongLong();
    const ClientLookup lookup = loadClient(QSqlDatabase::database(m_connectionName, false), id);
    if (!lookup.error.isEmpty()) {
        m_messages.databaseError(this, lookup.error);
        return;
    }
    // A client that is no longer found opens nothing and shows no message.
    if (lookup.found)
        m_editor.OpenClientEditor(lookup.record);
}

void TFormUserBench::ButtonCreateNewUserClick() {
    // Passing nullopt opens the editor blank, for a new client.
    m_editor.OpenClientEditor(std::nullopt);
}

namespace {

// The search window is one object kept by whoever built it, and shown over whichever window
// asks. A window-modal dialog blocks only its parent, so for one showing it becomes a child of
// the asking window, and afterwards goes back to its owner (who deletes it).
class ShownOver {
public:
    // The owner is read before any reparenting; the window flags are passed along because
    // setParent without them resets them.
    ShownOver(QDialog& dialog, QWidget* over) : m_dialog(dialog), m_owner(dialog.parentWidget()) {
        if (over && over != m_owner)
            m_dialog.setParent(over, m_dialog.windowFlags());
    }
    ~ShownOver() {
        // The parent is restored only when it was changed, so a dialog shown over its own owner is
        // left alone.
        if (m_dialog.parentWidget() != m_owner)
            m_dialog.setParent(m_owner, m_dialog.windowFlags());
    }
    ShownOver(const ShownOver&) = delete;
    ShownOver& operator=(const ShownOver&) = delete;

private:
    QDialog& m_dialog;
    QWidget* m_owner;
};

} // namespace

std::optional<ClientChoice> chooseClient(TFormUserBench& search, bool adminMode, QWidget* over) {
    // Open already (a second command reached it): turning it into the other mode would hand
    // a client to an administrator's caller, or the reverse.
    if (search.isVisible())
        return std::nullopt;
    // This lives to the end of the function, so the original parent returns once exec() has ended.
    const ShownOver shown(search, over);
    search.SetAdminMode(adminMode);
    search.exec();
    // Leaving by Exit, by closing the window or through the editor's clientForBench leaves the
    // flag false.
    if (!search.SelectionMade())
        return std::nullopt;
    return ClientChoice{search.SelectedName(), search.SelectedId()};
}

} // namespace kez
