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
        bool error = false; // shown with the error icon
    };
    void inform(QWidget*, const QString& caption, const QString& text) override {
        messages.append({caption, text});
        if (whenShown)
            whenShown(messages.last());
    }
    void databaseError(QWidget*, const QString& sqliteText) override { databaseErrors << sqliteText; }
    void error(QWidget*, const QString& caption, const QString& text) override {
        messages.append({caption, text, true});
        if (whenShown)
            whenShown(messages.last());
    }

    QList<Message> messages;
    QStringList databaseErrors;
    // Runs while the box would be open (a test looks at the program's state then).
    std::function<void(const Message&)> whenShown;
};

} // namespace kez::testing
