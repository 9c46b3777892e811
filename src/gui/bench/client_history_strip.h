#pragma once
// The bench's history strip: the last five tests of the client on the bench with the protocol
// on the bench (date, RT Ave, hits), newest first, and the change of the client's series on
// this protocol against its baseline. It reads the bench's database when the client or the
// protocol changes and when it is told a test was stored; never while a test runs (the
// client and protocol cannot change then, and a test is stored after it).

#include <QGroupBox>
#include <QString>
#include <array>

class QLabel;

namespace kez {

class ClientHistoryStrip : public QGroupBox {
    Q_OBJECT

public:
    static constexpr int ShownTests = 5;

    // `connectionName`: the database connection to read through (opened by the bench).
    explicit ClientHistoryStrip(QString connectionName, QWidget* parent = nullptr);

    // The client and protocol on the bench (ids as decimal text, empty when none). Reads only
    // when either differs from what is shown.
    void showFor(const QString& clientId, const QString& protocolId);
    // Reads again for the same client and protocol (a test of theirs may have been stored).
    void refresh();

    // Row r (0 = newest): date, RT Ave, hits. Empty texts where there is no test.
    QLabel* dateLabel(int row) const { return m_rows[row].date; }
    QLabel* rtAveLabel(int row) const { return m_rows[row].rtAve; }
    QLabel* hitsLabel(int row) const { return m_rows[row].hits; }
    // The change against the baseline, or why there is nothing to show.
    QLabel* changeLabel() const { return m_change; }

private:
    struct Row {
        QLabel* date = nullptr;
        QLabel* rtAve = nullptr;
        QLabel* hits = nullptr;
    };
    void clearRows();
    void showNote(const QString& text, const QString& detail = QString());

    QString m_connectionName;
    QString m_clientId;
    QString m_protocolId;
    bool m_shown = false; // something was shown for m_clientId and m_protocolId
    std::array<Row, ShownTests> m_rows;
    QLabel* m_change = nullptr;
};

} // namespace kez
