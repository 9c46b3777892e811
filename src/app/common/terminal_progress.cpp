#include "terminal_progress.h"

#include "subcommands.h"

#include <unistd.h>

namespace kez {

namespace {
// How often the line is rewritten at most.
constexpr qint64 RewriteIntervalMs = 100;
// Back to the line's start, then the new text and "erase to the end of the line".
const QString LineStart = QStringLiteral("\r");
const QString EraseToEnd = QStringLiteral("\x1b[K");
} // namespace

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

TerminalProgress::TerminalProgress() : TerminalProgress(standardError(), standardErrorIsTerminal()) {}

TerminalProgress::TerminalProgress(QTextStream& terminal, bool shown)
    : m_terminal(shown ? &terminal : nullptr) {}

TerminalProgress::~TerminalProgress() {
    clear();
}

void TerminalProgress::report(const QString& line, qint64 done, qint64 total) {
    if (!m_terminal)
        return;
    const bool firstOrLast = !m_lineShown || done >= total;
    if (!firstOrLast && m_sinceWritten.isValid() && m_sinceWritten.elapsed() < RewriteIntervalMs)
        return;
    *m_terminal << LineStart << line.arg(done).arg(total) << EraseToEnd;
    m_terminal->flush();
    m_sinceWritten.start();
    m_lineShown = true;
}

void TerminalProgress::clear() {
    if (!m_terminal || !m_lineShown)
        return;
    *m_terminal << LineStart << EraseToEnd;
    m_terminal->flush();
    m_lineShown = false;
}

} // namespace kez
