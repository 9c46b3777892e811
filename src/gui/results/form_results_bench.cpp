/*
 * Builds and drives the results search window. The constructor lays out six filter boxes, the
 * table and the action buttons, then connects each filter control so that a change copies every
 * control into m_filter and calls RefreshResults. RefreshResults opens the named database
 * connection, tuning it and ensuring the indexes on the first successful open only. It then asks
 * the model to refresh and focuses the first row. m_suspendRefresh holds refreshes off from
 * PrepareOpening until FormShow has reset every control, so resetting six combos and six fields
 * does not run one query per change.
 */
#include "results/form_results_bench.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "common/status_note.h"
#include "data/database.h"
#include "results/export_dialogs.h"
#include "results/form_edit_text.h"
#include "results/results_indexes.h"
#include "results/results_table_model.h"
#include "settings/settings_record.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

namespace {

// Makes a named combo box under parent, already filled, so it starts on the first of entries;
// FormShow puts it back to index 0 at each opening.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& entries) {
    auto* box = named(new QComboBox(parent), name);
    box->addItems(entries);
    return box;
}

// Read-only because the client search fills these fields; the operator cannot type into them.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// When the dependencies carry no dialogs, the window makes and owns QtExportDialogs, and m_dialogs
// refers to whichever one exists. This depends on m_ownDialogs being declared before m_dialogs,
// since m_dialogs is bound to *m_ownDialogs during initialization. The model is a child of this
// window and reads through the same connection name.
TFormResultsBench::TFormResultsBench(ResultsBenchDependencies deps, QWidget* parent,
                                     const QString& connectionName)
    : QDialog(parent), m_deps(std::move(deps)),
      m_ownDialogs(m_deps.dialogs ? nullptr : std::make_unique<QtExportDialogs>()),
      m_dialogs(m_deps.dialogs ? *m_deps.dialogs : *m_ownDialogs), m_connectionName(connectionName),
      m_model(new ResultsTableModel(connectionName, this)) {
    setObjectName(QStringLiteral("FormResultsBench"));
    setWindowTitle(tr("Results Search"));
    buildControls();
    connectControls();
    // Made once and reused for every comment edit; WindowModal blocks only this window while it is
    // open.
    FormEditText = new TFormEditText(this);
    FormEditText->setWindowModality(Qt::WindowModal);
    resize(1000, 640);
}

// The grid is detached first so the view holds no pointer to the model being deleted. The model is
// deleted before the connection it reads through is closed.
TFormResultsBench::~TFormResultsBench() {
    Grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    closeDatabase(m_connectionName);
}

void TFormResultsBench::buildControls() {
    GroupBoxRefineProtocol = named(new QGroupBox(tr("Narrow By Protocol"), this), "GroupBoxRefineProtocol");
    LabelProtocolMode = named(new QLabel(tr("Test Mode"), GroupBoxRefineProtocol), "LabelProtocolMode");
    ComboBoxExMode = comboBox(GroupBoxRefineProtocol, "ComboBoxExMode", resultsModeEntries());
    LabelProtocolSource =
        named(new QLabel(tr("Protocol Source"), GroupBoxRefineProtocol), "LabelProtocolSource");
    ComboBoxExProtocolSource =
        comboBox(GroupBoxRefineProtocol, "ComboBoxExProtocolSource", resultsSourceEntries());
    auto* protocolLayout = new QGridLayout(GroupBoxRefineProtocol);
    protocolLayout->addWidget(LabelProtocolMode, 0, 0);
    protocolLayout->addWidget(ComboBoxExMode, 0, 1);
    protocolLayout->addWidget(LabelProtocolSource, 1, 0);
    protocolLayout->addWidget(ComboBoxExProtocolSource, 1, 1);

    GroupBoxRefineUser = named(new QGroupBox(tr("Narrow By Client"), this), "GroupBoxRefineUser");
    LabelUserName = named(new QLabel(tr("Client"), GroupBoxRefineUser), "LabelUserName");
    EditName = readOnlyEdit(GroupBoxRefineUser, "EditName");
    // The hidden id field holds the chosen client's id; applyFilterControls copies this id into
    // the filter, not the name shown beside it.
    EditUserID = readOnlyEdit(GroupBoxRefineUser, "EditUserID");
    EditUserID->hide();
    ButtonUserSearch = named(new QPushButton(tr("Search"), GroupBoxRefineUser), "ButtonUserSearch");
    ButtonUserClear = named(new QPushButton(tr("Clear"), GroupBoxRefineUser), "ButtonUserClear");
    auto* userLayout = new QGridLayout(GroupBoxRefineUser);
    userLayout->addWidget(LabelUserName, 0, 0);
    // The name spans two columns so that Search and Clear sit under it.
    userLayout->addWidget(EditName, 0, 1, 1, 2);
    userLayout->addWidget(ButtonUserSearch, 1, 1);
    userLayout->addWidget(ButtonUserClear, 1, 2);

    GroupBoxRefineAdmin = named(new QGroupBox(tr("Narrow By Administrator"), this), "GroupBoxRefineAdmin");
    LabelAdmin = named(new QLabel(tr("Administrator"), GroupBoxRefineAdmin), "LabelAdmin");
    EditAdmin = readOnlyEdit(GroupBoxRefineAdmin, "EditAdmin");
    // Same pattern as the client box: the visible name for the operator, the hidden id for the
    // filter.
    EditAdminID = readOnlyEdit(GroupBoxRefineAdmin, "EditAdminID");
    EditAdminID->hide();
    ButtonAdminSearch = named(new QPushButton(tr("Search"), GroupBoxRefineAdmin), "ButtonAdminSearch");
    ButtonAdminClear = named(new QPushButton(tr("Clear"), GroupBoxRefineAdmin), "ButtonAdminClear");
    auto* adminLayout = new QGridLayout(GroupBoxRefineAdmin);
    adminLayout->addWidget(LabelAdmin, 0, 0);
    adminLayout->addWidget(EditAdmin, 0, 1, 1, 2);
    adminLayout->addWidget(ButtonAdminSearch, 1, 1);
    adminLayout->addWidget(ButtonAdminClear, 1, 2);

    GroupBoxNarrowByKeyword = named(new QGroupBox(tr("Narrow By Keyword"), this), "GroupBoxNarrowByKeyword");
    LabelKeywordIn = named(new QLabel(tr("Look for keyword in:"), GroupBoxNarrowByKeyword), "LabelKeywordIn");
    ComboBoxExLookIn = comboBox(GroupBoxNarrowByKeyword, "ComboBoxExLookIn", resultsLookInEntries());
    LabelKeyword = named(new QLabel(tr("Type part of keyword"), GroupBoxNarrowByKeyword), "LabelKeyword");
    EditKeyword = named(new QLineEdit(GroupBoxNarrowByKeyword), "EditKeyword");
    auto* keywordLayout = new QGridLayout(GroupBoxNarrowByKeyword);
    keywordLayout->addWidget(LabelKeywordIn, 0, 0);
    keywordLayout->addWidget(ComboBoxExLookIn, 0, 1);
    keywordLayout->addWidget(LabelKeyword, 1, 0);
    keywordLayout->addWidget(EditKeyword, 1, 1);

    GroupBoxNarrowByParameter =
        named(new QGroupBox(tr("Narrow By Parameter"), this), "GroupBoxNarrowByParameter");
    LabelParameterIn =
        named(new QLabel(tr("Look for parameter in:"), GroupBoxNarrowByParameter), "LabelParameterIn");
    ComboBoxExNarrowParameter =
        comboBox(GroupBoxNarrowByParameter, "ComboBoxExNarrowParameter", resultsParameterEntries());
    LabelParameter =
        named(new QLabel(tr("Type part of parameter"), GroupBoxNarrowByParameter), "LabelParameter");
    EditParameter = named(new QLineEdit(GroupBoxNarrowByParameter), "EditParameter");
    auto* parameterLayout = new QGridLayout(GroupBoxNarrowByParameter);
    parameterLayout->addWidget(LabelParameterIn, 0, 0);
    parameterLayout->addWidget(ComboBoxExNarrowParameter, 0, 1);
    parameterLayout->addWidget(LabelParameter, 1, 0);
    parameterLayout->addWidget(EditParameter, 1, 1);

    GroupBoxSortBy = named(new QGroupBox(tr("Results Sorting"), this), "GroupBoxSortBy");
    LabelSortBy = named(new QLabel(tr("Sort By"), GroupBoxSortBy), "LabelSortBy");
    ComboBoxExSortBy = comboBox(GroupBoxSortBy, "ComboBoxExSortBy", resultsSortEntries());
    LabelSortOrder = named(new QLabel(tr("Sort Order"), GroupBoxSortBy), "LabelSortOrder");
    ComboBoxExSortOrder = comboBox(GroupBoxSortBy, "ComboBoxExSortOrder", resultsSortOrderEntries());
    auto* sortLayout = new QGridLayout(GroupBoxSortBy);
    sortLayout->addWidget(LabelSortBy, 0, 0);
    sortLayout->addWidget(ComboBoxExSortBy, 0, 1);
    sortLayout->addWidget(LabelSortOrder, 1, 0);
    sortLayout->addWidget(ComboBoxExSortOrder, 1, 1);

    // Rows are read-only and selected whole. ContiguousSelection means the top and bottom rows
    // that selectedRange finds have every row between them selected too.
    Grid = named(new QTableView(this), "Grid");
    Grid->setModel(m_model);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setWordWrap(false);
    // Columns can be dragged; Export Table reads their on-screen order back from this header.
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Column widths follow the first screen of rows, not every row read.
    Grid->horizontalHeader()->setResizeContentsPrecision(50);
    Grid->verticalHeader()->hide();

    ButtonExportCSV = named(new QPushButton(tr("Export Result(s)"), this), "ButtonExportCSV");
    ButtonExportTable = named(new QPushButton(tr("Export Table"), this), "ButtonExportTable");
    ButtonViewData = named(new QPushButton(tr("View Analysis"), this), "ButtonViewData");
    ButtonProgress = named(new QPushButton(tr("Progress Report"), this), "ButtonProgress");
    ButtonTestingResult = named(new QPushButton(tr("Testing Results"), this), "ButtonTestingResult");
    ButtonRepeat = named(new QPushButton(tr("Repeat Test"), this), "ButtonRepeat");
    ButtonEditComment = named(new QPushButton(tr("Edit Comment"), this), "ButtonEditComment");
    ButtonEditAdmin = named(new QPushButton(tr("Edit Admin"), this), "ButtonEditAdmin");
    ButtonCancel = named(new QPushButton(tr("Exit"), this), "ButtonCancel");

    // The keyword and parameter fields come and go with their look-in choice; their room stays,
    // so the filter boxes keep their sizes and the table does not jump.
    for (QWidget* field : std::initializer_list<QWidget*>{LabelKeyword, EditKeyword, LabelParameter, EditParameter}) {
        // sizePolicy() returns a copy, so it is changed and written back.
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
    }
    // Two rows of three filter boxes: protocol, client and administrator above, then keyword,
    // parameter and sorting.
    auto* filters = new QGridLayout;
    filters->addWidget(GroupBoxRefineProtocol, 0, 0);
    filters->addWidget(GroupBoxRefineUser, 0, 1);
    filters->addWidget(GroupBoxRefineAdmin, 0, 2);
    filters->addWidget(GroupBoxNarrowByKeyword, 1, 0);
    filters->addWidget(GroupBoxNarrowByParameter, 1, 1);
    filters->addWidget(GroupBoxSortBy, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ButtonExportCSV, ButtonExportTable, ButtonViewData, ButtonProgress,
                                ButtonTestingResult, ButtonRepeat, ButtonEditComment, ButtonEditAdmin})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    // Stretch 1 gives the table all the spare height.
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    // What the last export wrote, named where the coach looks after it.
    StatusResults = named(new QStatusBar, "StatusResults");
    StatusResults->setSizeGripEnabled(false);
    // The note takes stretch 1 so that it fills the status bar.
    ExportNote = named(new StatusNote, "ExportNote");
    StatusResults->addWidget(ExportNote, 1);
    layout->addWidget(StatusResults);
}

// Four combos and both text fields feed applyFilterControls directly. The two look-in combos go
// through their own handlers first, which empty the matching text field and show or hide it.
void TFormResultsBench::connectControls() {
    auto refreshOn = [this](QComboBox* box) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { applyFilterControls(); });
    };
    for (QComboBox* box : {ComboBoxExMode, ComboBoxExProtocolSource, ComboBoxExSortBy, ComboBoxExSortOrder})
        refreshOn(box);
    connect(ComboBoxExLookIn, &QComboBox::currentIndexChanged, this, [this] { ComboBoxExLookInChange(); });
    connect(ComboBoxExNarrowParameter, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxExNarrowParameterChange(); });
    connect(EditKeyword, &QLineEdit::textChanged, this, [this] { applyFilterControls(); });
    connect(EditParameter, &QLineEdit::textChanged, this, [this] { applyFilterControls(); });
    connect(ButtonUserSearch, &QPushButton::clicked, this, [this] { ButtonUserSearchClick(); });
    connect(ButtonUserClear, &QPushButton::clicked, this, [this] { ButtonUserClearClick(); });
    connect(ButtonAdminSearch, &QPushButton::clicked, this, [this] { ButtonAdminSearchClick(); });
    connect(ButtonAdminClear, &QPushButton::clicked, this, [this] { ButtonAdminClearClick(); });

    connect(ButtonExportCSV, &QPushButton::clicked, this, &TFormResultsBench::ButtonExportCSVClick);
    connect(ButtonExportTable, &QPushButton::clicked, this, &TFormResultsBench::ButtonExportTableClick);
    connect(ButtonViewData, &QPushButton::clicked, this, &TFormResultsBench::ButtonViewDataClick);
    // A double-click on a row does the same as View Analysis.
    connect(Grid, &QTableView::doubleClicked, this, &TFormResultsBench::ButtonViewDataClick);
    connect(ButtonProgress, &QPushButton::clicked, this, &TFormResultsBench::ButtonProgressClick);
    connect(ButtonTestingResult, &QPushButton::clicked, this, &TFormResultsBench::ButtonTestingResultClick);
    connect(ButtonRepeat, &QPushButton::clicked, this, &TFormResultsBench::ButtonRepeatClick);
    connect(ButtonEditComment, &QPushButton::clicked, this, &TFormResultsBench::ButtonEditCommentClick);
    connect(ButtonEditAdmin, &QPushButton::clicked, this, &TFormResultsBench::ButtonEditAdminClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Errors the model reports through fetchFailed, outside a refresh call, are shown with the
    // same database message as a failed refresh.
    connect(m_model, &ResultsTableModel::fetchFailed, this,
            [this](const QString& text) { m_deps.messages.databaseError(this, text); });
}

// The settings are read at each opening: an ExportFileNaming of 1 keeps naming 1, any other value
// gives 0. Forgetting the last statement makes the first refresh run even when the filter equals
// the one from the previous opening. Refreshes stay suspended until FormShow.
void TFormResultsBench::PrepareOpening() {
    m_namingChoice = m_deps.settings.ExportFileNaming == 1 ? 1 : 0;
    m_separator = m_deps.settings.csvSeparator();
    m_model->forgetLastStatement();
    m_suspendRefresh = true;
}

void TFormResultsBench::Open() {
    PrepareOpening();
    // exec() shows the window, so showEvent and FormShow run inside this call before the modal
    // loop waits.
    exec();
}

void TFormResultsBench::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; only a show made by the program resets the filters.
    if (!event->spontaneous())
        FormShow();
}

void TFormResultsBench::FormShow() {
    // Every opening starts with no filter, ascending by creation time.
    m_suspendRefresh = true;
    // Resetting the combos fires currentIndexChanged, and so applyFilterControls and
    // RefreshResults, which return at once while refreshes are suspended. m_filter itself is set
    // to its default, not read back from the controls.
    m_filter = ResultsFilter{};
    for (QComboBox* box : {ComboBoxExSortBy, ComboBoxExSortOrder, ComboBoxExMode, ComboBoxExProtocolSource,
                           ComboBoxExLookIn, ComboBoxExNarrowParameter})
        box->setCurrentIndex(0);
    for (QLineEdit* edit : {EditName, EditUserID, EditAdmin, EditAdminID, EditKeyword, EditParameter})
        edit->clear();
    EditKeyword->hide();
    LabelKeyword->hide();
    EditParameter->hide();
    LabelParameter->hide();
    // One refresh, with the default filter, once every control is reset.
    m_suspendRefresh = false;
    RefreshResults();
}

// Copies every control, not just the one that changed, so m_filter always matches the whole
// window. Sort order index 1 means descending and any other index ascending. Client and
// administrator come from the hidden id fields, which are empty after Clear.
void TFormResultsBench::applyFilterControls() {
    m_filter.modeEntry = ComboBoxExMode->currentIndex();
    m_filter.sourceEntry = ComboBoxExProtocolSource->currentIndex();
    m_filter.clientId = EditUserID->text();
    m_filter.adminId = EditAdminID->text();
    m_filter.lookInEntry = ComboBoxExLookIn->currentIndex();
    m_filter.keyword = EditKeyword->text();
    m_filter.parameterEntry = ComboBoxExNarrowParameter->currentIndex();
    m_filter.parameterText = EditParameter->text();
    m_filter.sortEntry = ComboBoxExSortBy->currentIndex();
    m_filter.descending = ComboBoxExSortOrder->currentIndex() == 1;
    RefreshResults();
}

void TFormResultsBench::ComboBoxExLookInChange() {
    // Index 0 hides the keyword field; any later entry shows it.
    const bool shown = ComboBoxExLookIn->currentIndex() > 0;
    {
        // Emptying the text is part of this one change, not a refresh of its own.
        const QSignalBlocker blocker(EditKeyword);
        EditKeyword->clear();
    }
    EditKeyword->setVisible(shown);
    LabelKeyword->setVisible(shown);
    applyFilterControls();
}

void TFormResultsBench::ComboBoxExNarrowParameterChange() {
    // Works the same way as the keyword look-in: index 0 hides the parameter field, and it is
    // cleared without its own refresh.
    const bool shown = ComboBoxExNarrowParameter->currentIndex() > 0;
    {
        const QSignalBlocker blocker(EditParameter);
        EditParameter->clear();
    }
    EditParameter->setVisible(shown);
    LabelParameter->setVisible(shown);
    applyFilterControls();
}

// With no chooser, or when the search is cancelled, the fields and filter stay as they were and no
// refresh runs; false opens the search in client mode.
void TFormResultsBench::ButtonUserSearchClick() {
    if (!m_deps.chooseClient)
        return;
    const std::optional<ClientChoice> choice = m_deps.chooseClient(false);
    if (!choice)
        return;
    EditName->setText(choice->name);
    EditUserID->setText(choice->id);
    applyFilterControls();
}

// Empties both the name and the hidden id, then refreshes with the empty id in the filter.
void TFormResultsBench::ButtonUserClearClick() {
    EditName->clear();
    EditUserID->clear();
    applyFilterControls();
}

// Same as the client search, but true opens it in administrator mode and the result fills the
// administrator fields.
void TFormResultsBench::ButtonAdminSearchClick() {
    if (!m_deps.chooseClient)
        return;
    const std::optional<ClientChoice> choice = m_deps.chooseClient(true);
    if (!choice)
        return;
    EditAdmin->setText(choice->name);
    EditAdminID->setText(choice->id);
    applyFilterControls();
}

void TFormResultsBench::ButtonAdminClearClick() {
    EditAdmin->clear();
    EditAdminID->clear();
    applyFilterControls();
}

// Calls openDatabase with this window's connection name on every use. Tuning and index creation
// happen on the first successful open only. If the open fails, the flag stays false, so the next
// successful open tries them.
QSqlDatabase TFormResultsBench::database(QString* error) {
    QSqlDatabase db = openDatabase(m_connectionName, m_deps.root.databaseFile(), error);
    if (db.isOpen() && !m_indexesChecked) {
        m_indexesChecked = true;
        tuneForReading(db);
        // A read-only file keeps working without them, only slower on a long history.
        ensureResultsIndexes(db);
    }
    return db;
}

// The refresh stops at the first problem: while suspended it does nothing; if no database opens,
// or the model reports an error, the message is shown and the grid is left alone. refresh.ran is
// false when no statement ran, and then the focus and column widths stay as the operator left
// them.
void TFormResultsBench::RefreshResults() {
    if (m_suspendRefresh)
        return;
    QString error;
    if (!database(&error).isOpen()) {
        m_deps.messages.databaseError(this, error);
        return;
    }
    const ResultsTableModel::Refresh refresh = m_model->refresh(m_filter);
    if (!refresh.error.isEmpty()) {
        m_deps.messages.databaseError(this, refresh.error);
        return;
    }
    if (!refresh.ran)
        return;
    if (m_model->rowCount() > 0)
        Grid->setCurrentIndex(m_model->index(0, 0));
    Grid->resizeColumnsToContents();
}

void TFormResultsBench::refreshAfterChange() {
    // Forgetting the statement makes the model run the same filter again, so the changed test's
    // new values are read.
    m_model->forgetLastStatement();
    RefreshResults();
}

int TFormResultsBench::ExtraColumns() const {
    return m_model->extraColumns();
}

int TFormResultsBench::ResultCount() const {
    return m_model->rowCount();
}

// Every way of closing passes through done(), whether accept, reject or closing the window, so
// resultsClosed is emitted on each of them.
void TFormResultsBench::done(int result) {
    emit resultsClosed();
    QDialog::done(result);
}

} // namespace kez
