#pragma once
// How a window tells the operator something: a message box in the program, a recorder in
// tests (so no test ever blocks on a modal box).

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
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
    // A question answered with one of `buttons` (the first is the default, the last the one a
    // closed box counts as). Returns the index of the button chosen.
    virtual int ask(QWidget* parent, const QString& caption, const QString& text,
                    const QStringList& buttons) {
        inform(parent, caption, text);
        return int(buttons.size()) - 1;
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
    int ask(QWidget* parent, const QString& caption, const QString& text,
            const QStringList& buttons) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
        QList<QAbstractButton*> added;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            added << box.addButton(buttons[i], i + 1 == buttons.size() && buttons.size() > 1
                                                   ? QMessageBox::RejectRole
                                                   : QMessageBox::AcceptRole);
        if (!added.isEmpty()) {
            box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
            box.setEscapeButton(added.last());
        }
        box.exec();
        const qsizetype chosen = added.indexOf(box.clickedButton());
        return chosen < 0 ? int(buttons.size()) - 1 : int(chosen);
    }
};

} // namespace kez
