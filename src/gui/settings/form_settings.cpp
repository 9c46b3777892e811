/*
 * Builds the modal settings dialog and moves values between its controls and the live settings
 * record. The constructor creates the tabs, the language and tuning groups and the buttons. It
 * then fills the controls from the record, the stored language choice and the stored touch board
 * settings. prepareToOpen repeats that loading before each opening, so edits dropped with Exit do
 * not come back. Apply checks the touch board fit, copies the controls into a copy of the record
 * and commits the copy only when every check passes, then stores a changed language or touch board
 * choice. DefaultsPending links the defaults button to Apply: the button sets it, prepareToOpen
 * clears it, and StoreSettingsControls and Apply read it. SettingsUpDown ties a spin box's value
 * to a line edit that shows it, divided by 100 for the margins.
 */
#include "settings/form_settings.h"

#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "settings/settings_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

// The tuning group is shown only when a regular file of this name is in the working folder,
// checked again at each opening.
const QString TuningFileName = QStringLiteral("usbtune.txt");
// The dialog's own colour, darker than the controls on it.
const QColor DialogBackground(160, 160, 160);

} // namespace

SettingsUpDown::SettingsUpDown(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    // The number is shown in the associated edit, not here.
    lineEdit()->hide();
    setRange(minimum, maximum);
    // Without wrapping, the arrows stop at the range ends instead of jumping from maximum to
    // minimum.
    setWrapping(false);
}

QString SettingsUpDown::positionText(int position, int divisor) {
    // With divisor 1 the integer is printed exactly, with no trip through double.
    if (divisor == 1)
        return QString::number(position);
    // A plain decimal number: 75 -> "0.75", 5 -> "0.05", 100 -> "1".
    return QString::number(static_cast<double>(position) / divisor, 'g', 12);
}

// Links both ways: the arrows' valueChanged rewrites the edit, and typing moves the arrows. The
// first showPosition makes the edit show the current value at once.
void SettingsUpDown::associate(QLineEdit* edit, int divisor) {
    m_edit = edit;
    m_divisor = divisor;
    showPosition();
    connect(this, &QSpinBox::valueChanged, this, &SettingsUpDown::showPosition);
    // Typing moves the arrows without rewriting what was typed; the margins are typed in inches.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double typed = text.trimmed().toDouble(&ok);
        // Text that is not a number, or is infinite or NaN, leaves the arrows where they are and
        // the typed text as it stands.
        if (!ok || !std::isfinite(typed))
            return;
        // With divisor 100, typing "0.756" gives 75.6, which rounds to 76; the clamp then keeps it
        // inside the arrows' range.
        const double position = std::round(typed * m_divisor);
        // Blocking signals keeps valueChanged from calling showPosition, which would replace the
        // text while it is still being typed.
        QSignalBlocker block(this);
        // Clamping is done in double before the cast, so a huge typed number cannot overflow int.
        setValue(static_cast<int>(std::clamp<double>(position, minimum(), maximum())));
    });
    // Inches are kept in whole hundredths: once typing ends the edit shows what will be stored.
    if (divisor != 1)
        connect(edit, &QLineEdit::editingFinished, this, &SettingsUpDown::showPosition);
}

// Does nothing until an edit is associated.
void SettingsUpDown::showPosition() {
    if (m_edit)
        m_edit->setText(positionText(value(), m_divisor));
}

// m_startLanguage is read once here. It remains the reference for the language note for the whole
// life of the dialog.
TFormSettings::TFormSettings(SettingsRecord& record, QString workingFolder, RootFolder root,
                             MessagePresenter& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_record(record),
      m_workingFolder(std::move(workingFolder)), m_root(std::move(root)), m_messages(messages),
      m_startLanguage(storedLanguageChoice(m_root)) {
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(tr("Settings"));
    setModal(true);
    // The fill and the palette's Window colour together paint the dialog's own background.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, DialogBackground);
    setPalette(background);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // At 8 pixels from each edge the tabs are 424 - 16 = 408 wide.
    PageControl1->setGeometry(8, 8, ClientWidth - 16, PagesHeight);
    // Five tabs across the dialog's width: each as wide as its caption.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 40px; padding: 4px 8px; }"));
    // The connect calls below run after these build calls, because they take control pointers that
    // start out null.
    buildDataExportTab();
    buildPanelTab();
    buildPrinterTab();
    buildSoundTab();
    buildTouchBoardTab();
    buildLanguageGroup();
    buildTuningGroup();

    ButtonSetDefaults =
        named(new QPushButton(tr("Set All Parameters To Default"), this), "ButtonSetDefaults");
    // ButtonTop is 8 + 396 + 8 + 56 + 8 = 476.
    ButtonSetDefaults->setGeometry(8, ButtonTop, 200, 32);
    ButtonApply = named(new QPushButton(tr("Apply"), this), "ButtonApply");
    // Apply at 424 - 192 = 232 and Exit at 328, each 88 wide, leaving 8 pixels at the right edge.
    ButtonApply->setGeometry(ClientWidth - 192, ButtonTop, 88, 32);
    // As the default button, Apply is pressed by Enter.
    ButtonApply->setDefault(true);
    ButtonCancel = named(new QPushButton(tr("Exit"), this), "ButtonCancel");
    ButtonCancel->setGeometry(ClientWidth - 96, ButtonTop, 88, 32);

    connect(ButtonApply, &QPushButton::clicked, this, &TFormSettings::ButtonApplyClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormSettings::ButtonCancelClick);
    connect(ButtonSetDefaults, &QPushButton::clicked, this, &TFormSettings::ButtonSetDefaultsClick);
    connect(RadioButtonPrintLandscape, &QRadioButton::clicked, this,
            &TFormSettings::RadioButtonPrintLandscapeClick);
    connect(RadioButtonPrintPortrait, &QRadioButton::clicked, this,
            &TFormSettings::RadioButtonPrintPortraitClick);
    connect(ComboBoxLanguage, &QComboBox::currentIndexChanged, this, &TFormSettings::updateLanguageNote);

    // Must run before showTuningGroup, which fixes the dialog's size from m_clientWidth.
    widenForNamingChoices();
    showTuningGroup(false);
    LoadSettingsControls();
    showLanguageChoice(m_startLanguage);
    showTouchBoardSettings(loadTouchBoardSettings(m_root));
}

// Clearing DefaultsPending drops a defaults request from an earlier visit that ended with Exit.
void TFormSettings::prepareToOpen() {
    GroupBoxMultiPlayerSound->show();
    // The Printer tab and the multi-player group are made visible whatever their state was before.
    PageControl1->setTabVisible(PageControl1->indexOf(Printer), true);
    LoadSettingsControls();
    showLanguageChoice(storedLanguageChoice(m_root));
    showTouchBoardSettings(loadTouchBoardSettings(m_root));
    PageControl1->setCurrentIndex(0);
    DefaultsPending = false;
    showTuningGroup(QFileInfo(QDir(m_workingFolder).filePath(TuningFileName)).isFile());
}

// bottom() is top + height - 1, so +9 leaves 8 pixels under the group. Without the group the
// height is ClientHeight = 476 + 44 = 520.
void TFormSettings::showTuningGroup(bool shown) {
    GroupBoxUSBTune->setVisible(shown);
    // The group sits below the buttons: the dialog grows to show it.
    const int height = shown ? GroupBoxUSBTune->geometry().bottom() + 9 : ClientHeight;
    setFixedSize(m_clientWidth, height);
}

void TFormSettings::widenForNamingChoices() {
    // The choices are read whole in the closed box (the Chinese ones are longer than the
    // layout's 365 pixels): what they lack widens the box, its group, the tabs and the dialog.
    QComboBox* naming = ComboBoxExFileNaming;
    // textRoom is the width of the combo's text field in the current style. widest is its longest
    // item in the combo's font.
    QStyleOptionComboBox option;
    option.initFrom(naming);
    const int textRoom =
        naming->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, naming)
            .width();
    int widest = 0;
    for (int i = 0; i < naming->count(); ++i)
        widest = std::max(widest, naming->fontMetrics().horizontalAdvance(naming->itemText(i)));
    // A few pixels more than the text: the box draws its text a little in from the field's edge.
    constexpr int TextMargin = 6;
    // If widest is 400 and textRoom is 365, lacking is 400 + 6 - 365 = 41. The dialog becomes 465
    // wide, and Apply and Exit move 41 pixels right; the defaults button stays on the left.
    const int lacking = std::max(0, widest + TextMargin - textRoom);
    if (lacking == 0)
        return;
    m_clientWidth = ClientWidth + lacking;
    for (QWidget* across :
         std::initializer_list<QWidget*>{ComboBoxExFileNaming, GroupBoxExportNaming, PageControl1,
                                         GroupBoxLanguage, LabelLanguageNote, GroupBoxUSBTune})
        across->resize(across->width() + lacking, across->height());
    for (QWidget* right : {ButtonApply, ButtonCancel})
        right->move(right->x() + lacking, right->y());
}

void TFormSettings::showEvent(QShowEvent* event) {
    // Runs each time the dialog is shown, before the base class handles the event.
    FormShow();
    QDialog::showEvent(event);
}

void TFormSettings::FormShow() {
    // Chosen on every showing, so it overrides the index 0 that prepareToOpen set.
    PageControl1->setCurrentWidget(TabSheet3);
    // The margin edits show the arrows' values again, which drops any half-typed text.
    for (SettingsUpDown* margin : {UpDownTop, UpDownLeft, UpDownRight, UpDownBottom})
        margin->showPosition();
}

LanguageChoice TFormSettings::chosenLanguage() const {
    // The items hold the enum as an int. With no current item, currentData is invalid and toInt
    // gives 0.
    return static_cast<LanguageChoice>(ComboBoxLanguage->currentData().toInt());
}

void TFormSettings::showLanguageChoice(LanguageChoice choice) {
    // findData gives -1 for a choice with no item, and setCurrentIndex(-1) leaves the combo empty.
    ComboBoxLanguage->setCurrentIndex(ComboBoxLanguage->findData(int(choice)));
    updateLanguageNote();
}

void TFormSettings::updateLanguageNote() {
    // The comparison is with the language the trainer started with, so the note stays visible
    // after Apply stores a new choice.
    LabelLanguageNote->setVisible(chosenLanguage() != m_startLanguage);
}

void TFormSettings::storeLanguageChoiceIfChanged() {
    const LanguageChoice chosen = chosenLanguage();
    // The comparison is with the stored choice, so an unchanged choice writes nothing. A failed
    // store is only reported, and Apply still closes the dialog.
    if (chosen == storedLanguageChoice(m_root))
        return;
    QString why;
    if (!storeLanguageChoice(m_root, chosen, &why))
        m_messages.error(this, windowTitle(),
                         tr("The language choice could not be stored: %1\nThe trainer starts in its "
                            "earlier language next time.")
                             .arg(why));
}

void TFormSettings::LoadSettingsControls() {
    showRecord(m_record);
}

void TFormSettings::showRecord(const SettingsRecord& r) {
    auto pair = [](QRadioButton* whenSet, QRadioButton* whenClear, std::int32_t value) {
        // Both buttons are set explicitly: a nonzero value checks the first button, zero checks
        // the second.
        whenSet->setChecked(value != 0);
        whenClear->setChecked(value == 0);
    };
    CheckBoxSoundCountIn->setChecked(r.SoundTestStart != 0);
    CheckBoxSoundCorrectHit->setChecked(r.SoundCorrectHit != 0);
    CheckBoxSoundIncorrectHit->setChecked(r.SoundIncorrectHit != 0);
    CheckBoxSoundMiss->setChecked(r.SoundMiss != 0);
    CheckBoxSoundComplete->setChecked(r.SoundTestComplete != 0);
    pair(RadioButtonLandscape, RadioButtonPortrait, r.Landscape32);
    // RadioButtonJnr stands for a nonzero DefaultPanel32. StoreSettingsControls inverts this
    // mapping through RadioButton80.
    pair(RadioButtonJnr, RadioButton80, r.DefaultPanel32);
    CheckBoxRotate->setChecked(r.Rotate180 != 0);
    pair(RadioButtonOptimiseColor, RadioButtonOptimiseBrightness, r.OptimiseColour);
    // The arrows clamp a damaged value; the edits show what the arrows hold.
    UpDownPreamble->setValue(r.PreambleWidth);
    // setValue emits valueChanged only when the value changes, so the loop below rewrites the
    // edits even when the value is the same.
    UpDownClock->setValue(r.DataWidth);
    UpDownPoll->setValue(r.ScanResolution);
    for (SettingsUpDown* tuning : {UpDownPreamble, UpDownClock, UpDownPoll})
        tuning->showPosition();
    CheckBoxSoundSeperate->setChecked(r.SoundSeparateChannels != 0);
    CheckBoxSoundFrequency->setChecked(r.SoundPitchPerClient != 0);
    CheckBoxSoundSwap->setChecked(r.SoundSwapChannels != 0);
    pair(RadioButtonCSVSemiColon, RadioButtonCSVComma, r.CsvSemicolon);
    const SettingsField& naming = settingsField(&SettingsRecord::ExportFileNaming);
    // clamped keeps a damaged stored index inside the field's range before it selects an item.
    ComboBoxExFileNaming->setCurrentIndex(naming.clamped(r.ExportFileNaming));
    pair(RadioButtonPrintLandscape, RadioButtonPrintPortrait, r.PrintLandscape);
    Shape1->setGeometry(r.PrintLandscape != 0 ? LandscapePreview : PortraitPreview);
    UpDownTop->setValue(r.MarginTop);
    UpDownLeft->setValue(r.MarginLeft);
    UpDownRight->setValue(r.MarginRight);
    UpDownBottom->setValue(r.MarginBottom);
    for (SettingsUpDown* margin : {UpDownTop, UpDownLeft, UpDownRight, UpDownBottom})
        margin->showPosition();
}

bool TFormSettings::StoreSettingsControls() {
    // Everything goes into a copy first, so a refused value leaves the record as it was.
    SettingsRecord r = m_record;
    // A checked box stores 1 and a clear one 0, the same encoding showRecord reads as nonzero.
    r.SoundTestStart = CheckBoxSoundCountIn->isChecked() ? 1 : 0;
    r.SoundCorrectHit = CheckBoxSoundCorrectHit->isChecked() ? 1 : 0;
    r.SoundIncorrectHit = CheckBoxSoundIncorrectHit->isChecked() ? 1 : 0;
    r.SoundMiss = CheckBoxSoundMiss->isChecked() ? 1 : 0;
    r.SoundTestComplete = CheckBoxSoundComplete->isChecked() ? 1 : 0;
    r.Landscape32 = RadioButtonLandscape->isChecked() ? 1 : 0;
    r.DefaultPanel32 = RadioButton80->isChecked() ? 0 : 1;
    r.Rotate180 = CheckBoxRotate->isChecked() ? 1 : 0;
    r.OptimiseColour = RadioButtonOptimiseColor->isChecked() ? 1 : 0;

    // The table ties each tuning edit to its label for the message and to its record member.
    const struct {
        QLineEdit* edit;
        QLabel* label;
        std::int32_t SettingsRecord::*member;
    } tuning[] = {{EditPreamble, LabelPreamble, &SettingsRecord::PreambleWidth},
                  {EditClock, LabelClock, &SettingsRecord::DataWidth},
                  {EditPoll, LabelPoll, &SettingsRecord::ScanResolution}};
    for (const auto& t : tuning) {
        const SettingsField& field = settingsField(t.member);
        // The edit's text is checked rather than the arrows' value, because the arrows ignore text
        // that cannot be parsed.
        const SettingsValueCheck check = checkSettingsValue(field, t.edit->text());
        if (!check.ok()) {
            m_messages.inform(this, windowTitle(),
                              tr("\"%2\" is not a valid value for \"%1\": enter a whole number from %3 "
                                 "to %4. The settings were not changed.")
                                  .arg(t.label->text(), t.edit->text())
                                  .arg(field.minimum)
                                  .arg(field.maximum));
            // The first bad edit stops the loop. Values already written into the copy are
            // discarded with it.
            t.edit->setFocus();
            return false;
        }
        field.setIn(r, check.value);
    }

    r.SoundSeparateChannels = CheckBoxSoundSeperate->isChecked() ? 1 : 0;
    r.SoundPitchPerClient = CheckBoxSoundFrequency->isChecked() ? 1 : 0;
    r.SoundSwapChannels = CheckBoxSoundSwap->isChecked() ? 1 : 0;
    r.CsvSemicolon = RadioButtonCSVSemiColon->isChecked() ? 1 : 0;
    r.ExportFileNaming = ComboBoxExFileNaming->currentIndex();
    r.PrintLandscape = RadioButtonPrintLandscape->isChecked() ? 1 : 0;
    // Margins are taken from the arrows in hundredths; typed inches were already rounded into
    // them.
    r.MarginTop = UpDownTop->value();
    r.MarginLeft = UpDownLeft->value();
    r.MarginRight = UpDownRight->value();
    r.MarginBottom = UpDownBottom->value();
    // The random range's start values are not shown here, but a record whose minimum lies above
    // its maximum starts the bench with a range it refuses to run; the defaults mend it.
    if (!DefaultsPending && conflictingSettingsField(r)) {
        m_messages.inform(
            this, windowTitle(),
            tr("The random interval's start values are not valid: StartRandomMin (%1 ms) is above "
               "StartRandomMax (%2 ms), a random range the bench cannot run. Press \"%3\", or correct "
               "the two values with kezctl settings --set. The settings were not changed.")
                .arg(r.StartRandomMin)
                .arg(r.StartRandomMax)
                .arg(ButtonSetDefaults->text()));
        return false;
    }
    // The live record changes only here, after every check has passed.
    m_record = r;
    return true;
}

void TFormSettings::ButtonApplyClick() {
    // Lights that do not fit the board's screen are refused before anything is stored.
    if (const QString refusal = touchBoardRefusal(); !refusal.isEmpty()) {
        PageControl1->setCurrentWidget(TabSheetTouchBoard);
        m_messages.inform(this, windowTitle(),
                          refusal + QLatin1Char('\n') + tr("The settings were not changed."));
        return;
    }
    if (!StoreSettingsControls())
        return;
    // The defaults reach the fields the dialog does not show too: unmuted, the interval start
    // values and the administrator.
    if (DefaultsPending)
        m_record.setDefaults();
    // Neither store can stop the dialog from being accepted; a failure is only reported.
    storeLanguageChoiceIfChanged();
    storeTouchBoardSettingsIfChanged();
    accept();
}

void TFormSettings::storeTouchBoardSettingsIfChanged() {
    const TouchBoardSettings chosen = chosenTouchBoardSettings();
    // Nothing is written when the tab's settings equal those in the file.
    if (chosen == loadTouchBoardSettings(m_root))
        return;
    QString why;
    if (!storeTouchBoardSettings(m_root, chosen, &why))
        m_messages.error(this, windowTitle(),
                         tr("The touch board settings could not be stored: %1\nThe board keeps its earlier "
                            "settings.")
                             .arg(why));
}

void TFormSettings::ButtonCancelClick() {
    // The controls are reloaded from the record at the next opening.
    reject();
}

void TFormSettings::ButtonSetDefaultsClick() {
    // Only the controls show the defaults; the record changes only if Apply follows.
    showRecord(SettingsRecord{});
    showTouchBoardSettings(TouchBoardSettings{});
    DefaultsPending = true;
}

void TFormSettings::RadioButtonPrintLandscapeClick() {
    // Only the preview moves; the record takes the orientation from the radio buttons at Apply.
    Shape1->setGeometry(LandscapePreview);
}

void TFormSettings::RadioButtonPrintPortraitClick() {
    Shape1->setGeometry(PortraitPreview);
}

} // namespace kez
