#pragma once
// A one-line note for a status bar that never cuts a word: when its text is wider than the room
// it is given, it shows the words that fit followed by an ellipsis, and its hint holds the whole
// text. Its smallest width is nothing: in a NotesStatusBar (below) a long note never widens a
// window of fixed size; the bar shares its room out and each note keeps what fits.

#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace kez {

// The longest start of `text` that ends at a word and, with an ellipsis after it, is no wider
// than `width` in `metrics`; `text` itself when it fits whole. Nothing when not even its first
// word fits.
QString wordsThatFit(const QString& text, const QFontMetrics& metrics, int width);

// The confirmations a window gives after writing files, naming what was written.
QString fileWrittenNote(const QString& path);
QString filesWrittenNote(int count, const QString& folder);

class StatusNote : public QLabel {
public:
    explicit StatusNote(QWidget* parent = nullptr);

    // The whole text, and a hint shown with it (under the whole text when the bar cuts it).
    void setNote(const QString& text, const QString& hint = QString());
    QString note() const { return m_note; }
    // Whether the bar shows the note whole (a note cut short says so in its hint).
    bool isWhole() const { return text() == m_note; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fit();

    QString m_note;
    QString m_hint;
};

// A status bar that never widens its window (a main window asks its status bar how wide it
// wants to be, and one of fixed size grows to that): its notes share the window's width.
class NotesStatusBar : public QStatusBar {
public:
    using QStatusBar::QStatusBar;
    QSize sizeHint() const override;
};

} // namespace kez
