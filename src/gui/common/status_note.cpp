/*
 * Fits notes to a status bar's width. wordsThatFit cuts a text after a word, or beside a Chinese
 * character, and adds an ellipsis. StatusNote keeps the whole note and its hint, and shows what
 * fits again on each resize and once the bar has laid it out after showing. When a note is cut,
 * its tooltip holds the whole text. NotesStatusBar and StatusNote ask for no width, so the window
 * decides it.
 */
#include "common/status_note.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QTimer>

namespace kez {

namespace {

// Chinese is written without blanks between words: a line may break beside any of its
// characters and punctuation marks.
bool isChinese(QChar c) {
    const char16_t code = c.unicode();
    return c.script() == QChar::Script_Han || (code >= 0x3000 && code <= 0x303F) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

} // namespace

QString wordsThatFit(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    QString fitting;
    // Each end is a possible cut before text[end]: in "ab cd" the cut at end 2 gives "ab…". A
    // longer start is never narrower, so the first one too wide ends the search. fitting keeps the
    // last one that fit, or stays empty.
    for (qsizetype end = 1; end < text.size(); ++end) {
        const QChar before = text.at(end - 1);
        const QChar after = text.at(end);
        const bool wordEnds = (after.isSpace() && !before.isSpace()) || isChinese(before) || isChinese(after);
        if (!wordEnds)
            continue;
        // Trimming drops the blank before the cut, so the ellipsis follows the word directly.
        const QString start = text.left(end).trimmed() + ellipsis;
        if (metrics.horizontalAdvance(start) > width)
            break;
        fitting = start;
    }
    return fitting;
}

QString fileWrittenNote(const QString& path) {
    return QCoreApplication::translate("kez::StatusNote", "File written: %1")
        .arg(QDir::toNativeSeparators(path));
}

QString filesWrittenNote(int count, const QString& folder) {
    return QCoreApplication::translate("kez::StatusNote", "%1 files written in %2")
        .arg(count)
        .arg(QDir::toNativeSeparators(folder));
}

StatusNote::StatusNote(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void StatusNote::setNote(const QString& text, const QString& hint) {
    m_note = text;
    m_hint = hint;
    fit();
    updateGeometry();
}

QSize StatusNote::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize StatusNote::sizeHint() const {
    const QSize shown = QLabel::sizeHint();
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin() + 2 * indent();
    // Asks for the whole note's width, not the shown text's, so the bar offers room to show it
    // all.
    return QSize(fontMetrics().horizontalAdvance(m_note) + margins + 2, shown.height());
}

void StatusNote::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusNote::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // The bar lays a note out after showing it: until then it holds its whole text.
    setText(m_note);
    // Fits again after the bar's layout, when contentsRect has its real width.
    QTimer::singleShot(0, this, &StatusNote::fit);
}

void StatusNote::fit() {
    // A hidden note keeps its whole text, since its room is not known yet.
    const QString shown =
        isVisible() ? wordsThatFit(m_note, fontMetrics(), contentsRect().width() - 2 * margin()) : m_note;
    // Set only when it changes: setText asks the bar for a new layout, which resizes this again.
    if (shown != text())
        setText(shown);
    const bool whole = shown == m_note;
    QString tip = m_hint;
    // A cut note's tooltip holds the whole note, then a blank line and the hint, if there is one.
    if (!whole)
        tip = m_hint.isEmpty() ? m_note : m_note + QStringLiteral("\n\n") + m_hint;
    setToolTip(tip);
}

QSize NotesStatusBar::sizeHint() const {
    // Asks for no width, so a window of fixed size keeps its width and the notes share it.
    return QSize(0, QStatusBar::sizeHint().height());
}

} // namespace kez
