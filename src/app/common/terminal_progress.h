#pragma once
// Progress of a long command-line job for the operator watching it: one line on stderr,
// rewritten in place ("tests: 1200 of 5000 rows"), and cleared before the command prints its
// own lines, so the terminal never shows a half-overwritten line. It writes nothing at all when
// stderr is not a terminal: scripts, pipes and logs see exactly the output they always saw.

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

namespace kez {

// Whether this process's stderr is a terminal.
bool standardErrorIsTerminal();

class TerminalProgress {
public:
    // On the process's stderr, when that is a terminal.
    TerminalProgress();
    // On `terminal`, or nowhere when `shown` is false.
    TerminalProgress(QTextStream& terminal, bool shown);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool shown() const { return m_terminal != nullptr; }

    // `line` with %1 the count done and %2 the total ("tests: %1 of %2 rows"). Rewrites the line
    // a few times a second at most (a terminal that scrolls thousands of lines slows the job
    // down); the first count after a clear and the total are always written.
    void report(const QString& line, qint64 done, qint64 total);
    // Removes the line: call it before printing anything else, to stdout or stderr.
    void clear();

private:
    QTextStream* m_terminal = nullptr;
    QElapsedTimer m_sinceWritten;
    bool m_lineShown = false;
};

} // namespace kez
