#pragma once

#include <QLatin1String>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace kez {

// Gives a new control its objectName (the name tests and callers find it by) and returns it.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Makes a control of type W with its objectName.
template <typename W> W* makeNamed(const QString& name, QWidget* parent = nullptr) {
    W* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// A push button that Enter in a field of the window does not press.
inline QPushButton* namedButton(const QString& name, const QString& caption) {
    QPushButton* button = makeNamed<QPushButton>(name);
    button->setText(caption);
    button->setAutoDefault(false);
    return button;
}

} // namespace kez
