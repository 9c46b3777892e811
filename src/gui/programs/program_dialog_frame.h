#pragma once
// What the testing program's small dialogs share: a fixed size, a title bar without a close
// box (each is left only by its own buttons), and modality to the window that opens them.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace kez {

inline void setUpProgramDialog(QDialog& dialog, const char* name, int width, int height) {
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFixedSize(width, height);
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
