#pragma once
// What the testing program's small dialogs share: a fixed size, a title bar without a close
// box, no way out but their own buttons, and modality to the window that opens them.

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kez {

// Keeps a program dialog open against Esc and against a close from the window system, which
// would otherwise reject it: a rejected stage result reads as Exit and loses the assessment,
// a rejected countdown starts the next block at once. The dialog's own buttons still close it.
class ClosedOnlyByItsButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

inline void setUpProgramDialog(QDialog& dialog, const char* name, int width, int height) {
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFixedSize(width, height);
    dialog.installEventFilter(new ClosedOnlyByItsButtons(&dialog));
}

template <typename W> W* placed(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

inline QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = placed(new QLabel(text, parent), name, x, y, w, h);
    label->setAlignment(alignment);
    return label;
}

inline QPushButton* placedButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                                 int h) {
    return placed(new QPushButton(text, parent), name, x, y, w, h);
}

} // namespace kez
