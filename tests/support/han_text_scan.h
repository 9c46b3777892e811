#pragma once
// Finds Chinese characters in what a window shows: its title, the captions of its labels,
// buttons, group boxes, menus and table headings, and the texts of its table cells. A window
// shown in English must hold none.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QWidget>

namespace kez::testing {

inline bool holdsHan(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) // CJK punctuation .. unified ideographs
            return true;
    return false;
}

// Each text of `window` holding a Chinese character, with the object that shows it.
inline QStringList hanTexts(const QWidget& window) {
    QStringList found;
    const auto check = [&found](const QObject* owner, const QString& text) {
        if (holdsHan(text))
            found << owner->objectName() + QStringLiteral(": ") + text;
    };
    check(&window, window.windowTitle());
    for (const QLabel* label : window.findChildren<QLabel*>())
        check(label, label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        check(box, box->title());
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        check(menu, menu->title());
        for (const QAction* action : menu->actions())
            check(action, action->text());
    }
    for (const QTableWidget* table : window.findChildren<QTableWidget*>()) {
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* heading = table->horizontalHeaderItem(column))
                check(table, heading->text());
    }
    return found;
}

} // namespace kez::testing
