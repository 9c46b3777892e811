#pragma once
// Stands in for message boxes in window tests: records what the operator would have seen.

#include "common/message_presenter.h"

#include <QStringList>
#include <functional>

namespace kez::testing {

class RecordingPresenter : public MessagePresenter {
public:
    struct Message {
        QString caption;
        QString text;
        bool error = false;  // shown with the error icon
        QStringList buttons; // a question's buttons (empty for a notice)
    };
    void inform(QWidget*, const QString& caption, const QString& text) override {
        messages.append({caption, text, false, {}});
        if (whenShown)
            whenShown(messages.last());
    }
    void databaseError(QWidget*, const QString& sqliteText) override { databaseErrors << sqliteText; }
    void error(QWidget*, const QString& caption, const QString& text) override {
        messages.append({caption, text, true, {}});
        if (whenShown)
            whenShown(messages.last());
    }

    // A question is recorded as a message (with its buttons) and answered with the next of
    // `answers` (the last button once they run out).
    int ask(QWidget*, const QString& caption, const QString& text, const QStringList& buttons) override {
        messages.append({caption, text, false, buttons});
        if (whenShown)
            whenShown(messages.last());
        return answers.isEmpty() ? int(buttons.size()) - 1 : answers.takeFirst();
    }

    QList<Message> messages;
    QStringList databaseErrors;
    QList<int> answers;
    // Runs while the box would be open (a test looks at the program's state then).
    std::function<void(const Message&)> whenShown;
};

} // namespace kez::testing
