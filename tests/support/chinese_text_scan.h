#pragma once
// Finds Chinese in the texts a window shows: the check that the English interface leaves no
// Chinese caption behind. A window is scanned with everything on it (hidden controls too: a mode
// or a state shows them later), its menus and actions; the other windows it owns (dialogs, tool
// windows) are scanned on their own, so a test names the windows it vouches for. Cell values are
// data and are not scanned; table headings are.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace kez::testing {

// CJK ideographs (with extension A), compatibility ideographs, CJK punctuation and the fullwidth
// forms (fullwidth brackets, commas and colons give a Chinese caption away as well).
inline bool isChineseCharacter(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

inline bool holdsChinese(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (isChineseCharacter(c))
            return true;
    }
    return false;
}

struct ChineseTextFinding {
    QString objectName; // of the widget or action that shows the text
    QString property;   // which of its texts
    QString text;
};

namespace detail {

inline void check(QList<ChineseTextFinding>& found, const QObject* owner, const char* property,
                  const QString& text) {
    if (holdsChinese(text))
        found.append({owner->objectName(), QString::fromLatin1(property), text});
}

inline void scanAction(QList<ChineseTextFinding>& found, const QAction* action) {
    check(found, action, "action text", action->text());
    check(found, action, "action tooltip", action->toolTip());
    check(found, action, "action status tip", action->statusTip());
}

inline void scanItemHeadings(QList<ChineseTextFinding>& found, const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        check(found, view, "column heading", model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant heading = model->headerData(row, Qt::Vertical);
        // Unnamed rows are numbered by the view; only a row given a heading of its own counts.
        if (heading.typeId() == QMetaType::QString)
            check(found, view, "row heading", heading.toString());
    }
}

inline void scanWidget(QList<ChineseTextFinding>& found, const QWidget* widget) {
    if (widget->isWindow())
        check(found, widget, "window title", widget->windowTitle());
    check(found, widget, "tooltip", widget->toolTip());
    check(found, widget, "status tip", widget->statusTip());
    check(found, widget, "what's this", widget->whatsThis());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        check(found, widget, "text", label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        check(found, widget, "text", button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        check(found, widget, "title", box->title());
    if (const auto* menu = qobject_cast<const QMenu*>(widget))
        check(found, widget, "menu title", menu->title());
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        check(found, widget, "placeholder", edit->placeholderText());
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        check(found, widget, "placeholder", edit->placeholderText());
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        check(found, widget, "placeholder", edit->placeholderText());
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            check(found, widget, "item", combo->itemText(i));
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            check(found, widget, "tab", tabs->tabText(i));
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        scanItemHeadings(found, view);
    if (const auto* bar = qobject_cast<const QStatusBar*>(widget))
        check(found, widget, "status message", bar->currentMessage());
    for (const QAction* action : widget->actions())
        scanAction(found, action);
}

inline void scanTree(QList<ChineseTextFinding>& found, const QWidget* widget) {
    scanWidget(found, widget);
    for (const QObject* child : widget->children()) {
        if (const auto* action = qobject_cast<const QAction*>(child)) {
            scanAction(found, action);
            continue;
        }
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        // Another window is scanned on its own; a menu pops up as a window of its own but
        // belongs to the window that holds it.
        if (!childWidget || (childWidget->isWindow() && !qobject_cast<const QMenu*>(childWidget)))
            continue;
        scanTree(found, childWidget);
    }
}

} // namespace detail

// Every text of `window` (and of what it holds, other windows apart) with a Chinese character.
inline QList<ChineseTextFinding> chineseTexts(const QWidget* window) {
    QList<ChineseTextFinding> found;
    detail::scanTree(found, window);
    return found;
}

// One line a finding: "objectName (property): text".
inline QString describe(const QList<ChineseTextFinding>& found) {
    QStringList lines;
    for (const ChineseTextFinding& f : found)
        lines << QStringLiteral("%1 (%2): %3").arg(f.objectName.isEmpty() ? QStringLiteral("<unnamed>") : f.objectName,
                                                    f.property, f.text);
    return lines.join(QLatin1Char('\n'));
}

} // namespace kez::testing
