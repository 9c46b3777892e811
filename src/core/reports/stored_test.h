#pragma once
// One stored test as the analysis windows read it: the summary cells of the results list
// (by their headings) and its result rows in step order. Tests are read by id; an id that
// no longer exists reads as an empty test, so stepping through ids never fails.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kez {

struct TestStep {
    int aux = 0; // 0 a Go step, else a No-Go step
    int q = 0;
    int l = 0;
    int time1 = 0;
    int time2 = 0;

    bool isNoGo() const { return aux != 0; }
};

struct StoredTest {
    qint64 testId = 0;
    bool found = false;            // false: the id names no test (every cell empty)
    int modeCode = 0;              // test_TYPE, which decides which stored time is the reaction
    int panelType = 0;             // test_PANEL_TYPE: 0 80 lights, 1 32 upright, 2 32 on its side
    qint64 created = 0;            // test_CREATION
    QHash<QString, QString> cells; // by heading: "DateTime", "Client", "RT Min", ...
    std::vector<TestStep> steps;

    QString cell(const QString& heading) const { return cells.value(heading); }
    // The cell as an integer; 0 when it is empty or not a number.
    int integer(const QString& heading) const { return cells.value(heading).toInt(); }
    // The step's reaction time by the test's mode (see reactionTimeOf); 0 for a miss.
    int reactionTime(const TestStep& step) const;
};

// The headings of the test's data panel, in the order it lists them.
const QStringList& dataPanelHeadings();

// Reads tests through one connection. Every id goes in as a bound value.
class StoredTestReader {
public:
    explicit StoredTestReader(QSqlDatabase db) : m_db(std::move(db)) {}

    // The test with its steps; nothing (and the reason in *error) when a statement fails.
    std::optional<StoredTest> read(qint64 testId, QString* error = nullptr) const;
    // The highest test id ever given (0 when none was); nothing on failure.
    std::optional<qint64> lastTestId(QString* error = nullptr) const;
    // The client's next (or previous) test after (before) `testId`; 0 when there is none.
    std::optional<qint64> nextTestOfClient(qint64 clientId, qint64 testId, QString* error = nullptr) const;
    std::optional<qint64> previousTestOfClient(qint64 clientId, qint64 testId,
                                               QString* error = nullptr) const;

private:
    std::optional<qint64> neighbourOfClient(qint64 clientId, qint64 testId, bool forward,
                                            QString* error) const;

    QSqlDatabase m_db;
};

} // namespace kez
