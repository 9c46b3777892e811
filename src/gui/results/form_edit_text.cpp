/*
 * Builds the comment editor: a label, a text box with a permanent scroll bar, and two buttons laid
 * out under it. Only Save Changes sets the saved flag before accepting. Exit rejects, as does
 * closing the window, so a caller that runs exec() and then reads Saved() can tell a save from
 * every other way out.
 */
#include "results/form_edit_text.h"

#include "common/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kez {

TFormEditText::TFormEditText(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEditText"));
    setWindowTitle(tr("Edit Test Comment"));
    Label1 = named(new QLabel(tr("Comment:"), this), "Label1");
    MemoEditText = named(new QPlainTextEdit(this), "MemoEditText");
    MemoEditText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonSave = named(new QPushButton(tr("Save Changes"), this), "ButtonSave");
    ButtonExit = named(new QPushButton(tr("Exit"), this), "ButtonExit");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(MemoEditText);
    layout->addLayout(buttons);
    resize(420, 260);

    // The flag is set before accept(), so it is already true when exec() returns to the caller.
    connect(ButtonSave, &QPushButton::clicked, this, [this] {
        m_saved = true;
        accept();
    });
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The flag is cleared on each showing, so one dialog can be reused: a save in an earlier exec()
// does not carry over into a later Exit.
void TFormEditText::showEvent(QShowEvent* event) {
    m_saved = false;
    QDialog::showEvent(event);
}

} // namespace kez
