/*
 * A dialog that runs the timing check on a worker thread and shows its results. startCheck clears
 * the figures, disables both buttons and starts a QThread that calls runTimingCheck. The thread's
 * progress texts and final report come back to the dialog's thread as queued calls. showReport
 * joins and deletes the thread, fills the four-row grid and the labels, re-enables the buttons and
 * emits checkFinished. While the thread exists, reject does nothing and the destructor waits,
 * because the thread's work uses this. showTouchBoardTests fills a separate grid that stays hidden
 * while it has no rows.
 */
#include "timing/form_timing_check.h"

#include "data/unix_time.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <iterator>

namespace kez {

namespace {

// Translated when the grid is made.
constexpr const char* ColumnCaptions[] = {
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Pacing median"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Pacing p99"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Pacing max"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Strike median"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Strike p99"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Strike max"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Timer CPU ms/s"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Late wake-ups"),
    QT_TRANSLATE_NOOP("kez::TFormTimingCheck", "Margin ms"),
};
// Decimals shown in each column.
constexpr int ColumnDecimals[] = {3, 3, 3, 0, 0, 0, 2, 0, 3};
// Adding a caption without its decimals, or decimals without a caption, stops the build here.
static_assert(std::size(ColumnDecimals) == std::size(ColumnCaptions));
constexpr int ColumnCount = static_cast<int>(std::size(ColumnCaptions));

// Every figure in both grids is right-aligned and vertically centred. Each item is passed to
// setItem, and the table then owns it.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TFormTimingCheck::TFormTimingCheck(TimerFactory& timers, QWidget* parent)
    : QDialog(parent), m_timers(timers) {
    setObjectName(QStringLiteral("FormTimingCheck"));
    setWindowTitle(tr("Timing check"));
    // Window-modal: while open, it blocks input to its parent window only.
    setWindowModality(Qt::WindowModal);

    LabelIntro = new QLabel(
        tr("Runs the pacing timer and the strike poll against a virtual panel for about ten seconds: "
           "half on a quiet machine, half with every core kept busy by the check itself; each half "
           "once with the step timer sleeping to every deadline and once waiting the last stretch "
           "awake, as it does in a test (the verdict judges the awake rounds). Errors in "
           "milliseconds; the timers' processor time in ms per second of test; late wake-ups: "
           "steps whose timer came back from its sleep after the step's time; the awake margin the "
           "step timer learnt from its wake-ups, in ms."),
        this);
    LabelIntro->setObjectName(QStringLiteral("LabelIntro"));
    LabelIntro->setWordWrap(true);
    LabelProgress = new QLabel(this);
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));

    // Four rows, one per row heading below; showReport fills row i from round i.
    GridTiming = new QTableWidget(4, ColumnCount, this);
    GridTiming->setObjectName(QStringLiteral("GridTiming"));
    QStringList columns;
    // The captions were only marked for translation; they are translated here under the same
    // context the marks named, so the translated texts apply.
    for (const char* caption : ColumnCaptions)
        columns << QCoreApplication::translate("kez::TFormTimingCheck", caption);
    GridTiming->setHorizontalHeaderLabels(columns);
    GridTiming->setVerticalHeaderLabels(
        {tr("Quiet, sleep"), tr("Quiet, awake"), tr("Busy, sleep"), tr("Busy, awake")});
    GridTiming->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTiming->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridTiming->setSelectionMode(QAbstractItemView::NoSelection);
    GridTiming->setFocusPolicy(Qt::NoFocus);
    GridTiming->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridTiming->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both fits run after the headings are set, because the widths come from the headings' sizes.
    fitGridWidth();
    fitGridHeight();

    LabelPriority = new QLabel(this);
    LabelPriority->setObjectName(QStringLiteral("LabelPriority"));
    LabelPriority->setWordWrap(true);
    LabelVerdict = new QLabel(this);
    LabelVerdict->setObjectName(QStringLiteral("LabelVerdict"));
    LabelVerdict->setWordWrap(true);
    QFont bold = LabelVerdict->font();
    bold.setBold(true);
    LabelVerdict->setFont(bold);

    LabelTouchBoard =
        new QLabel(tr("Touch board: the lag from each step's start to the end of the frame that showed its "
                      "light, per test "
                      "(ms; the display's own delay comes on top, see the display and touch delay)."),
                   this);
    LabelTouchBoard->setObjectName(QStringLiteral("LabelTouchBoard"));
    LabelTouchBoard->setWordWrap(true);
    // Seven columns, matching the seven cells showTouchBoardTests sets in each row.
    GridTouchBoard = new QTableWidget(0, 7, this);
    GridTouchBoard->setObjectName(QStringLiteral("GridTouchBoard"));
    GridTouchBoard->setHorizontalHeaderLabels({tr("Test"), tr("Stored"), tr("Frames"), tr("Lag median"),
                                               tr("Lag p99"), tr("Lag max"), tr("Stray touches")});
    GridTouchBoard->verticalHeader()->hide();
    GridTouchBoard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTouchBoard->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridTouchBoard->setSelectionMode(QAbstractItemView::NoSelection);
    GridTouchBoard->setFocusPolicy(Qt::NoFocus);
    // Both stay hidden until showTouchBoardTests is given at least one test.
    LabelTouchBoard->hide();
    GridTouchBoard->hide();

    ButtonRunCheck = new QPushButton(tr("Run again"), this);
    ButtonRunCheck->setObjectName(QStringLiteral("ButtonRunCheck"));
    ButtonClose = new QPushButton(tr("Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Run again repeats the check with the scan interval of the last run, m_scanMs.
    connect(ButtonRunCheck, &QPushButton::clicked, this, [this] { startCheck(m_scanMs); });
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTimingCheck::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonRunCheck);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    // The dialog may never be smaller than its contents, so longer texts after a run make it grow
    // instead of being clipped.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(LabelIntro);
    layout->addWidget(LabelProgress);
    layout->addWidget(GridTiming);
    layout->addWidget(LabelPriority);
    layout->addWidget(LabelVerdict);
    layout->addWidget(LabelTouchBoard);
    layout->addWidget(GridTouchBoard);
    layout->addLayout(buttons);
}

void TFormTimingCheck::showTouchBoardTests(const std::vector<StoredTouchBoardTest>& tests) {
    GridTouchBoard->setRowCount(static_cast<int>(tests.size()));
    auto ms = [](double value) { return cell(QString::number(value, 'f', 1)); };
    for (int row = 0; row < static_cast<int>(tests.size()); ++row) {
        const StoredTouchBoardTest& test = tests[row];
        GridTouchBoard->setItem(row, 0, cell(QString::number(test.testId)));
        GridTouchBoard->setItem(
            row, 1, cell(FromUnixSeconds(test.createdSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        GridTouchBoard->setItem(row, 2, cell(QString::number(test.record.framesMeasured)));
        GridTouchBoard->setItem(row, 3, ms(test.record.lightLagMs.median));
        GridTouchBoard->setItem(row, 4, ms(test.record.lightLagMs.p99));
        GridTouchBoard->setItem(row, 5, ms(test.record.lightLagMs.max));
        GridTouchBoard->setItem(row, 6, cell(QString::number(test.record.strayTouches)));
    }
    GridTouchBoard->resizeRowsToContents();
    // The height is the heading plus all rows plus both frame edges, so every test shows with no
    // scroll bar. For example, a 24-pixel heading, three 30-pixel rows and 1-pixel frames give 24
    // + 90 + 2 = 116.
    GridTouchBoard->setFixedHeight(GridTouchBoard->horizontalHeader()->sizeHint().height() +
                                   GridTouchBoard->verticalHeader()->length() +
                                   2 * GridTouchBoard->frameWidth());
    LabelTouchBoard->setVisible(!tests.empty());
    GridTouchBoard->setVisible(!tests.empty());
}

void TFormTimingCheck::fitGridWidth() {
    // The columns share the width evenly: each as wide as the longest heading, so every heading
    // shows in full (the English ones are longer).
    const QHeaderView* columns = GridTiming->horizontalHeader();
    int widest = 0;
    for (int column = 0; column < GridTiming->columnCount(); ++column)
        widest = std::max(widest, columns->sectionSizeHint(column));
    // With nine columns and a widest heading hint of 90 pixels, the columns need 810 pixels plus
    // the row headings and frames. The grid is never narrower than 660, however short the
    // headings.
    const int width = GridTiming->verticalHeader()->sizeHint().width() + 2 * GridTiming->frameWidth() +
                      widest * GridTiming->columnCount();
    GridTiming->setMinimumWidth(std::max(width, 660));
}

void TFormTimingCheck::fitGridHeight() {
    // Rows are sized to their contents first, so the vertical header's length counts their real
    // heights. Both scroll bars are off, so the height must hold every row.
    GridTiming->resizeRowsToContents();
    GridTiming->setFixedHeight(GridTiming->horizontalHeader()->sizeHint().height() +
                               GridTiming->verticalHeader()->length() + 2 * GridTiming->frameWidth());
}

TFormTimingCheck::~TFormTimingCheck() {
    // Waiting first stops the thread's function, which uses this and m_timers, from running on
    // after the dialog is gone. Queued calls it posted to the dialog are discarded along with the
    // dialog.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void TFormTimingCheck::startCheck(int scanMs) {
    // A check that is already running is left alone; this guards against calls from elsewhere,
    // since the buttons are disabled too.
    if (m_worker)
        return;
    // The scan interval and the duration are raised to at least 1, so a zero or negative value
    // still gives a run.
    m_scanMs = std::max(scanMs, 1);
    GridTiming->clearContents();
    LabelPriority->clear();
    LabelVerdict->clear();
    ButtonRunCheck->setEnabled(false);
    // With Close disabled and reject ignoring calls while the thread runs, the dialog cannot be
    // dismissed mid-check.
    ButtonClose->setEnabled(false);
    const TimingCheckOptions options{m_scanMs, std::max(checkSeconds, 1)};
    m_worker = QThread::create([this, options] {
        // The progress callback runs on the worker thread, so it changes the label only through a
        // queued call that runs on the dialog's thread. Its first argument is ignored.
        const TimingCheckReport report = runTimingCheck(options, m_timers, [this](int, bool busy) {
            const QString text =
                busy ? tr("Measuring with every core busy...") : tr("Measuring on a quiet machine...");
            QMetaObject::invokeMethod(
                this, [this, text] { LabelProgress->setText(text); }, Qt::QueuedConnection);
        });
        // The report is captured by value, so the queued call holds its own copy after the
        // thread's function returns.
        QMetaObject::invokeMethod(
            this, [this, report] { showReport(report); }, Qt::QueuedConnection);
    });
    m_worker->setObjectName(QStringLiteral("TimingCheck"));
    m_worker->start();
}

void TFormTimingCheck::showReport(const TimingCheckReport& report) {
    // This call is the last thing the thread's function posts, so the wait ends once that function
    // returns. Only then is the thread deleted, which lets a new check start.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_report = report;
    // Only as many rounds as the grid has rows are shown; any beyond the four are ignored.
    for (int row = 0; row < static_cast<int>(report.rounds.size()) && row < GridTiming->rowCount(); ++row) {
        const TimingCheckRound& round = report.rounds[static_cast<std::size_t>(row)];
        // A round that did not finish shows the note in its first column and leaves the rest
        // empty, as they were cleared when the check started.
        if (!round.finished) {
            GridTiming->setItem(row, 0, cell(tr("did not finish")));
            continue;
        }
        const double values[] = {round.pacingMs.median, round.pacingMs.p99,
                                 round.pacingMs.max,    round.strikeMs.median,
                                 round.strikeMs.p99,    round.strikeMs.max,
                                 round.timerCpuMsPerS,  static_cast<double>(round.lateWakes),
                                 round.awakeMarginMs};
        static_assert(std::size(values) == ColumnCount);
        for (int column = 0; column < ColumnCount; ++column)
            GridTiming->setItem(row, column,
                                cell(QString::number(values[column], 'f', ColumnDecimals[column])));
    }
    LabelProgress->setText(tr("Strike poll every %1 ms.").arg(report.scanMs));
    QString priority;
    // No priority means the timer threads did not start. A real-time priority is described alone;
    // any other has its detail appended.
    if (!report.priority)
        priority = tr("Timer threads: did not start.");
    else if (report.priority->realtime())
        priority = tr("Timer threads: %1.").arg(report.priority->describe());
    else
        priority = tr("Timer threads: %1 (%2).").arg(report.priority->describe(), report.priority->detail);
    // The idle-state line follows the same pattern: no request made, request held, or request not
    // held with its detail.
    QString idleState;
    if (!report.idleStateRequest)
        idleState = tr("Idle-state request: none was made.");
    else if (report.idleStateRequest->held)
        idleState = tr("Idle-state request held: the processors stayed out of deep idle states.");
    else
        idleState = tr("Idle-state request not held: %1.").arg(report.idleStateRequest->detail);
    LabelPriority->setText(priority + QLatin1Char('\n') + idleState);
    LabelVerdict->setText(report.verdictText);
    ButtonRunCheck->setEnabled(true);
    ButtonClose->setEnabled(true);
    // The figures and the wrapped texts are longer than the empty window was.
    fitGridHeight();
    adjustSize();
    emit checkFinished();
}

void TFormTimingCheck::reject() {
    // Escape and the Close button both come here; while the worker exists, the request is dropped.
    if (m_worker)
        return;
    QDialog::reject();
}

} // namespace kez
