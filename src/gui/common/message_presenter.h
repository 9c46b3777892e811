#pragma once
// How a window tells the operator something: a message box in the program, a recorder in
// tests (so no test ever blocks on a modal box).

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace kez {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // A plain notice with an OK button (caption and text as given).
    virtual void inform(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A database statement failed: `sqliteText` is SQLite's own message.
    virtual void databaseError(QWidget* parent, const QString& sqliteText) = 0;
    // Something failed that the operator must know about (shown with the error icon).
    virtual void error(QWidget* parent, const QString& caption, const QString& text) {
        inform(parent, caption, text);
    }
};

class MessageBoxPresenter : public MessagePresenter {
public:
    void inform(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox::information(parent, caption, text);
    }
    void databaseError(QWidget* parent, const QString& sqliteText) override {
        QMessageBox::warning(parent, QStringLiteral("Database error"), sqliteText);
    }
    void error(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox::critical(parent, caption, text);
    }
};

} // namespace kez
