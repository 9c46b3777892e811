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
    setWindowTitle(QStringLiteral("Edit Test Comment"));
    Label1 = named(new QLabel(QStringLiteral("Comment:"), this), "Label1");
    MemoEditText = named(new QPlainTextEdit(this), "MemoEditText");
    MemoEditText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonSave = named(new QPushButton(QStringLiteral("Save Changes"), this), "ButtonSave");
    ButtonExit = named(new QPushButton(QStringLiteral("Exit"), this), "ButtonExit");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(MemoEditText);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(ButtonSave, &QPushButton::clicked, this, [this] {
        m_saved = true;
        accept();
    });
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEditText::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("编辑训练评论"));
    Label1->setText(QStringLiteral("评论"));
    ButtonExit->setText(QStringLiteral("退出"));
    ButtonSave->setText(QStringLiteral("保存"));
    m_saved = false;
    QDialog::showEvent(event);
}

} // namespace kez
