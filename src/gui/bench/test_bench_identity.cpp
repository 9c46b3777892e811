// The top of the bench: the logo, the four large buttons, who is tested by whom, and where
// the protocol comes from.

#include "bench/bench_building.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kez {

using building::panel;
using building::place;

namespace {

// Makes a 49 x 49 tool button at y 4 and the given x, with its caption under a 20 x 20 icon from
// the parent's style. The four callers use x 575, 627, 679 and 731: a pitch of 52, so each button
// has a 3-pixel gap before the next.
QToolButton* glyphButton(QWidget* parent, const char* name, int x, const QString& caption,
                         QStyle::StandardPixmap glyph) {
    auto* button = place(new QToolButton(parent), name, x, 4, 49, 49);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Without auto-raise the button's frame is drawn all the time, not only under the mouse.
    button->setAutoRaise(false);
    return button;
}

// Makes a 24-high edit the operator can read but not type into. The 80-character limit also cuts
// down text set from code, not only typed text.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int x, int y, int width) {
    auto* edit = place(new QLineEdit(parent), name, x, y, width, 24);
    edit->setReadOnly(true);
    edit->setMaxLength(80);
    return edit;
}

// Makes a read-only edit that is hidden from the start; it keeps its text out of sight, at the
// corner of its parent.
QLineEdit* hiddenEdit(QWidget* parent, const char* name) {
    auto* edit = place(new QLineEdit(parent), name, 0, 0, 40, 24);
    edit->setReadOnly(true);
    edit->hide();
    return edit;
}

} // namespace

// The logo panel spans x 4 to 570, and the first large button starts just after it, at 575.
void TFormTestBench::buildTopRow(QWidget* client) {
    PanelActiveLogo = panel(client, "PanelActiveLogo", 4, 4, 566, 53);
    const QColor logoColours[] = {Qt::red, QColor(0, 255, 0), Qt::blue, QColor(0, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        auto* dot = new LightShape(PanelActiveLogo);
        dot->setObjectName(QStringLiteral("ShapeLogo%1").arg(i + 1));
        // The dots form a 2 x 2 grid on a 20-pixel pitch. For example, i = 3 gives column 1 and
        // row 1, so the dot sits at (30, 26).
        dot->setGeometry(10 + (i % 2) * 20, 6 + (i / 2) * 20, 18, 18);
        dot->setFillColour(logoColours[i]);
    }
    // The dots end at x 48, so the name starts just right of them, at 58.
    auto* name = place(new QLabel(QStringLiteral("KEZ"), PanelActiveLogo), "LabelLogoName", 58, 4, 80, 44);
    QFont big = name->font();
    big.setPixelSize(30);
    big.setBold(true);
    name->setFont(big);
    auto* motto = place(new QLabel(QStringLiteral("eye-hand coordination trainer"), PanelActiveLogo),
                        "LabelLogoText", 140, 14, 400, 26);
    QFont italic = motto->font();
    italic.setPixelSize(16);
    italic.setItalic(true);
    italic.setBold(true);
    motto->setFont(italic);

    ButtonRun = glyphButton(client, "ButtonRun", 575, QStringLiteral("Run"), QStyle::SP_MediaPlay);
    ButtonStop = glyphButton(client, "ButtonStop", 627, QStringLiteral("Stop"), QStyle::SP_MediaStop);
    ButtonShuffle =
        glyphButton(client, "ButtonShuffle", 679, QStringLiteral("Shuffle"), QStyle::SP_BrowserReload);
    // Shuffle starts disabled, as MenuShuffle does in buildMenus.
    ButtonShuffle->setEnabled(false);
    ButtonResults = glyphButton(client, "ButtonResults", 731, QStringLiteral("Results"),
                                QStyle::SP_FileDialogDetailedView);
}

void TFormTestBench::buildIdentityPanel(QWidget* client) {
    // The panel sits under the top row: 4 + 53 for the logo panel plus a 4-pixel gap gives y 61.
    PanelIdentity = panel(client, "PanelIdentity", 4, 61, 316, 151);

    LabelAdmin = place(new QLabel(QStringLiteral("Admin"), PanelIdentity), "LabelAdmin", 8, 8, 52, 20);
    EditAdmin = readOnlyEdit(PanelIdentity, "EditAdmin", 60, 6, 150);
    ButtonAdministrator = place(new QPushButton(QStringLiteral("Admin Search"), PanelIdentity),
                                "ButtonAdministrator", 214, 6, 94, 24);
    EditAdminID = hiddenEdit(PanelIdentity, "EditAdminID");

    LabelUserName =
        place(new QLabel(QStringLiteral("Client"), PanelIdentity), "LabelUserName", 8, 38, 52, 20);
    EditName = readOnlyEdit(PanelIdentity, "EditName", 60, 36, 150);
    ButtonUser =
        place(new QPushButton(QStringLiteral("Client Search"), PanelIdentity), "ButtonUser", 214, 36, 94, 24);
    EditUID = hiddenEdit(PanelIdentity, "EditUID");

    LabelComments =
        place(new QLabel(QStringLiteral("Test Comments"), PanelIdentity), "LabelComments", 8, 66, 200, 18);
    // The memo fills the panel's width below its label: 8 + 300 leaves an 8-pixel margin inside
    // the 316-wide panel.
    MemoTestComments = place(new QPlainTextEdit(PanelIdentity), "MemoTestComments", 8, 86, 300, 58);
    // The text stays for the client's whole visit, so the box says where it goes.
    MemoTestComments->setToolTip(QStringLiteral(
        "Stored with every following test of this client; cleared when another client is chosen."));
}

void TFormTestBench::buildProtocolPanel(QWidget* client) {
    // The panel sits beside the identity panel: 4 + 316 + 4 gives x 324.
    PanelProtocol = panel(client, "PanelProtocol", 324, 61, 254, 151);

    GroupProtocolSource = place(new QGroupBox(QStringLiteral("Protocol Source"), PanelProtocol),
                                "GroupProtocolSource", 4, 2, 246, 84);
    // The four buttons form a 2 x 2 grid of 112 x 26 buttons, with columns at x 8 and 126 and rows
    // at y 20 and 50.
    ButtonDesignBench = place(new QPushButton(QStringLiteral("Design Bench"), GroupProtocolSource),
                              "ButtonDesignBench", 8, 20, 112, 26);
    ButtonPresetSearch = place(new QPushButton(QStringLiteral("Preset"), GroupProtocolSource),
                               "ButtonPresetSearch", 126, 20, 112, 26);
    ButtonProtocol = place(new QPushButton(QStringLiteral("Search"), GroupProtocolSource), "ButtonProtocol",
                           8, 50, 112, 26);
    btTesting = place(new QPushButton(QStringLiteral("Testing Program"), GroupProtocolSource), "btTesting",
                      126, 50, 112, 26);

    Label1 = place(new QLabel(QStringLiteral("Protocol"), PanelProtocol), "Label1", 8, 94, 200, 18);
    // At 238 wide, the edit leaves 8 pixels on each side of the 254-wide panel.
    EditProtocolName = readOnlyEdit(PanelProtocol, "EditProtocolName", 8, 114, 238);
    EditPID = hiddenEdit(PanelProtocol, "EditPID");
}

} // namespace kez
