/*
 * Builds the protocol design bench window and places its lights for a panel type. Two free
 * functions map a panel type and a (q, l) light to a pixel place in the picture, and a use count
 * to a legend colour. The constructor builds every control through buildControls() and its build
 * helpers, then creates the store dialog, which asks m_design for the current protocol, and
 * connects the handlers last. showFor() passes the panel type to m_design, moves or hides the 80
 * light shapes and the adjacency circles, rewrites all captions and shows the design.
 */
#include "protocols/form_protocol_design.h"

#include "bench/light_shape.h"
#include "common/named_widget.h"
#include "protocols/form_store_protocol_info.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kez {

namespace {

// The picture has a fixed size in pixels; on the 80-light layout, a light at column 4, row 3 of
// quarter 4 sits at 286,218, and its 24 by 32 shape ends at 310,250 inside it.
constexpr int PictureWidth = 316;
constexpr int PictureHeight = 256;

// A spin with arrows only, stepping the number shown in an edit beside it (100..9990 ms).
QSpinBox* intervalArrows(QLineEdit* edit, const char* name) {
    // The spin has no parent until the caller adds it to a layout; from 100 the up arrow gives
    // 110, and down stops at 100 instead of wrapping to 9990.
    auto* arrows = named(new QSpinBox, name);
    arrows->setRange(100, 9990);
    arrows->setSingleStep(10);
    arrows->setWrapping(false);
    arrows->setFixedWidth(18);
    // Digits only, any four: a validator holding 100..9990 would call "50" unfinished, and an
    // unfinished edit reports no end of editing, so it kept showing 50 while 450 was held.
    // The design brings every number into range when the edit is left.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
    edit->setFixedWidth(56);
    // Only the arrows write the edit: each step becomes the edit's text, while typing in the edit
    // leaves the spin untouched.
    QObject::connect(arrows, &QSpinBox::valueChanged, edit,
                     [edit](int v) { edit->setText(QString::number(v)); });
    return arrows;
}

} // namespace

// A light that is not on this panel gets no place, and showFor() hides it.
std::optional<QPoint> designLightPosition(int panelType, int q, int l) {
    if (!isLightOnPanel(panelType, q, l))
        return std::nullopt;
    // The 80-light layout has four quarters of 5 columns by 4 rows, 30 px apart, with quarters 1
    // and 3 at x 4, quarters 2 and 4 at x 166, and quarters 3 and 4 starting at y 128; q 4, l 7
    // gives c 1, r 1 and the point 196,158.
    if (panelType == PanelType80) {
        const int c = (l - 1) % 5, r = (l - 1) / 5;
        return QPoint((q == 1 || q == 3 ? 4 : 166) + 30 * c, (q <= 2 ? 0 : 128) + 30 * r);
    }
    // Other panels use 4 columns per row: the portrait layout puts quarter 1 at x 98 above the
    // other at y 128, and the other layout puts quarter 1 at x 34 beside the other at x 166, both
    // at y 60; portrait q 1, l 6 gives 128,30.
    const int c = (l - 1) % 4, r = (l - 1) / 4;
    if (panelType == PanelType32Portrait)
        return QPoint(98 + 30 * c, (q == 1 ? 0 : 128) + 30 * r);
    return QPoint((q == 1 ? 34 : 166) + 30 * c, 60 + 30 * r);
}

// Counts 1 to 6 pick from the scale in order, and larger counts share its last entry, so 9 uses
// index 5 just as 6 does; zero or negative counts show the face colour.
QColor designUseColour(int useCount, const QColor& faceColour) {
    static const std::array<QColor, 6> scale = {QColor(0, 255, 0),   QColor(0, 128, 0),   QColor(0, 255, 255),
                                                QColor(0, 128, 128), QColor(255, 255, 0), QColor(255, 0, 0)};
    if (useCount <= 0)
        return faceColour;
    return scale[std::min(useCount, 6) - 1];
}

TFormProtocol_Design::TFormProtocol_Design(MessagePresenter& messages, DesignDialogs& dialogs,
                                           QString connectionName, QString protocolsFolder,
                                           std::function<void(int)> loadProtocol, std::uint32_t seed,
                                           QWidget* parent)
    : QDialog(parent), m_messages(messages), m_dialogs(dialogs),
      m_protocolsFolder(std::move(protocolsFolder)), m_loadProtocol(std::move(loadProtocol)), m_design(seed) {
    setObjectName(QStringLiteral("FormProtocol_Design"));
    buildControls();
    // The store receives a callback rather than a protocol, so it gets m_design's protocol as it
    // stands when the store asks for it.
    m_store = new TFormStoreProtocolInfo(
        messages, std::move(connectionName), [this] { return m_design.protocol(); }, this);
    // Handlers are connected only after every control and the store exist.
    connectHandlers();
}

void TFormProtocol_Design::buildControls() {
    MenuBar = new QMenuBar(this);
    MenuFile = MenuBar->addMenu(tr("File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    MenuFileNew = item(MenuFile, "MenuFileNew", tr("New"));
    MenuFileOpen = item(MenuFile, "MenuFileOpen", tr("Import .KZP Protocol"));
    MenuSaveToDatabase = item(MenuFile, "MenuSaveToDatabase", tr("Save To Database"));
    MenuFileExit = item(MenuFile, "MenuFileExit", tr("Exit"));
    MenuSequencer = MenuBar->addMenu(tr("Sequence"));
    MenuSequencer->setObjectName(QStringLiteral("MenuSequencer"));
    MenuPanelClear = item(MenuSequencer, "MenuPanelClear", tr("Clear"));
    MenuRandomNewCells = item(MenuSequencer, "MenuRandomNewCells", tr("Create Random"));
    MenuRandomFillCells = item(MenuSequencer, "MenuRandomFillCells", tr("Refill Random"));

    LEDStatus = named(new QLabel, "LEDStatus");
    LEDStatus->setMinimumWidth(300);
    ButtonImport = named(new QPushButton(tr("Import .KZP Protocol")), "ButtonImport");
    ButtonSaveToDatabase = named(new QPushButton(tr("Save To Database")), "ButtonSaveToDatabase");
    ButtonCancel = named(new QPushButton(tr("Exit")), "ButtonCancel");

    // The picture and legend stack on the left, then come the step grid and the parameter column;
    // the status label takes the spare width of the bottom row.
    auto* left = new QVBoxLayout;
    left->addWidget(buildPicture());
    left->addWidget(buildLegend());
    left->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(buildGridSide());
    body->addWidget(buildParameters());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LEDStatus, 1);
    bottom->addWidget(ButtonImport);
    bottom->addWidget(ButtonSaveToDatabase);
    bottom->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MenuBar);
    layout->addLayout(body);
    layout->addLayout(bottom);
    // Every button here changes the design or leaves the window. A dialog hands Enter to its
    // first auto-default button, which would make Enter in an interval box or on the grid
    // delete a step: no button takes Enter.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

QWidget* TFormProtocol_Design::buildPicture() {
    PanelPicture = named(new QWidget, "PanelPicture");
    PanelPicture->setFixedSize(PictureWidth, PictureHeight);
    // All 80 shapes are made once, for four quarters of 20; showFor() later moves or hides each
    // one for the panel in use.
    for (int q = 1; q <= 4; ++q) {
        for (int l = 1; l <= 20; ++l) {
            auto* shape = new LightShape(PanelPicture);
            // Object names count from zero, while the tooltip and the q and l properties count
            // from one: q 1, l 20 is named LED019 with the tooltip 1,20.
            shape->setObjectName(QStringLiteral("LED%1%2").arg(q - 1).arg(l - 1));
            shape->setToolTip(QStringLiteral("%1,%2").arg(q).arg(l));
            shape->setProperty("q", q);
            shape->setProperty("l", l);
            shape->resize(24, 32);
            // m_lights is indexed from zero, by q-1 and l-1.
            m_lights[q - 1][l - 1] = shape;
        }
    }
    return PanelPicture;
}

QWidget* TFormProtocol_Design::buildGridSide() {
    // The grid starts with one row and two columns; its cells cannot be edited, and selection
    // takes one whole row at a time.
    GridProtocol = named(new QTableWidget(1, 2), "GridProtocol");
    GridProtocol->setHorizontalHeaderLabels({tr("Step"), QStringLiteral("(Q,L)")});
    GridProtocol->verticalHeader()->hide();
    GridProtocol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProtocol->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProtocol->setSelectionMode(QAbstractItemView::SingleSelection);
    GridProtocol->setColumnWidth(0, 50);
    GridProtocol->setColumnWidth(1, 70);
    GridProtocol->setFixedWidth(150);
    LabelNumberofLights = named(new QLabel(tr("Number of Lights:")), "LabelNumberofLights");
    LabelNumberofLightsValue = named(new QLabel(QStringLiteral("0")), "LabelNumberofLightsValue");
    DBGroupGridEditOptions = named(new QGroupBox(tr("Grid Edit Options")), "DBGroupGridEditOptions");
    RadioAppend = named(new QRadioButton(tr("Append")), "RadioAppend");
    RadioInsert = named(new QRadioButton(tr("Insert")), "RadioInsert");
    RadioReplace = named(new QRadioButton(tr("Replace")), "RadioReplace");
    ButtonDelete = named(new QPushButton(tr("Delete Selected")), "ButtonDelete");
    RadioAppend->setChecked(true);
    auto* edit = new QGridLayout(DBGroupGridEditOptions);
    edit->addWidget(RadioAppend, 0, 0);
    edit->addWidget(RadioInsert, 0, 1);
    edit->addWidget(RadioReplace, 1, 0);
    edit->addWidget(ButtonDelete, 1, 1);

    auto* side = new QWidget;
    auto* count = new QHBoxLayout;
    count->addWidget(LabelNumberofLights);
    count->addWidget(LabelNumberofLightsValue);
    count->addStretch();
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GridProtocol, 1);
    layout->addLayout(count);
    layout->addWidget(DBGroupGridEditOptions);
    // The column widens where the edit options' captions need more room (in English they do).
    side->setFixedWidth(std::max(190, DBGroupGridEditOptions->sizeHint().width()));
    return side;
}

QWidget* TFormProtocol_Design::buildParameters() {
    GroupBoxMode = named(new QGroupBox(tr("Test Mode")), "GroupBoxMode");
    DBComboBoxExMode = named(new QComboBox, "DBComboBoxExMode");
    // Items are added in code order from 0, so a combo index equals its test mode code.
    for (int code = 0; code < TestModeCount; ++code)
        DBComboBoxExMode->addItem(testMode(code).itemCaption);
    (new QVBoxLayout(GroupBoxMode))->addWidget(DBComboBoxExMode);

    DBGroupBoxFixedTimeInterval =
        named(new QGroupBox(tr("Fixed Time Interval - ms")), "DBGroupBoxFixedTimeInterval");
    MaskEditIBL = named(new QLineEdit, "MaskEditIBL");
    // All three interval edits get their arrows from intervalArrows(), so they share the 100..9990
    // ms range and the 10 ms step.
    UpDownIBL = intervalArrows(MaskEditIBL, "UpDownIBL");
    auto* fixed = new QHBoxLayout(DBGroupBoxFixedTimeInterval);
    fixed->addWidget(MaskEditIBL);
    fixed->addWidget(UpDownIBL);
    fixed->addStretch();

    DBGroupBoxRandomTimeInterval =
        named(new QGroupBox(tr("Random Time Interval - ms")), "DBGroupBoxRandomTimeInterval");
    LabelTIMinD = named(new QLabel(tr("Min")), "LabelTIMinD");
    LabelTIMaxD = named(new QLabel(tr("Max")), "LabelTIMaxD");
    MaskEditIBLFrom = named(new QLineEdit, "MaskEditIBLFrom");
    UpDownIBLFrom = intervalArrows(MaskEditIBLFrom, "UpDownIBLFrom");
    MaskEditIBLTo = named(new QLineEdit, "MaskEditIBLTo");
    UpDownIBLTo = intervalArrows(MaskEditIBLTo, "UpDownIBLTo");
    auto* random = new QHBoxLayout(DBGroupBoxRandomTimeInterval);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelTIMinD, MaskEditIBLFrom, UpDownIBLFrom,
                                                      LabelTIMaxD, MaskEditIBLTo, UpDownIBLTo})
        random->addWidget(w);
    random->addStretch();

    DBGroupBoxIntensity = named(new QGroupBox(tr("Light Intensity")), "DBGroupBoxIntensity");
    DBTrackBarIntensity = named(new QSlider(Qt::Horizontal), "DBTrackBarIntensity");
    // Intensity runs from 1 to 10, with a tick mark at each step.
    DBTrackBarIntensity->setRange(1, 10);
    DBTrackBarIntensity->setTickInterval(1);
    DBTrackBarIntensity->setTickPosition(QSlider::TicksBelow);
    (new QVBoxLayout(DBGroupBoxIntensity))->addWidget(DBTrackBarIntensity);

    DBGroupBoxGNG = named(new QGroupBox(tr("Light Mode")), "DBGroupBoxGNG");
    // "Go" and "No Go" name the light kinds as the test modes do, in every language.
    DBRadioButtonModeGo = named(new QRadioButton(QStringLiteral("Go")), "DBRadioButtonModeGo");
    DBRadioButtonModeNoGo = named(new QRadioButton(QStringLiteral("No Go")), "DBRadioButtonModeNoGo");
    auto* gng = new QHBoxLayout(DBGroupBoxGNG);
    gng->addWidget(DBRadioButtonModeGo);
    gng->addWidget(DBRadioButtonModeNoGo);

    // One builder makes both colour boxes; the flag chooses which member arrays, pointers and
    // object names it fills.
    DBGroupBoxGoColor = buildColourBox(false);
    DBGroupBoxNGColor = buildColourBox(true);
    DBGroupBoxSecondTarget = buildAdjacency();

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // This list sets the order of the boxes in the column, top to bottom, with Light Mode last.
    for (QWidget* w : std::initializer_list<QWidget*>{
             GroupBoxMode, DBGroupBoxFixedTimeInterval, DBGroupBoxRandomTimeInterval, DBGroupBoxIntensity,
             DBGroupBoxGoColor, DBGroupBoxNGColor, DBGroupBoxSecondTarget, DBGroupBoxGNG})
        layout->addWidget(w);
    layout->addStretch();
    column->setFixedWidth(300);
    return column;
}

QGroupBox* TFormProtocol_Design::buildColourBox(bool noGo) {
    // Each name table is indexed by the choice 0..4, which is also the button group id: 0 to 2 are
    // the basic colours and 3 and 4 the custom ones.
    static const char* goNames[5] = {"DBRadioButtonRed", "DBRadioButtonGreen", "DBRadioButtonBlue",
                                     "DBRadioButtonUserColor1", "DBRadioButtonUserColor2"};
    static const char* noGoNames[5] = {"DBRadioButtonNGRed", "DBRadioButtonNGGreen", "DBRadioButtonNGBlue",
                                       "DBRadioButtonNGUserColor1", "DBRadioButtonNGUserColor2"};
    static const char* goSwatches[5] = {"DBPanelGoRed", "DBPanelGoGreen", "DBPanelGoBlue", "DBCustomColor1",
                                        "DBCustomColor2"};
    static const char* noGoSwatches[5] = {"DBPanelNGRed", "DBPanelNGGreen", "DBPanelNGBlue",
                                          "DBNGCustomColor1", "DBNGCustomColor2"};
    static const QColor basic[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    auto* box = new QGroupBox(noGo ? tr("No Go Colour") : tr("Go Colour"));
    box->setObjectName(noGo ? QStringLiteral("DBGroupBoxNGColor") : QStringLiteral("DBGroupBoxGoColor"));
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // These are references to the Go or the No Go arrays, so one loop fills either set.
    auto& buttons = noGo ? NoGoButtons : GoButtons;
    auto& swatches = noGo ? NoGoSwatches : GoSwatches;
    for (int choice = 0; choice < 5; ++choice) {
        buttons[choice] = named(new QRadioButton, noGo ? noGoNames[choice] : goNames[choice]);
        // A button's id in the group is the same index as its swatch, so a checked id leads
        // straight to the matching swatch.
        group->addButton(buttons[choice], choice);
        swatches[choice] = new LightShape(box, LightShape::Form::Rectangle);
        swatches[choice]->setObjectName(QLatin1String(noGo ? noGoSwatches[choice] : goSwatches[choice]));
        swatches[choice]->setFixedSize(22, 16);
        // Only the three basic swatches get a fill colour here.
        if (choice < 3)
            swatches[choice]->setFillColour(basic[choice]);
        auto* cell = new QHBoxLayout;
        cell->addWidget(buttons[choice]);
        cell->addWidget(swatches[choice]);
        grid->addLayout(cell, 0, choice);
    }
    auto* pick1 = new QPushButton(noGo ? tr("Edit N1") : tr("Edit G1"));
    auto* pick2 = new QPushButton(noGo ? tr("Edit N2") : tr("Edit G2"));
    pick1->setObjectName(noGo ? QStringLiteral("DBColorPickNG1") : QStringLiteral("DBColorPick1"));
    pick2->setObjectName(noGo ? QStringLiteral("DBColorPickNG2") : QStringLiteral("DBColorPick2"));
    // The two pick buttons sit in row 1 at columns 3 and 4, under the two custom swatches, and the
    // conditionals below store them in the Go or the No Go members.
    grid->addWidget(pick1, 1, 3);
    grid->addWidget(pick2, 1, 4);
    (noGo ? DBColorPickNG1 : DBColorPick1) = pick1;
    (noGo ? DBColorPickNG2 : DBColorPick2) = pick2;
    return box;
}

QGroupBox* TFormProtocol_Design::buildAdjacency() {
    auto* box = named(new QGroupBox(tr("Adjacent Light")), "DBGroupBoxSecondTarget");
    auto* picker = new QWidget(box);
    // The picker is a 5 by 5 grid of 20 px cells, with each 16 px circle inset by 2 px, so circle
    // 7 sits at 42,22.
    picker->setFixedSize(5 * 20, 5 * 20);
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle) {
        auto* shape = new LightShape(picker);
        // The numbers in the object names start at AdjacencyPickerFirstShape, not at zero.
        shape->setObjectName(QStringLiteral("Shape%1").arg(AdjacencyPickerFirstShape + circle));
        shape->setToolTip(adjacencyHint(circle));
        shape->setGeometry((circle % 5) * 20 + 2, (circle / 5) * 20 + 2, 16, 16);
        m_offsetCircles[circle] = shape;
    }
    DBOffsetValue = named(new QLabel, "DBOffsetValue");
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(picker);
    layout->addWidget(DBOffsetValue);
    layout->addStretch();
    return box;
}

// buildLegend() and setCaptions() both take their texts from here, so the order and wording stay
// the same in both.
QStringList TFormProtocol_Design::legendTexts() {
    return {tr("Lit Once"),    tr("Lit Twice"),    tr("Lit 3 Times"), tr("Lit 4 Times"),
            tr("Lit 5 Times"), tr("Lit >5 Times"), tr("No Go"),       tr("Light Not Lit")};
}

QGroupBox* TFormProtocol_Design::buildLegend() {
    DBGroupBoxLegend = named(new QGroupBox(tr("Legend")), "DBGroupBoxLegend");
    auto* grid = new QGridLayout(DBGroupBoxLegend);
    const QColor face = palette().color(QPalette::Window);
    const QStringList texts = legendTexts();
    // Entries 0 to 5 show use counts 1 to 6, entry 6 shows No Go as the count-1 colour with a
    // diagonal cross, and entry 7 shows the bare face for a light that is not lit.
    for (int entry = 0; entry < texts.size(); ++entry) {
        auto* sample = new LightShape(DBGroupBoxLegend);
        sample->setFixedSize(14, 18);
        sample->setFillColour(entry < 6 ? designUseColour(entry + 1, face) : face);
        if (entry == 6) {
            sample->setFillColour(designUseColour(1, face));
            sample->setPattern(LightShape::Pattern::DiagonalCross);
        }
        auto* label = new QLabel(texts[entry]);
        // setCaptions() finds the labels again through these names, LabelLegend1 to LabelLegend8.
        label->setObjectName(QStringLiteral("LabelLegend%1").arg(entry + 1));
        // The legend holds two entries per row: entry 5 goes to row 2, with its sample in column 2
        // and its text in column 3.
        grid->addWidget(sample, entry / 2, (entry % 2) * 2);
        grid->addWidget(label, entry / 2, (entry % 2) * 2 + 1);
    }
    return DBGroupBoxLegend;
}

// Rewrites the captions given when the controls were built, so the window follows the current
// translation; showFor() calls it on every showing.
void TFormProtocol_Design::setCaptions() {
    setWindowTitle(tr("Protocol Design Bench"));
    MenuFile->setTitle(tr("File"));
    MenuFileNew->setText(tr("New"));
    MenuFileOpen->setText(tr("Import .KZP Protocol"));
    MenuSaveToDatabase->setText(tr("Save To Database"));
    MenuFileExit->setText(tr("Exit"));
    MenuSequencer->setTitle(tr("Sequence"));
    MenuPanelClear->setText(tr("Clear"));
    MenuRandomNewCells->setText(tr("Create Random"));
    MenuRandomFillCells->setText(tr("Refill Random"));
    GroupBoxMode->setTitle(tr("Test Mode"));
    DBGroupBoxFixedTimeInterval->setTitle(tr("Fixed Time Interval - ms"));
    DBGroupBoxRandomTimeInterval->setTitle(tr("Random Time Interval - ms"));
    LabelTIMinD->setText(tr("Min"));
    LabelTIMaxD->setText(tr("Max"));
    DBGroupBoxGoColor->setTitle(tr("Go Colour"));
    DBColorPick1->setText(tr("Edit G1"));
    DBColorPick2->setText(tr("Edit G2"));
    DBGroupBoxNGColor->setTitle(tr("No Go Colour"));
    DBColorPickNG1->setText(tr("Edit N1"));
    DBColorPickNG2->setText(tr("Edit N2"));
    DBGroupBoxSecondTarget->setTitle(tr("Adjacent Light"));
    DBGroupBoxGNG->setTitle(tr("Light Mode"));
    ButtonImport->setText(tr("Import .KZP Protocol"));
    ButtonSaveToDatabase->setText(tr("Save To Database"));
    ButtonCancel->setText(tr("Exit"));
    DBGroupBoxLegend->setTitle(tr("Legend"));
    const QStringList legend = legendTexts();
    // Legend labels are looked up by the names buildLegend() gave them, and any label not found is
    // skipped.
    for (int entry = 0; entry < legend.size(); ++entry)
        if (auto* label =
                DBGroupBoxLegend->findChild<QLabel*>(QStringLiteral("LabelLegend%1").arg(entry + 1)))
            label->setText(legend[entry]);
    DBGroupGridEditOptions->setTitle(tr("Grid Edit Options"));
    RadioAppend->setText(tr("Append"));
    RadioInsert->setText(tr("Insert"));
    RadioReplace->setText(tr("Replace"));
    ButtonDelete->setText(tr("Delete Selected"));
    LabelNumberofLights->setText(tr("Number of Lights:"));
}

void TFormProtocol_Design::showFor(int panelType) {
    // The design learns the panel type before any light is placed or the design is shown.
    m_design.beginShowing(panelType);
    for (int q = 1; q <= 4; ++q) {
        for (int l = 1; l <= 20; ++l) {
            const auto place = designLightPosition(panelType, q, l);
            // A light with no place on this panel is hidden, and every other light moves to its
            // computed place.
            light(q, l)->setVisible(place.has_value());
            if (place)
                light(q, l)->move(*place);
        }
    }
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle)
        m_offsetCircles[circle]->setVisible(panelType == PanelType80 || !isOuterRingCircle(circle));
    setCaptions();
    m_design.setCaption(tr("Protocol Design Bench"));
    // The design is shown last, once places, visibility and captions are all set.
    showDesign();
}

} // namespace kez
