/*
 * Shows the last few tests of one client on one protocol in a grid of labels, filled from
 * readRecentTests on demand. showFor stores the two ids and calls refresh only when they differ
 * from what was last shown. refresh clears every row, then writes one row per test plus the change
 * summary, or leaves the rows empty and puts a reason in the change label. That label's tooltip
 * carries the detail: a read error, or the baseline, noise and settling lines.
 */
#include "bench/client_history_strip.h"

#include "data/unix_time.h"
#include "insights/change_texts.h"
#include "insights/recent_tests.h"

#include <QGridLayout>
#include <QLabel>
#include <QSqlDatabase>

namespace kez {

namespace {

// Creates a named label with the given horizontal alignment, always centred vertically.
QLabel* cell(QWidget* parent, const QString& name, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

ClientHistoryStrip::ClientHistoryStrip(QString connectionName, QWidget* parent)
    : QGroupBox(parent), m_connectionName(std::move(connectionName)) {
    setObjectName(QStringLiteral("ClientHistoryStrip"));
    setTitle(tr("Last Tests"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    // Row 0 holds the bold headings: the date is left-aligned and the two numbers right-aligned.
    const QString headings[] = {tr("Date"), tr("RT Ave"), tr("Hits")};
    const char* headingNames[] = {"LabelHistoryDate", "LabelHistoryRtAve", "LabelHistoryHits"};
    for (int column = 0; column < 3; ++column) {
        QLabel* heading = cell(this, QString::fromLatin1(headingNames[column]),
                               column == 0 ? Qt::AlignLeft : Qt::AlignRight);
        heading->setText(headings[column]);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, column);
    }
    // Grid rows 1 to ShownTests hold the tests, with 1-based name suffixes, so the newest test's
    // date label is LabelHistoryDate1.
    for (int row = 0; row < ShownTests; ++row) {
        const QString n = QString::number(row + 1);
        m_rows[row] = {cell(this, QStringLiteral("LabelHistoryDate") + n, Qt::AlignLeft),
                       cell(this, QStringLiteral("LabelHistoryRtAve") + n, Qt::AlignRight),
                       cell(this, QStringLiteral("LabelHistoryHits") + n, Qt::AlignRight)};
        grid->addWidget(m_rows[row].date, row + 1, 0);
        grid->addWidget(m_rows[row].rtAve, row + 1, 1);
        grid->addWidget(m_rows[row].hits, row + 1, 2);
    }
    // The change label spans all three columns under the last test row and takes the spare height,
    // so long notes wrap there; column 0 takes the spare width.
    m_change = cell(this, QStringLiteral("LabelHistoryChange"), Qt::AlignLeft);
    m_change->setWordWrap(true);
    grid->addWidget(m_change, ShownTests + 1, 0, 1, 3);
    grid->setRowStretch(ShownTests + 1, 1);
    grid->setColumnStretch(0, 1);
    showNote(tr("Choose a client and a protocol to see their last tests here."));
}

void ClientHistoryStrip::showFor(const QString& clientId, const QString& protocolId) {
    // Once something has been shown, the same pair again does nothing; the first call always
    // reads, because m_shown starts false.
    if (m_shown && clientId == m_clientId && protocolId == m_protocolId)
        return;
    m_clientId = clientId;
    m_protocolId = protocolId;
    refresh();
}

void ClientHistoryStrip::refresh() {
    // m_shown is set whatever the outcome, so showFor does not retry a failed read for the same
    // pair; only a direct refresh reads again.
    m_shown = true;
    clearRows();
    bool clientOk = false;
    bool protocolOk = false;
    const qint64 client = m_clientId.toLongLong(&clientOk);
    const qint64 protocol = m_protocolId.toLongLong(&protocolOk);
    // An id that is not a decimal integer, empty text included, means no client or no protocol is
    // chosen, and the strip shows the prompt without reading.
    if (!clientOk || !protocolOk) {
        showNote(tr("Choose a client and a protocol to see their last tests here."));
        return;
    }
    // The false argument looks the connection up without opening it, so a closed connection is
    // reported here rather than reopened.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen()) {
        // The bench has told the operator about its database already.
        showNote(tr("No database: no history."));
        return;
    }
    QString error;
    const std::optional<RecentTests> recent = readRecentTests(db, client, protocol, ShownTests, &error);
    if (!recent) {
        showNote(tr("The last tests could not be read."), error.simplified());
        return;
    }
    if (recent->tests.empty()) {
        showNote(tr("No tests of this protocol yet."));
        return;
    }
    // At most ShownTests rows are filled, however many tests come back; rows past the last test
    // stay empty after clearRows.
    for (std::size_t i = 0; i < recent->tests.size() && i < m_rows.size(); ++i) {
        const RecentTest& test = recent->tests[i];
        const Row& row = m_rows[i];
        const QDateTime created = FromUnixSeconds(test.created);
        // The day in the strip, with the time when two tests share it; the time always in the hint.
        row.date->setText(recentTestDate(recent->tests, i));
        row.date->setToolTip(
            tr("Test %1 of %2").arg(test.testId).arg(created.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        // A test in which nothing was struck in time has no reaction time.
        row.rtAve->setText(test.rtAve > 0 ? QStringLiteral("%1 ms").arg(roundedMs(test.rtAve))
                                          : QStringLiteral("-"));
        // Hits are shown as a whole percent rounded with qRound, so 87.5 becomes 88%.
        row.hits->setText(QStringLiteral("%1%").arg(qRound(test.goHits)));
    }
    if (!recent->change) {
        showNote(tr("No baseline yet: tests of a testing program and tests without hits do not count."));
        return;
    }
    const ChangeTexts texts = changeTexts(*recent->change);
    // The change with its verdict (or "not enough tests (2)"); the baseline and the noise in the hint.
    QStringList detail;
    // Empty lines are skipped, so the tooltip has no blank lines; when all three are empty, the
    // tooltip is empty.
    for (const QString& line : {texts.baseline, texts.noise, texts.settling})
        if (!line.isEmpty())
            detail << line;
    showNote(texts.summary, detail.join(QLatin1Char('\n')));
}

// Clears the text and tooltip of every row label; the change label is left to showNote.
void ClientHistoryStrip::clearRows() {
    for (const Row& row : m_rows) {
        for (QLabel* label : {row.date, row.rtAve, row.hits}) {
            label->clear();
            label->setToolTip(QString());
        }
    }
}

// The detail defaults to empty text, which also removes an earlier tooltip.
void ClientHistoryStrip::showNote(const QString& text, const QString& detail) {
    m_change->setText(text);
    m_change->setToolTip(detail);
}

} // namespace kez
