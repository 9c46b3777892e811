#pragma once
// Small helpers for building the bench's fixed layout: every control has a name and a place.

#include <QFrame>
#include <QString>
#include <QWidget>

namespace kez::building {

template <typename Widget>
Widget* place(Widget* widget, const char* name, int x, int y, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// A raised panel that groups an area of the bench.
inline QFrame* panel(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* frame = place(new QFrame(parent), name, x, y, width, height);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    QPalette face = frame->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    frame->setPalette(face);
    return frame;
}

} // namespace kez::building
