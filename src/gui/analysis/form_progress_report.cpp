/*
 * Builds and drives the progress report dialog for one client. prepareForClient, reached from
 * OpenForClient or ShowForClient, sets the client, picks the protocol and fills the list once.
 * FillProgressList reads the entries into the tree and into m_report, and DrawProgress turns the
 * ticks, colours and baseline into a fresh ProgressReport whose summary, pictures and change
 * statement fill the window. Row i of ListView1 stands for entries[i] of the report, which is how
 * ticks travel back into the entries. The m_filling flag marks the window's own edits of list
 * items so that they don't start a redraw, and printing draws from a copy of m_report with the
 * comment added.
 */
#include "analysis/form_progress_report.h"

#include "common/named_widget.h"

#include "analysis/colour_chooser.h"
#include "analysis/report_printer.h"
#include "clients/form_user_bench.h"
#include "common/message_presenter.h"
#include "common/screen_fit.h"
#include "data/test_mode_filter.h"
#include "insights/change_reader.h"
#include "reports/export_files.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kez {

namespace {

// Least column widths in pixels, one per heading in the order buildControls sets them;
// fitListColumns never makes a column narrower than these.
constexpr int ListColumnWidths[] = {39, 119, 40, 44, 119, 40, 60};

// A named label with an optional fixed caption; the translated captions are given later by
// setRunTimeCaptions.
QLabel* label(const QString& name, const QString& caption = QString()) {
    QLabel* l = makeNamed<QLabel>(name);
    l->setText(caption);
    return l;
}

} // namespace

// Without a ColourChooser the window wraps its own ColorDialog1 in one and owns it through
// m_ownColours, so m_colours is never null after construction; a chooser passed in is not owned.
TFormProgressReport::TFormProgressReport(QString connectionName, MessagePresenter& messages,
                                         TFormUserBench* clientSearch, ReportPrinter* printer,
                                         ColourChooser* colours, QWidget* parent)
    : QDialog(parent), m_connectionName(std::move(connectionName)), m_messages(messages),
      m_clientSearch(clientSearch), m_printer(printer) {
    setObjectName(QStringLiteral("TFormProgressReport"));
    // Created before the chooser below because the owned chooser keeps a pointer to it; parented
    // to the dialog, which deletes it.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    if (!colours) {
        m_ownColours = std::make_unique<DialogColourChooser>(ColorDialog1);
        colours = m_ownColours.get();
    }
    m_colours = colours;
    // Captions need the controls to exist; prepareForClient sets them again once the protocol is
    // known.
    buildControls();
    setRunTimeCaptions();
}

TFormProgressReport::~TFormProgressReport() = default;

void TFormProgressReport::buildControls() {
    Panel2 = makeNamed<QWidget>(QStringLiteral("Panel2"));
    // Everything but the bottom buttons lives in Panel2 so it scrolls as one; grid column 0 holds
    // the list side and column 1 the charts.
    auto* grid = new QGridLayout(Panel2);
    auto* left = new QVBoxLayout;
    grid->addLayout(left, 0, 0);

    Label1 = label(QStringLiteral("Label1"));
    LabelClient = label(QStringLiteral("LabelClient"));
    QFont bold = LabelClient->font();
    bold.setBold(true);
    LabelClient->setFont(bold);
    auto* title = new QHBoxLayout;
    title->addWidget(Label1);
    title->addWidget(LabelClient, 1);
    left->addLayout(title);

    LabelNarrowList = label(QStringLiteral("LabelNarrowList"));
    ComboBoxExMode = makeNamed<QComboBox>(QStringLiteral("ComboBoxExMode"));
    // The chosen entry's index becomes ProgressModeFilter, which readProgressEntries receives as
    // the filter.
    ComboBoxExMode->addItems(testModeFilterEntries());
    auto* filter = new QHBoxLayout;
    filter->addWidget(LabelNarrowList);
    filter->addWidget(ComboBoxExMode, 1);
    left->addLayout(filter);
    CheckBoxThisProtocol = makeNamed<QCheckBox>(QStringLiteral("CheckBoxThisProtocol"));
    left->addWidget(CheckBoxThisProtocol);

    ListView1 = makeNamed<QTreeWidget>(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection); // the tests of a baseline
    ListView1->setHeaderLabels({QStringLiteral("Show"), QStringLiteral("Date Time"), QStringLiteral("Batch"),
                                QStringLiteral("TestID"), QStringLiteral("Modality"),
                                QStringLiteral("Lights"), QStringLiteral("RtAve")});
    // Called here with no rows, so the columns start at their headings and least widths;
    // FillProgressList refits them to the text it adds.
    fitListColumns();
    left->addWidget(ListView1, 1);

    LabelSides = label(QStringLiteral("LabelSides"));
    ImageSides = makeNamed<QLabel>(QStringLiteral("ImageSides"));
    ImageSides->setFixedSize(SideDifferenceWidth, SideDifferenceHeight);
    LabelSidesNote = label(QStringLiteral("LabelSidesNote"));
    LabelSidesNote->setWordWrap(true);
    left->addWidget(LabelSides);
    left->addWidget(ImageSides);
    left->addWidget(LabelSidesNote);

    Label16 = label(QStringLiteral("Label16"));
    Memo1 = makeNamed<QPlainTextEdit>(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(90);
    left->addWidget(Label16);
    left->addWidget(Memo1);

    auto* right = new QGridLayout;
    Label4 = label(QStringLiteral("Label4"));
    // The button texts stay empty here; setRunTimeCaptions gives them.
    ButtonChartColour = namedButton(QStringLiteral("ButtonChartColour"), QString());
    right->addWidget(Label4, 0, 0);
    right->addWidget(ButtonChartColour, 0, 1, Qt::AlignRight);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("RTMax"));
    ImageProgress = makeNamed<QLabel>(QStringLiteral("ImageProgress"));
    ImageProgress->setFixedSize(ProgressWidth, ProgressHeight);
    right->addWidget(Label2, 1, 0, 1, 2);
    right->addWidget(ImageProgress, 2, 0, 1, 2);
    Label5 = label(QStringLiteral("Label5"));
    Label6 = label(QStringLiteral("Label6"));
    right->addWidget(Label5, 3, 0);
    right->addWidget(Label6, 3, 1, Qt::AlignRight);

    Label13 = label(QStringLiteral("Label13"));
    Label14 = label(QStringLiteral("Label14"));
    ButtonWaterfallColour = namedButton(QStringLiteral("ButtonWaterfallColour"), QString());
    auto* waterfallTitle = new QHBoxLayout;
    waterfallTitle->addWidget(Label13);
    waterfallTitle->addWidget(Label14, 1);
    right->addLayout(waterfallTitle, 4, 0);
    right->addWidget(ButtonWaterfallColour, 4, 1, Qt::AlignRight);
    Label15 = label(QStringLiteral("Label15"));
    right->addWidget(Label15, 5, 0, 1, 2);
    ImageWaterfall = makeNamed<QLabel>(QStringLiteral("ImageWaterfall"));
    ImageWaterfall->setFixedSize(WaterfallWidth, WaterfallHeight);
    right->addWidget(ImageWaterfall, 6, 0, 1, 2);
    Label11 = label(QStringLiteral("Label11"));
    Label12 = label(QStringLiteral("Label12"));
    right->addWidget(Label11, 7, 0);
    right->addWidget(Label12, 7, 1, Qt::AlignRight);

    GroupBox1 = makeNamed<QGroupBox>(QStringLiteral("GroupBox1"));
    auto* summary = new QVBoxLayout(GroupBox1);
    LabelFirst = label(QStringLiteral("LabelFirst"));
    LabelLast = label(QStringLiteral("LabelLast"));
    LabelProgress = label(QStringLiteral("LabelProgress"));
    summary->addWidget(LabelFirst);
    summary->addWidget(LabelLast);
    summary->addWidget(LabelProgress);
    right->addWidget(GroupBox1, 8, 0, 1, 2);
    GroupBoxChange = makeNamed<QGroupBox>(QStringLiteral("GroupBoxChange"));
    auto* changeBox = new QVBoxLayout(GroupBoxChange);
    LabelChange = label(QStringLiteral("LabelChange"));
    LabelChange->setWordWrap(true);
    changeBox->addWidget(LabelChange);
    ButtonMarkBaseline = namedButton(QStringLiteral("ButtonMarkBaseline"), QString());
    ButtonFirstThreeBaseline = namedButton(QStringLiteral("ButtonFirstThreeBaseline"), QString());
    auto* baselineButtons = new QHBoxLayout;
    baselineButtons->addWidget(ButtonMarkBaseline);
    baselineButtons->addWidget(ButtonFirstThreeBaseline);
    baselineButtons->addStretch();
    changeBox->addLayout(baselineButtons);
    right->addWidget(GroupBoxChange, 9, 0, 1, 2);
    grid->addLayout(right, 0, 1);

    ButtonPrint = namedButton(QStringLiteral("ButtonPrint"), QString());
    ButtonChangeUser = namedButton(QStringLiteral("ButtonChangeUser"), QString());
    ButtonExit = namedButton(QStringLiteral("ButtonExit"), QString());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonChangeUser);
    buttons->addStretch();
    buttons->addWidget(ButtonExit);

    auto* main = new QVBoxLayout(this);
    // On a laptop screen the window opens maximised and its report scrolls; the buttons stay.
    main->addWidget(inScrollArea(Panel2));
    main->addLayout(buttons);

    // An index of -1 (no current entry) counts as entry 0.
    connect(ComboBoxExMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        ProgressModeFilter = std::max(index, 0);
        FillProgressList();
    });
    // The protocol narrowing is applied while filling, so toggling it reads the list afresh.
    connect(CheckBoxThisProtocol, &QCheckBox::toggled, this, [this] { FillProgressList(); });
    // itemChanged fires for a user's tick and also for the fonts and tool tips showBaselineInList
    // sets from within DrawProgress; m_filling skips the latter, which would otherwise redraw from
    // inside the redraw.
    connect(ListView1, &QTreeWidget::itemChanged, this, [this] {
        if (!m_filling)
            DrawProgress();
    });
    connect(ButtonChartColour, &QPushButton::clicked, this, &TFormProgressReport::ButtonChartColourClick);
    connect(ButtonWaterfallColour, &QPushButton::clicked, this,
            &TFormProgressReport::ButtonWaterfallColourClick);
    connect(ButtonChangeUser, &QPushButton::clicked, this, &TFormProgressReport::ButtonChangeUserClick);
    connect(ButtonPrint, &QPushButton::clicked, this, &TFormProgressReport::ButtonPrintClick);
    connect(ButtonMarkBaseline, &QPushButton::clicked, this, &TFormProgressReport::ButtonMarkBaselineClick);
    connect(ButtonFirstThreeBaseline, &QPushButton::clicked, this,
            &TFormProgressReport::ButtonFirstThreeBaselineClick);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::close);
}

void TFormProgressReport::fitListColumns() {
    // Every column as wide as its heading and its widest text (the date with its seconds, the
    // longest mode names, in bold for the baseline's rows), never below its first width; the
    // list as wide as all its columns, so it needs no sideways scrolling at the window's size.
    QFont bold = ListView1->font();
    // The widths are measured in the bold form, the widest a row's text can be drawn.
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QHeaderView* header = ListView1->header();
    int total = 0;
    for (int column = 0; column < ListView1->columnCount(); ++column) {
        // Each column starts at the larger of its least width and its heading's hint, then grows
        // to each row's text plus 16 pixels; e.g. a least width of 40, a heading hint of 55 and a
        // widest text of 70 give max(40, 55, 86) = 86.
        int width = std::max(ListColumnWidths[column], header->sectionSizeHint(column));
        for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
            width =
                std::max(width, metrics.horizontalAdvance(ListView1->topLevelItem(row)->text(column)) + 16);
        ListView1->setColumnWidth(column, width);
        total += width;
    }
    // Both frame edges and a vertical scroll bar's width are added to the columns' sum, so all
    // columns still fit when the list scrolls vertically.
    ListView1->setMinimumWidth(
        total + 2 * ListView1->frameWidth() +
        ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1));
}

// Runs from the constructor and on each prepareForClient; the checkbox text depends on the current
// protocol, so it comes from updateProtocolCaption.
void TFormProgressReport::setRunTimeCaptions() {
    setWindowTitle(tr("Progress Report"));
    Label1->setText(tr("Client Progress Report:"));
    LabelNarrowList->setText(tr("Narrow List By Protocol"));
    ButtonChartColour->setText(tr("Set Colour"));
    ButtonWaterfallColour->setText(tr("Set Colour"));
    Label5->setText(tr("First"));
    Label11->setText(tr("First"));
    Label4->setText(tr("Test Result Progression"));
    // The chart writes its own ms scale; the label above it names what the scale measures.
    Label2->setText(tr("Average reaction time of each ticked test (ms)"));
    Label6->setText(tr("Last"));
    Label12->setText(tr("Last"));
    // The chart's title is one text: the second label of its design stays empty.
    Label13->setText(tr("Reaction Time Distribution (Consistency) Progression"));
    Label14->setText(QString());
    Label15->setText(tr("Consistency"));
    GroupBox1->setTitle(tr("Progress Summary"));
    GroupBoxChange->setTitle(tr("Change against the baseline"));
    ButtonMarkBaseline->setText(tr("Mark Selected as Baseline"));
    ButtonMarkBaseline->setToolTip(
        tr("The tests selected in the list (Ctrl+click for more) become the baseline of the change."));
    ButtonFirstThreeBaseline->setText(tr("Baseline: First Three"));
    ButtonFirstThreeBaseline->setToolTip(
        tr("The baseline is the mean of the series' first three tests again."));
    updateProtocolCaption();
    Label16->setText(tr("Comment:"));
    LabelSides->setText(tr("Left - right (ms)"));
    ButtonPrint->setText(tr("Print"));
    ButtonChangeUser->setText(tr("Client Search"));
    ButtonExit->setText(tr("Exit"));
}

void TFormProgressReport::updateProtocolCaption() {
    // The protocol by its name, as the coach chose it, with its id for the lists that show ids.
    if (ProgressProtocolId <= 0)
        CheckBoxThisProtocol->setText(tr("This protocol only"));
    else if (ProgressProtocolName.isEmpty())
        CheckBoxThisProtocol->setText(tr("This protocol only (protocol %1)").arg(ProgressProtocolId));
    else
        CheckBoxThisProtocol->setText(
            tr("This protocol only: %1 (%2)").arg(ProgressProtocolName).arg(ProgressProtocolId));
    // With no protocol there is nothing to narrow to, so the user cannot tick it.
    CheckBoxThisProtocol->setEnabled(ProgressProtocolId > 0);
}

// Order matters: the change index is ensured before any reading, the protocol is chosen before the
// captions so the checkbox names it, and the combo is reset under a signal blocker so the
// FillProgressList at the end is the only fill.
void TFormProgressReport::prepareForClient(qint64 clientId, const QString& clientName, qint64 fromTestId) {
    ProgressClientId = clientId;
    LabelClient->setText(clientName);
    // The windows read the change figures by the protocol index; an older file gets it here.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    ensureChangeIndex(db);
    chooseProtocol(fromTestId);
    setRunTimeCaptions();
    // Every opening starts from "All Protocol Types" and lists the tests afresh.
    const QSignalBlocker quiet(ComboBoxExMode);
    ComboBoxExMode->setCurrentIndex(0);
    // Set by hand, since the blocked signal never reaches the combo's handler.
    ProgressModeFilter = 0;
    FillProgressList();
}

// Never triggers a fill itself, as the checkbox is set under a signal blocker; each caller fills
// the list afterwards.
void TFormProgressReport::chooseProtocol(qint64 fromTestId) {
    BaselineTests.clear(); // a baseline belongs to one client's series of one protocol
    // "This protocol": the test's the report is opened from (and then the list starts narrowed
    // to it), else the client's last test's.
    ProgressProtocolId = 0;
    ProgressProtocolName.clear();
    // false looks the named connection up without opening it.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Filter 0, the combo's first entry, so the protocol chosen does not depend on the filter in
    // use.
    const std::optional<std::vector<ProgressEntry>> all = readProgressEntries(db, ProgressClientId, 0);
    if (all) {
        // With fromTestId 0 every entry overwrites the id, so the last entry read decides
        // (protocols 3, 3, 7 give 7); with a test id only its matching entry sets it, and an id
        // not among the client's tests, or a failed read, leaves 0.
        for (const ProgressEntry& entry : *all) {
            if (fromTestId == 0 || entry.testId == fromTestId)
                ProgressProtocolId = entry.protocolId;
        }
    }
    // Without its name (a protocol deleted since) the caption names the id alone.
    if (ProgressProtocolId > 0)
        ProgressProtocolName = protocolName(db, ProgressProtocolId).value_or(QString());
    const QSignalBlocker quiet(CheckBoxThisProtocol);
    // Ticked only when opened from a test whose protocol was found.
    CheckBoxThisProtocol->setChecked(fromTestId != 0 && ProgressProtocolId > 0);
    updateProtocolCaption();
}

// exec blocks until the dialog closes.
void TFormProgressReport::OpenForClient(qint64 clientId, const QString& clientName, qint64 fromTestId) {
    prepareForClient(clientId, clientName, fromTestId);
    exec();
}

// Returns at once, leaving the window open beside the caller.
void TFormProgressReport::ShowForClient(qint64 clientId, const QString& clientName, qint64 fromTestId) {
    prepareForClient(clientId, clientName, fromTestId);
    show();
}

// A failed read is reported and the fill goes on with an empty list, so the tree and the report
// are emptied rather than left showing earlier tests.
void TFormProgressReport::FillProgressList() {
    QString error;
    auto entries = readProgressEntries(QSqlDatabase::database(m_connectionName, false), ProgressClientId,
                                       ProgressModeFilter, &error);
    if (!entries) {
        m_messages.databaseError(this, error);
        entries.emplace();
    }
    // Narrowing by protocol happens after the read, so it combines with the mode filter.
    if (CheckBoxThisProtocol->isChecked())
        std::erase_if(*entries,
                      [this](const ProgressEntry& e) { return e.protocolId != ProgressProtocolId; });
    // Set while the rows are replaced, so item changes from this rebuild don't each redraw; the
    // single DrawProgress at the end does.
    m_filling = true;
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(int(entries->size()));
    for (const ProgressEntry& entry : *entries) {
        // Column 0 carries only the tick; the texts follow the order of the headings set in
        // buildControls.
        auto* item = new QTreeWidgetItem(QStringList{
            QString(), entry.dateTime, QString::number(entry.batchId), QString::number(entry.testId),
            modalityName(entry.mode), QString::number(entry.lightCount), QString::number(entry.rtAve)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The tick starts from the entry's show flag; DrawProgress later writes the user's ticks
        // back into that flag.
        item->setCheckState(0, entry.show ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    // Added in one call with updates off, so a long list is laid out once.
    ListView1->addTopLevelItems(items);
    // Refitted to the widest text of the new rows.
    fitListColumns();
    ListView1->setUpdatesEnabled(true);
    m_filling = false;
    // Kept for DrawProgress, which pairs entries[i] with row i of the list.
    m_report.entries = std::move(*entries);
    DrawProgress();
}

void TFormProgressReport::DrawProgress() {
    // The entries are taken out of m_report, get the list's ticks and go into the rebuilt report,
    // which replaces m_report whole.
    std::vector<ProgressEntry> entries = std::move(m_report.entries);
    // Bounded by both counts, so neither the entries nor the rows are indexed past their end.
    for (int i = 0; i < int(entries.size()) && i < ListView1->topLevelItemCount(); ++i)
        entries[i].show = ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
    // Worked out from the freshly ticked entries, before they are moved into the builder.
    ProgressChange change = changeOfLastTicked(entries);
    m_report = buildProgressReport(LabelClient->text(), std::move(entries), ChartColour, WaterfallColour,
                                   std::move(change));
    LabelFirst->setText(m_report.summary.first);
    LabelLast->setText(m_report.summary.last);
    LabelProgress->setText(m_report.summary.progress);
    ImageProgress->setPixmap(QPixmap::fromImage(m_report.progression));
    ImageWaterfall->setPixmap(QPixmap::fromImage(m_report.waterfall));
    // The side chart is shown only when the builder drew one.
    ImageSides->setVisible(!m_report.sideDifference.isNull());
    if (!m_report.sideDifference.isNull())
        ImageSides->setPixmap(QPixmap::fromImage(m_report.sideDifference));
    LabelSidesNote->setText(m_report.sideNote);
    LabelSidesNote->setVisible(!m_report.sideNote.isEmpty());
    // Runs after the rebuild, as the bold rows come from the new report's change.
    showBaselineInList();
    // Marking needs the protocol narrowing; going back to the first three needs a marked baseline
    // to undo.
    ButtonMarkBaseline->setEnabled(CheckBoxThisProtocol->isChecked());
    ButtonFirstThreeBaseline->setEnabled(CheckBoxThisProtocol->isChecked() && !BaselineTests.empty());
    // Three cases: no protocol narrowing, no lines (the default ProgressChange changeOfLastTicked
    // returns when nothing is ticked or a read failed), or the statement with one line per row.
    if (!CheckBoxThisProtocol->isChecked())
        LabelChange->setText(
            tr("Tick \"This protocol only\" to compare the last ticked test with its baseline."));
    else if (m_report.change.lines.isEmpty())
        LabelChange->setText(tr("No test is ticked."));
    else
        LabelChange->setText(m_report.change.lines.join(QLatin1Char('\n')));
}

ProgressChange TFormProgressReport::changeOfLastTicked(const std::vector<ProgressEntry>& entries) {
    // A baseline belongs to one protocol's series: other lists state nothing.
    if (!CheckBoxThisProtocol->isChecked())
        return {};
    // Searched from the end, so the last ticked entry in list order wins; ticks on rows 1 and 4 of
    // 6 pick row 4.
    const auto last =
        std::find_if(entries.rbegin(), entries.rend(), [](const ProgressEntry& e) { return e.show; });
    if (last == entries.rend())
        return {};
    QString error;
    std::optional<ProgressChange> change = readProgressChange(QSqlDatabase::database(m_connectionName, false),
                                                              last->testId, BaselineTests, &error);
    // A failed read is reported and treated as no change, so the rest of the window still draws.
    if (!change) {
        m_messages.databaseError(this, error);
        return {};
    }
    return std::move(*change);
}

// The bold rows come from the built report's change, not from BaselineTests, so they are the tests
// the statement used.
void TFormProgressReport::showBaselineInList() {
    // The baseline's tests stand out in bold; the statement names them too.
    const std::vector<qint64>& baseline = m_report.change.baselineTestIds;
    m_filling = true; // a font is no tick: nothing to redraw
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // Column 3 holds the TestID, parsed back into an id to match the baseline.
        const bool inBaseline =
            std::find(baseline.begin(), baseline.end(), item->text(3).toLongLong()) != baseline.end();
        QFont font = item->font(0);
        // Rows already in the right weight are skipped, so an unchanged baseline sets no fonts.
        if (font.bold() == inBaseline)
            continue;
        font.setBold(inBaseline);
        // Every column, so the whole row reads bold.
        for (int c = 0; c < item->columnCount(); ++c)
            item->setFont(c, font);
        item->setToolTip(0, inBaseline ? tr("Baseline test") : QString());
    }
    m_filling = false;
}

// Takes the selected rows' TestIDs, checks each against this client's and protocol's series and
// only then replaces BaselineTests; an empty selection or a failed read also leaves the old
// baseline.
void TFormProgressReport::ButtonMarkBaselineClick() {
    std::vector<qint64> chosen;
    // Selection, not ticks: a row can be selected without being ticked.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        if (ListView1->topLevelItem(i)->isSelected())
            chosen.push_back(ListView1->topLevelItem(i)->text(3).toLongLong());
    }
    if (chosen.empty()) {
        m_messages.inform(
            this, tr("Mark as Baseline"),
            tr("Select the baseline's tests in the list first (Ctrl+click selects more than one)."));
        return;
    }
    // Only the series' own tests can make its baseline: tests changed on the bench, tests of a
    // testing program and tests without an average are not in it.
    QString error;
    // Only the points' test ids are used here.
    const auto points = ChangeReader(QSqlDatabase::database(m_connectionName, false))
                            .seriesPoints(ProgressClientId, ProgressProtocolId, &error);
    if (!points) {
        m_messages.databaseError(this, error);
        return;
    }
    // One test outside the series rejects the whole choice: selecting 12 and 15 when 15 is no
    // series point names 15 and keeps the old baseline.
    for (const qint64 id : chosen) {
        if (std::none_of(points->begin(), points->end(),
                         [id](const SeriesPoint& p) { return p.testId == id; })) {
            m_messages.inform(
                this, tr("Mark as Baseline"),
                tr("Test %1 cannot be part of the baseline: tests changed on the bench, tests of "
                   "a testing program and tests without an average are not in the series. "
                   "Select other tests.")
                    .arg(id));
            return;
        }
    }
    // Accepted: the redraw compares the last ticked test against these tests and bolds them in the
    // list.
    BaselineTests = std::move(chosen);
    DrawProgress();
}

// An empty BaselineTests stands for the first three, so clearing is all it takes; the redraw then
// disables this button.
void TFormProgressReport::ButtonFirstThreeBaselineClick() {
    BaselineTests.clear();
    DrawProgress();
}

// The same page Print draws, from a copy with the comment, leaving m_report untouched.
QImage TFormProgressReport::printedPage() const {
    ProgressReport report = m_report;
    report.comment = Memo1->toPlainText();
    return renderProgressPage(report);
}

void TFormProgressReport::ButtonChangeUserClick() {
    // Without a client search window the button does nothing.
    if (!m_clientSearch)
        return;
    const std::optional<ClientChoice> choice = chooseClient(*m_clientSearch, false);
    if (!choice || choice->id.isEmpty())
        return; // closed without a choice, or cleared: nothing changes
    ProgressClientId = choice->id.toLongLong();
    LabelClient->setText(choice->name);
    chooseProtocol(0); // another client's protocols: offered again, not ticked
    // The mode filter stays as it was, unlike an opening through prepareForClient, which resets
    // it.
    FillProgressList();
}

// A cancelled dialog returns nothing; the chart keeps its colour and nothing is redrawn.
void TFormProgressReport::ButtonChartColourClick() {
    if (const std::optional<QColor> chosen = m_colours->choose(this, ChartColour)) {
        ChartColour = *chosen;
        DrawProgress();
    }
}

// As for the chart colour, for the waterfall.
void TFormProgressReport::ButtonWaterfallColourClick() {
    if (const std::optional<QColor> chosen = m_colours->choose(this, WaterfallColour)) {
        WaterfallColour = *chosen;
        DrawProgress();
    }
}

void TFormProgressReport::ButtonPrintClick() {
    // The report covers the client's tests up to today: the file is named by the day printed.
    // The page of thousands of tests is drawn while the printing shows its progress, from a
    // copy of the report: the window may repaint meanwhile.
    ProgressReport printed = m_report;
    printed.comment = Memo1->toPlainText();
    // Without a printer nothing is printed; the file name is built from the client's name, the
    // report's name and today's date in ISO form.
    if (m_printer)
        m_printer->print(this,
                         PageDrawing([printed = std::move(printed)] { return renderProgressPage(printed); }),
                         QString::fromLatin1(ProgressPageTitle),
                         printFileName(LabelClient->text(), QStringLiteral("Progress Report"),
                                       QDate::currentDate().toString(Qt::ISODate)));
}

} // namespace kez
