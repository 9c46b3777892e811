// The design bench's handlers: each turns a click into a call on the design and renders it.

#include "bench/light_shape.h"
#include "common/message_presenter.h"
#include "protocols/design_dialogs.h"
#include "protocols/form_protocol_design.h"
#include "protocols/form_store_protocol_info.h"
#include "protocols/protocol_file.h"
#include "protocols/protocol_file_header.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

namespace kez {

namespace {

// The swatches hold the button-face colour until a colour is picked.
QColor swatchColour(ColourValue value, const QColor& face) {
    if (value & 0xFF000000u)
        return face;
    const RgbColour rgb = rgbOf(value);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

void TFormProtocol_Design::connectHandlers() {
    connect(MenuFileNew, &QAction::triggered, this, &TFormProtocol_Design::MenuFileNewClick);
    connect(MenuFileOpen, &QAction::triggered, this, &TFormProtocol_Design::ImportProtocolFile);
    connect(MenuSaveToDatabase, &QAction::triggered, this, &TFormProtocol_Design::SaveToDatabaseClick);
    connect(MenuFileExit, &QAction::triggered, this, &QDialog::close);
    connect(MenuPanelClear, &QAction::triggered, this, &TFormProtocol_Design::MenuPanelClearClick);
    connect(MenuRandomNewCells, &QAction::triggered, this, &TFormProtocol_Design::MenuRandomNewCellsClick);
    connect(MenuRandomFillCells, &QAction::triggered, this, &TFormProtocol_Design::MenuRandomFillCellsClick);
    connect(ButtonImport, &QPushButton::clicked, this, &TFormProtocol_Design::ImportProtocolFile);
    connect(ButtonSaveToDatabase, &QPushButton::clicked, this, &TFormProtocol_Design::SaveToDatabaseClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormProtocol_Design::ButtonDeleteClick);

    for (const auto& section : m_lights)
        for (LightShape* shape : section)
            connect(shape, &LightShape::mousePressed, this, &TFormProtocol_Design::LightMouseDown);
    const int origin = adjacencyCircleOf(AdjacencyOffset{0, 0});
    for (int index = 0; index < AdjacencyPickerShapeCount; ++index)
        if (LightShape* circle = m_offsetCircles[index]; index != origin)
            connect(circle, &LightShape::mousePressed, this,
                    [this](LightShape* shape) { OffsetMouseDown(shape); });
    connect(GridProtocol, &QTableWidget::cellClicked, this, [this](int row) {
        m_design.clickRow(row + 1);
        showDesign();
    });
    // The highlight also moves by the arrow keys and by dragging; Delete, Insert and Replace
    // follow it, not the row last clicked.
    connect(GridProtocol, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_rendering && row >= 0)
            m_design.selectRow(row + 1);
    });
    auto editMode = [this](QRadioButton* button, GridEditMode mode) {
        connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                m_design.setEditMode(mode);
        });
    };
    editMode(RadioAppend, GridEditMode::Append);
    editMode(RadioInsert, GridEditMode::Insert);
    editMode(RadioReplace, GridEditMode::Replace);
    connect(DBRadioButtonModeNoGo, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_rendering)
            m_design.setNoGoLightMode(on);
    });

    connect(DBComboBoxExMode, &QComboBox::currentIndexChanged, this, &TFormProtocol_Design::ModeChange);
    auto interval = [this](QLineEdit* edit, QSpinBox* arrows, void (ProtocolDesign::*set)(int)) {
        connect(arrows, &QSpinBox::valueChanged, this, [this, set](int v) {
            if (!m_rendering)
                (m_design.*set)(v);
        });
        // Leaving the edit or Enter: the design holds the number in range and on the 10 ms
        // grid, and the edit shows what the design holds, so it never shows what will not be
        // stored. An emptied edit gets the held value back.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, set] {
            bool isNumber = false;
            const int typed = edit->text().toInt(&isNumber);
            if (isNumber)
                (m_design.*set)(typed);
            showDesign();
        });
    };
    interval(MaskEditIBL, UpDownIBL, &ProtocolDesign::setInterval);
    interval(MaskEditIBLFrom, UpDownIBLFrom, &ProtocolDesign::setRandomMin);
    interval(MaskEditIBLTo, UpDownIBLTo, &ProtocolDesign::setRandomMax);
    connect(DBTrackBarIntensity, &QSlider::valueChanged, this, [this](int position) {
        m_design.setIntensity(position);
        DBGroupBoxIntensity->setTitle(m_design.intensityCaption());
    });

    for (int choice = 0; choice < 5; ++choice) {
        connect(GoButtons[choice], &QRadioButton::clicked, this, [this, choice] { GoColourClick(choice); });
        connect(GoSwatches[choice], &LightShape::mousePressed, this,
                [this, choice] { GoColourClick(choice); });
        connect(NoGoButtons[choice], &QRadioButton::clicked, this,
                [this, choice] { NoGoColourClick(choice); });
        connect(NoGoSwatches[choice], &LightShape::mousePressed, this,
                [this, choice] { NoGoColourClick(choice); });
    }
    connect(DBColorPick1, &QPushButton::clicked, this, [this] { PickCustomColour(false, 0); });
    connect(DBColorPick2, &QPushButton::clicked, this, [this] { PickCustomColour(false, 1); });
    connect(DBColorPickNG1, &QPushButton::clicked, this, [this] { PickCustomColour(true, 0); });
    connect(DBColorPickNG2, &QPushButton::clicked, this, [this] { PickCustomColour(true, 1); });

    connect(m_store, &TFormStoreProtocolInfo::protocolStored, this, [this](int id, bool select) {
        m_design.setModified(false);
        // Stored on the way to New, Import or closing: what was asked goes on from here.
        if (!m_savingToGoOn)
            close();
        if (select && m_loadProtocol)
            m_loadProtocol(id);
    });
}

// ---- rendering --------------------------------------------------------------------------

void TFormProtocol_Design::showDesign() {
    const QSignalBlocker blockMode(DBComboBoxExMode);
    m_rendering = true;
    setWindowTitle(m_design.caption());
    showGrid();
    for (int q = 1; q <= 4; ++q)
        for (int l = 1; l <= 20; ++l)
            paintLight(q, l);
    LabelNumberofLightsValue->setText(QString::number(m_design.stepCount()));
    LEDStatus->setText(m_design.statusText());
    DBComboBoxExMode->setCurrentIndex(m_design.mode());
    const ProtocolParameters p = m_design.parameters();
    UpDownIBL->setValue(p.interval);
    UpDownIBLFrom->setValue(p.randomMin);
    UpDownIBLTo->setValue(p.randomMax);
    MaskEditIBL->setText(QString::number(p.interval));
    MaskEditIBLFrom->setText(QString::number(p.randomMin));
    MaskEditIBLTo->setText(QString::number(p.randomMax));
    DBTrackBarIntensity->setValue(p.intensity);
    editModeButton(m_design.editMode())->setChecked(true);
    DBGroupBoxIntensity->setTitle(m_design.intensityCaption());
    arrangeForMode();
    showColours();
    showAdjacency();
    m_rendering = false;
}

void TFormProtocol_Design::showGrid() {
    const QSignalBlocker block(GridProtocol);
    GridProtocol->setRowCount(m_design.gridRowCount() - 1);
    for (int row = 1; row < m_design.gridRowCount(); ++row) {
        const bool used = row <= m_design.stepCount();
        auto* number = new QTableWidgetItem(used ? QString::number(row) : QString());
        auto* step = new QTableWidgetItem(used ? m_design.steps()[row - 1] : QString());
        GridProtocol->setItem(row - 1, 0, number);
        GridProtocol->setItem(row - 1, 1, step);
    }
    if (m_design.selectedRow() >= 1)
        GridProtocol->selectRow(m_design.selectedRow() - 1);
}

QRadioButton* TFormProtocol_Design::editModeButton(GridEditMode mode) const {
    switch (mode) {
    case GridEditMode::Insert:
        return RadioInsert;
    case GridEditMode::Replace:
        return RadioReplace;
    case GridEditMode::Append:
        break;
    }
    return RadioAppend;
}

void TFormProtocol_Design::paintLight(int q, int l) {
    const DesignLightLook look = m_design.look(q, l);
    LightShape* shape = light(q, l);
    shape->setFillColour(designUseColour(look.useCount, palette().color(QPalette::Window)));
    shape->setPattern(look.hatched ? LightShape::Pattern::DiagonalCross : LightShape::Pattern::Solid);
}

void TFormProtocol_Design::arrangeForMode() {
    const IntervalBox box = m_design.intervalBox();
    DBGroupBoxFixedTimeInterval->setVisible(box == IntervalBox::Fixed);
    DBGroupBoxRandomTimeInterval->setVisible(box == IntervalBox::Random);
    const LightKind kind = testMode(m_design.mode()).lightKind;
    DBGroupBoxSecondTarget->setVisible(kind == LightKind::Simultaneous);
    DBGroupBoxNGColor->setVisible(kind == LightKind::GoNoGo);
    const bool goNoGo = m_design.lightKind() == LightKind::GoNoGo;
    DBGroupBoxGNG->setEnabled(goNoGo);
    DBRadioButtonModeGo->setEnabled(goNoGo);
    DBRadioButtonModeNoGo->setEnabled(goNoGo);
    (m_design.noGoLightMode() ? DBRadioButtonModeNoGo : DBRadioButtonModeGo)->setChecked(true);
    DBGroupBoxGoColor->setTitle(tr("Go Colour"));
}

void TFormProtocol_Design::showColours() {
    const ColourSelection& colours = m_design.colours();
    const QColor face = palette().color(QPalette::Button);
    GoButtons[colours.goChoice()]->setChecked(true);
    NoGoButtons[colours.noGoChoice()]->setChecked(true);
    for (int choice = 0; choice < 5; ++choice)
        NoGoButtons[choice]->setEnabled(colours.noGoChoiceEnabled(choice));
    for (int index = 0; index < 2; ++index) {
        GoSwatches[3 + index]->setFillColour(swatchColour(colours.goCustom(index), face));
        NoGoSwatches[3 + index]->setFillColour(swatchColour(colours.noGoCustom(index), face));
    }
}

void TFormProtocol_Design::showAdjacency() {
    const AdjacencyOffset offset = m_design.adjacency();
    const int filled = filledAdjacencyCircle(offset);
    const int origin = adjacencyCircleOf(AdjacencyOffset{0, 0});
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle)
        m_offsetCircles[circle]->setFillColour(circle == filled || circle == origin ? Qt::black : Qt::white);
    DBOffsetValue->setText(adjacencyOffsetText(offset));
}

// ---- handlers ---------------------------------------------------------------------------

void TFormProtocol_Design::LightMouseDown(LightShape* shape, Qt::MouseButton button) {
    const auto notice = m_design.pressLight(shape->property("q").toInt(), shape->property("l").toInt(),
                                            button == Qt::LeftButton);
    showDesign();
    if (notice)
        m_messages.inform(this, notice->caption, notice->text);
}

void TFormProtocol_Design::ButtonDeleteClick() {
    m_design.deleteSelected();
    showDesign();
}

void TFormProtocol_Design::ModeChange(int index) {
    if (m_rendering)
        return;
    m_design.setMode(index);
    showDesign();
}

void TFormProtocol_Design::OffsetMouseDown(LightShape* shape) {
    if (const auto offset = parseAdjacencyHint(shape->toolTip()))
        m_design.setAdjacency(*offset);
    showAdjacency();
}

void TFormProtocol_Design::GoColourClick(int choice) {
    m_design.colours().chooseGo(choice);
    showColours();
}

void TFormProtocol_Design::NoGoColourClick(int choice) {
    // A disabled no-go colour (the go colour's twin) cannot be chosen, by button or swatch.
    m_design.colours().chooseNoGo(choice);
    showColours();
}

void TFormProtocol_Design::PickCustomColour(bool noGo, int index) {
    ColourSelection& colours = m_design.colours();
    const ColourValue current = noGo ? colours.noGoCustom(index) : colours.goCustom(index);
    const auto chosen =
        m_dialogs.chooseColour(this, swatchColour(current, palette().color(QPalette::Button)));
    if (!chosen)
        return;
    const ColourValue value = colourValueOf(RgbColour{chosen->red(), chosen->green(), chosen->blue()});
    if (noGo)
        colours.setNoGoCustomColour(index, value);
    else
        colours.setGoCustomColour(index, value);
    showColours();
}

void TFormProtocol_Design::MenuPanelClearClick() {
    m_design.clear();
    showDesign();
}

void TFormProtocol_Design::MenuRandomNewCellsClick() {
    if (const auto count = m_dialogs.askRandomCount(this))
        m_design.createRandom(*count);
    m_design.clearStatus();
    showDesign();
}

void TFormProtocol_Design::MenuRandomFillCellsClick() {
    m_design.refillRandom();
    showDesign();
}

void TFormProtocol_Design::SaveToDatabaseClick() {
    if (m_design.stepCount() == 0) {
        m_messages.inform(this, tr("Light Sequence Empty!"),
                          tr("The light sequence grid is empty. Load or create a sequence, then try again!"));
        return;
    }
    // The design counts as saved only once the store dialog has stored it (protocolStored):
    // leaving the dialog, or a store it refuses, keeps the question before New, Import and Exit.
    m_store->setWindowModality(Qt::NonModal);
    if (!m_store->isVisible())
        m_store->move(frameGeometry().topRight() + QPoint(8, 0)); // beside the design bench
    m_store->show();
    m_store->raise();
}

bool TFormProtocol_Design::saveBeforeGoingOn() {
    if (m_design.stepCount() == 0) {
        SaveToDatabaseClick(); // says the grid is empty; there is nothing to lose
        return true;
    }
    // Modal here, so the design stays as it is until it is stored or the operator gives up.
    // Not stored, it stays modified: the question comes again next time.
    m_store->hide();
    m_savingToGoOn = true;
    const bool stored = m_store->exec() == QDialog::Accepted;
    m_savingToGoOn = false;
    return stored;
}

bool TFormProtocol_Design::settleChanges() {
    if (!m_design.modified())
        return true;
    switch (m_dialogs.askSaveChanges(this)) {
    case DesignDialogs::Answer::Cancel:
        return false;
    case DesignDialogs::Answer::Yes:
        // Go on with New or Import only once the design is stored; leaving the store dialog
        // without storing keeps the design on the bench.
        return saveBeforeGoingOn();
    case DesignDialogs::Answer::No:
        return true;
    }
    return true;
}

void TFormProtocol_Design::MenuFileNewClick() {
    if (!settleChanges())
        return;
    m_design.clear();
    m_design.setModified(false);
    showDesign();
}

void TFormProtocol_Design::ImportProtocolFile() {
    if (!settleChanges())
        return;
    const auto file = m_dialogs.chooseProtocolFile(this, m_protocolsFolder);
    if (!file) {
        m_design.setModified(false);
        return;
    }
    const ProtocolFileRead read = readProtocolFile(*file, m_design.panelType());
    // Settings written by our export come back with the steps; other files leave them as set.
    const ProtocolFileHeader header = readProtocolFileHeader(read.contents.description);
    const QString caption = tr("Import .KZP Protocol");
    if (header.panelType && *header.panelType != m_design.panelType()) {
        m_messages.inform(this, caption, otherPanelRefusal(*file, *header.panelType, m_design.panelType()));
        return;
    }
    m_design.clear();
    m_design.setCaption(tr("Protocol Design Bench: %1").arg(*file));
    ProtocolParameters parameters = m_design.parameters();
    header.applyTo(parameters);
    m_design.applyParameters(parameters);
    m_design.loadSteps(read.contents.steps);
    showDesign();
    // One message says what went wrong: the fault that stopped the reading and the setting
    // lines that were kept as text.
    QStringList problems = unreadSettingNotes(header, *file);
    if (!read.ok())
        problems.prepend(read.error);
    if (!problems.isEmpty())
        m_messages.inform(this, caption, problems.join(QLatin1Char('\n')));
    if (!read.ok())
        return;
    m_store->offerImported(header.name.value_or(QString()), header.description.join(QLatin1Char('\n')));
    m_design.setModified(false);
}

void TFormProtocol_Design::keyPressEvent(QKeyEvent* event) {
    // Escape closes like Exit, so a modified design is not dropped without the question.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter belongs to the box or the grid it was pressed in (an interval box has committed its
    // value by now). The window has no default action, and a dialog would otherwise look for a
    // default button among all its children, the open store dialog's Save included.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormProtocol_Design::closeEvent(QCloseEvent* event) {
    // No closes; Cancel, like leaving the store dialog after Yes, keeps the window open with
    // the design, as for New and Import.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    m_design.setModified(false);
    m_store->hide();
    QDialog::closeEvent(event);
}

} // namespace kez
