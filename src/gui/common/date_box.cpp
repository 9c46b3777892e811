#include "common/date_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

namespace kez {

namespace {

bool isSeparator(const QString& text) {
    return text == QLatin1String("-") || text == QLatin1String("/") || text == QLatin1String(".");
}

} // namespace

TypableDateEdit::TypableDateEdit(QWidget* parent) : QDateTimeEdit(parent) {
    // The box's own locale: digits and '-' only, never the system's month or weekday names.
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(false);
    lineEdit()->installEventFilter(this);
}

void TypableDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    if (isSeparator(typed) && m_movedOn) {
        // The section before was full and the cursor already stands in the next one.
        m_movedOn = false;
        event->accept();
        return;
    }
    if ((digit || isSeparator(typed)) && lineEdit()->selectedText() == lineEdit()->text()) {
        // The whole date selected: typing starts with the year.
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    const int sectionBefore = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    m_movedOn = digit && currentSectionIndex() != sectionBefore;
}

void TypableDateEdit::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    m_movedOn = false;
    selectCurrentSection();
}

bool TypableDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        m_movedOn = false;
        // A click into a section selects it once the click has placed the cursor, so what is
        // typed next replaces it instead of being refused as a fifth digit of the year. A drag
        // that selected text keeps its selection.
        QTimer::singleShot(0, this, [this] {
            if (!lineEdit()->hasSelectedText())
                selectCurrentSection();
        });
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void TypableDateEdit::selectCurrentSection() {
    setSelectedSection(currentSection());
}

} // namespace kez
