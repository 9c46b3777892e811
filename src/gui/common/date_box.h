#pragma once
// A date box a coach can type into: the date as digits, year first (2024-03-09), the same in
// every interface language and on every system (a long date of the system's language begins
// with a weekday no one can type). Typing starts a section afresh: in a box entered by Tab or by
// a click, or wholly selected, "1985-06-15" or "19850615" gives that day; a full section moves
// on by itself, and a '-' typed just after does not move on again. The arrow keys and the
// spin buttons still step the section the cursor is in.

#include <QDateTimeEdit>

namespace kez {

class TypableDateEdit : public QDateTimeEdit {
public:
    explicit TypableDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The box's text field takes the clicks.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectCurrentSection();

    // The last key filled a section and the cursor moved on by itself.
    bool m_movedOn = false;
};

} // namespace kez
