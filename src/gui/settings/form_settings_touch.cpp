// The settings dialog's "Touch Board" tab: the screen the board goes on and its size in
// millimetres, the lights' diameter and the space between them, and the display and touch delay.
// The largest diameter that fits the chosen screen is shown as the sizes change; Apply refuses
// lights that do not fit.

#include "common/named_widget.h"
#include "settings/form_settings.h"
#include "touch/board_layout.h"
#include "touch/board_screen_choice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

namespace kez {

namespace {

// Builds the Touch Board tab and keeps it in step with a TouchBoardSettings.
// showTouchBoardSettings fills the controls, chosenTouchBoardSettings reads them back, and
// chosenTouchScreen maps the combo box's current item to a connected QScreen. updateTouchBoardFit
// reruns whenever a size, the screen or the landscape/portrait choice changes. It shows what the
// system reports about the screen and the largest diameter that fits. touchBoardRefusal returns
// the refusal text, or an empty string when the settings may be kept. Neither fit nor refusal is
// judged while m_touchBoardLights is zero.
constexpr int TouchGroupWidth = 385;

// All sizes are whole numbers. Each box is 110 wide and 22 high, with its value right-aligned and
// the unit as a suffix such as " mm".
QSpinBox* touchSpinBox(QWidget* parent, const char* name, int minimum, int maximum, const QString& suffix,
                       int left, int top) {
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    box->setGeometry(left, top, 110, 22);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Captions get no object name and are kept in no member; they exist only as children of their
// group.
QLabel* touchCaption(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 22);
    return label;
}

// With no screen the result is QSizeF(), whose sides are -1, so callers' tests for a side <= 0
// treat it like a screen that reports no size.
QSizeF reportedScreenMillimetres(const QScreen* screen) {
    return screen ? screen->physicalSize() : QSizeF();
}

} // namespace

void TFormSettings::buildTouchBoardTab() {
    TabSheetTouchBoard = named(new QWidget, "TabSheetTouchBoard");
    PageControl1->addTab(TabSheetTouchBoard, tr("Touch Board"));
    const QString mm = tr(" mm");

    auto* screenBox = named(new QGroupBox(tr("Screen"), TabSheetTouchBoard), "GroupBoxTouchScreen");
    screenBox->setGeometry(8, 8, TouchGroupWidth, 112);
    ComboBoxTouchScreen = named(new QComboBox(screenBox), "ComboBoxTouchScreen");
    ComboBoxTouchScreen->setGeometry(10, 22, 365, 24);
    touchCaption(screenBox, tr("Size:"), 10, 52, 60);
    // The width box runs from x 70 to 180 and the height box from 202 to 312, with the × between
    // them at 186.
    SpinTouchScreenWidth = touchSpinBox(screenBox, "SpinTouchScreenWidth", 0, MaxScreenSideMm, mm, 70, 52);
    touchCaption(screenBox, QStringLiteral("×"), 186, 52, 12);
    SpinTouchScreenHeight = touchSpinBox(screenBox, "SpinTouchScreenHeight", 0, MaxScreenSideMm, mm, 202, 52);
    // 0 is the minimum of both boxes, and a spin box shows its special value text at its minimum,
    // so a stored 0 reads "as reported" rather than "0 mm".
    for (QSpinBox* side : {SpinTouchScreenWidth, SpinTouchScreenHeight})
        side->setSpecialValueText(tr("as reported"));
    LabelTouchScreenReported = named(new QLabel(screenBox), "LabelTouchScreenReported");
    LabelTouchScreenReported->setGeometry(10, 80, 365, 22);

    auto* lightsBox = named(new QGroupBox(tr("Lights"), TabSheetTouchBoard), "GroupBoxTouchLights");
    lightsBox->setGeometry(8, 128, TouchGroupWidth, 112);
    touchCaption(lightsBox, tr("Diameter:"), 10, 22, 200);
    SpinTouchDiameter =
        touchSpinBox(lightsBox, "SpinTouchDiameter", MinLightDiameterMm, MaxLightDiameterMm, mm, 215, 22);
    touchCaption(lightsBox, tr("Space between lights:"), 10, 50, 200);
    SpinTouchSpacing = touchSpinBox(lightsBox, "SpinTouchSpacing", 0, MaxLightSpacingMm, mm, 215, 50);
    LabelTouchFit = named(new QLabel(lightsBox), "LabelTouchFit");
    LabelTouchFit->setGeometry(10, 78, 365, 26);
    LabelTouchFit->setWordWrap(true);

    auto* delayBox =
        named(new QGroupBox(tr("Display and touch delay"), TabSheetTouchBoard), "GroupBoxTouchDelay");
    delayBox->setGeometry(8, 248, TouchGroupWidth, 108);
    SpinTouchDelay = touchSpinBox(delayBox, "SpinTouchDelay", 0, MaxDisplayDelayMs, tr(" ms"), 10, 22);
    auto* delayHint =
        new QLabel(tr("Taken off every reaction time recorded on the touch board and stored with "
                      "each test. Measure it with a phone's slow-motion video (see the manual)."),
                   delayBox);
    delayHint->setGeometry(10, 50, 365, 50);
    delayHint->setWordWrap(true);

    // The delay box is not connected, since it plays no part in the fit.
    for (QSpinBox* size : {SpinTouchScreenWidth, SpinTouchScreenHeight, SpinTouchDiameter, SpinTouchSpacing})
        connect(size, &QSpinBox::valueChanged, this, &TFormSettings::updateTouchBoardFit);
    connect(ComboBoxTouchScreen, &QComboBox::currentIndexChanged, this, &TFormSettings::updateTouchBoardFit);
    // RadioButtonLandscape and RadioButtonPortrait are made by buildPanelTab, which must therefore
    // run before this method.
    for (QRadioButton* orientation : {RadioButtonLandscape, RadioButtonPortrait})
        connect(orientation, &QRadioButton::toggled, this, &TFormSettings::updateTouchBoardFit);
}

void TFormSettings::showTouchBoardSettings(const TouchBoardSettings& settings) {
    // The screens present now, the one named in the settings among them even when it is not.
    const QSignalBlocker quiet(ComboBoxTouchScreen);
    // Only the combo box is silenced; clearing and refilling it would otherwise call
    // updateTouchBoardFit at each step. The spin boxes below are not blocked, so any setValue that
    // changes a value still triggers an update. The final call covers the case where nothing
    // changed.
    ComboBoxTouchScreen->clear();
    // Row 0 holds an empty string as its data. Each screen row after it holds that screen's name,
    // so row n is screen n.
    ComboBoxTouchScreen->addItem(tr("Automatic: the second screen when there are two"), QString());
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens[i];
        ComboBoxTouchScreen->addItem(tr("%1: %2 (%3 × %4 pixels)")
                                         .arg(i + 1)
                                         .arg(screen->name())
                                         .arg(screen->geometry().width())
                                         .arg(screen->geometry().height()),
                                     screen->name());
    }
    // A stored name matches its screen's row. A stored number is read as a screen position
    // instead: "2" with two screens picks row 2, the second screen. Saving then stores that
    // screen's name in place of the number.
    int chosen = ComboBoxTouchScreen->findData(settings.screen);
    if (chosen < 0) {
        bool isNumber = false;
        const int number = settings.screen.toInt(&isNumber);
        if (isNumber && number >= 1 && number <= screens.size())
            chosen = number;
    }
    // Anything else, such as the name of an absent screen or a number beyond the screen count,
    // gets its own row holding the stored text. Reading the settings back therefore returns that
    // text unchanged.
    if (chosen < 0) {
        ComboBoxTouchScreen->addItem(tr("%1 (not connected)").arg(settings.screen), settings.screen);
        chosen = ComboBoxTouchScreen->count() - 1;
    }
    ComboBoxTouchScreen->setCurrentIndex(chosen);
    SpinTouchScreenWidth->setValue(settings.screenWidthMm);
    SpinTouchScreenHeight->setValue(settings.screenHeightMm);
    SpinTouchDiameter->setValue(settings.lightDiameterMm);
    SpinTouchSpacing->setValue(settings.lightSpacingMm);
    SpinTouchDelay->setValue(settings.displayDelayMs);
    updateTouchBoardFit();
}

TouchBoardSettings TFormSettings::chosenTouchBoardSettings() const {
    TouchBoardSettings settings;
    settings.screen = ComboBoxTouchScreen->currentData().toString();
    settings.screenWidthMm = SpinTouchScreenWidth->value();
    settings.screenHeightMm = SpinTouchScreenHeight->value();
    settings.lightDiameterMm = SpinTouchDiameter->value();
    settings.lightSpacingMm = SpinTouchSpacing->value();
    settings.displayDelayMs = SpinTouchDelay->value();
    return settings;
}

QScreen* TFormSettings::chosenTouchScreen() const {
    QStringList names;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        names << screen->name();
    const int index = boardScreenIndex(names, ComboBoxTouchScreen->currentData().toString(), 1, nullptr);
    // A negative index from boardScreenIndex yields nullptr, which later callers treat as a screen
    // of unknown size.
    return index < 0 ? nullptr : screens[index];
}

QString TFormSettings::touchBoardRefusal() const {
    const TouchBoardSettings settings = chosenTouchBoardSettings();
    // Only what changed in this visit is judged: a station whose screen is too small for the
    // board's sizes must still be able to change its other settings (the board refuses them
    // when it is shown).
    if (m_touchBoardLights == 0 || settings == loadTouchBoardSettings(m_root))
        return {};
    const QScreen* screen = chosenTouchScreen();
    const QSizeF millimetres = boardScreenMillimetres(reportedScreenMillimetres(screen), settings);
    // A screen of unknown size (or none connected now) is judged when the board is shown.
    if (millimetres.width() <= 0 || millimetres.height() <= 0)
        return {};
    const PanelLayout panel =
        layoutOfPanel(m_touchBoardLights, RadioButtonLandscape->isChecked(), CheckBoxRotate->isChecked());
    // If layOut succeeds, the lights fit the screen's millimetres and nothing is refused. Only on
    // failure is boardFitRefusal asked for the explanatory text.
    if (BoardLayout::layOut(panel, BoardScreen{QSize(1, 1), millimetres}, settings.lightDiameterMm,
                            settings.lightSpacingMm))
        return {};
    return boardFitRefusal(panel, millimetres, settings.lightDiameterMm, settings.lightSpacingMm);
}

void TFormSettings::updateTouchBoardFit() {
    const QScreen* screen = chosenTouchScreen();
    const QSizeF reported = reportedScreenMillimetres(screen);
    // The reported size is shown only when a screen is chosen and both of its sides are positive;
    // otherwise the user is asked to enter it.
    LabelTouchScreenReported->setText(screen && reported.width() > 0 && reported.height() > 0
                                          ? tr("The system reports %1 × %2 mm for %3.")
                                                .arg(reported.width())
                                                .arg(reported.height())
                                                .arg(screen->name())
                                          : tr("The system does not report the screen's size: enter it."));
    if (m_touchBoardLights == 0) {
        LabelTouchFit->setText(tr("The touch board needs a virtual panel (kez --touch-board)."));
        return;
    }
    // If either side of the combined size is still unknown, the fit label is emptied rather than
    // left showing an earlier result.
    const QSizeF millimetres = boardScreenMillimetres(reported, chosenTouchBoardSettings());
    if (millimetres.width() <= 0 || millimetres.height() <= 0) {
        LabelTouchFit->clear();
        return;
    }
    const PanelLayout panel =
        layoutOfPanel(m_touchBoardLights, RadioButtonLandscape->isChecked(), CheckBoxRotate->isChecked());
    // The largest diameter is worked out from the layout, the screen and the spacing only. A
    // result below MinLightDiameterMm, the diameter box's minimum, is reported as no fit at all.
    const double largest = largestFittingDiameterMm(panel, millimetres, SpinTouchSpacing->value());
    LabelTouchFit->setText(largest >= MinLightDiameterMm
                               ? tr("The largest diameter that fits this screen: %1 mm.").arg(largest)
                               : tr("No lights fit this screen with this space between them."));
}

} // namespace kez
