/*
 * Builds a fixed-size modal about box whose background is a drawn picture filling the whole
 * dialog, with white captions laid over it at fixed pixel places and an OK button in the lower
 * right. The constructor lays out the widgets with placeholder texts. Each time the dialog is
 * shown, showEvent runs FormShow, which replaces the captions with translated ones and asks the
 * linked SQLite library for its version.
 */
#include "dialogs/about_box.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <sqlite3.h>

namespace kez {

namespace {

QPixmap backgroundPicture() {
    QPixmap picture(TFormAbout::PictureWidth, TFormAbout::PictureHeight);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, TFormAbout::PictureHeight);
    gradient.setColorAt(0.0, QColor(16, 40, 96));
    gradient.setColorAt(1.0, QColor(4, 120, 160));
    painter.fillRect(picture.rect(), gradient);
    // A row of panel lights along the top edge.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lights[] = {Qt::red, QColor(0, 255, 0), Qt::blue, QColor(0, 255, 255), Qt::yellow};
    for (int i = 0; i < 5; ++i) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(lights[i]);
        // Each light is 18 pixels across and they are 26 apart: the fifth (i = 4) spans x 120 to
        // 138, leaving an 8-pixel gap between neighbours.
        painter.drawEllipse(QRectF(16 + 26 * i, 14, 18, 18));
    }
    return picture;
}

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, int y, int pixelSize) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Labels span the picture's width less 16 pixels on each side and are 10 pixels taller than
    // their text. At 14 pixels each label is 24 tall, so the rows at y 92, 116 and 140 sit edge to
    // edge.
    label->setGeometry(16, y, TFormAbout::PictureWidth - 32, pixelSize + 10);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

QString sqliteLibraryVersion() {
    const char* version = sqlite3_libversion();
    return version ? QString::fromLatin1(version) : QString();
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About KEZ"));
    setModal(true);
    setFixedSize(PictureWidth, PictureHeight);

    // Created before the captions and the button, so as the first child it is stacked beneath
    // them.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, PictureWidth, PictureHeight);
    Image1->setPixmap(backgroundPicture());

    LabelEHCT = textLabel(this, "LabelEHCT", QStringLiteral("eye-hand coordination trainer"), 44, 18);
    QFont emphasis = LabelEHCT->font();
    emphasis.setBold(true);
    emphasis.setItalic(true);
    LabelEHCT->setFont(emphasis);
    LabelVersionKEZ =
        textLabel(this, "LabelVersionKEZ", QStringLiteral("Software Version: KEZ Profesional v1.00"), 92, 14);
    LabelVersionDB = textLabel(this, "LabelVersionDB", QStringLiteral("Database Version: 1.00"), 116, 14);
    LabelVersionDBCore =
        textLabel(this, "LabelVersionDBCore", QStringLiteral("SQLite Version: Not Found"), 140, 14);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    // 80 by 28 at x 250, y 184, which leaves 12 pixels to the right and bottom edges of the 342 by
    // 224 dialog.
    ButtonOK->setGeometry(PictureWidth - 92, PictureHeight - 40, 80, 28);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAbout::FormShow() {
    setWindowTitle(tr("About KEZ"));
    ButtonOK->setText(tr("OK"));
    LabelVersionDB->setText(tr("Database Version: %1").arg(QStringLiteral("1.00")));
    LabelVersionKEZ->setText(tr("Software Version: %1").arg(QStringLiteral("KEZ Professional v1.04")));
    // Without a known engine version the label keeps its prefix alone.
    LabelVersionDBCore->setText(tr("SQLite Version: %1").arg(sqliteLibraryVersion()));
}

void TFormAbout::showEvent(QShowEvent* event) {
    // Runs before the base handler, so the captions are already replaced when the dialog is first
    // painted.
    FormShow();
    QDialog::showEvent(event);
}

} // namespace kez
