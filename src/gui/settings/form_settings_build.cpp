// Building the settings dialog's controls, tab by tab, with their captions in the interface's
// language.

#include "common/named_widget.h"
#include "settings/form_settings.h"
#include "settings/interface_language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kez {

namespace {

// Each build method makes one tab or group of the settings dialog from fixed-position Qt controls.
// The helpers below give every control its object name, parent and geometry in one step. The tab
// builders add their page to PageControl1 with addTab, which appends, so the order in which they
// are called sets the order of the tabs. Every caption goes through tr, and buildPrinterTab
// rearranges its margin labels for the Chinese interface. The language and tuning groups sit on
// the dialog itself rather than on a tab.
constexpr int GroupWidth = 385;

// Every group box is 385 wide at x 8, and callers stack them with 8-pixel gaps. On the Panel tab,
// a box at 8 with height 72 ends at 80, so the next starts at 88; that one, with height 96, ends
// at 184, so the third starts at 192.
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title, int top, int height) {
    auto* box = named(new QGroupBox(title, parent), name);
    box->setGeometry(8, top, GroupWidth, height);
    return box;
}

// Serves both QRadioButton and QCheckBox, which share the (caption, parent) constructor. Each
// control is 20 high and 340 wide unless a width is given. Qt makes radio buttons with the same
// group box as parent auto-exclusive, which turns each set of options into a single choice.
template <typename Button>
Button* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
               int width = 340) {
    auto* control = named(new Button(caption, parent), name);
    control->setGeometry(left, top, width, 20);
    return control;
}

// An edit with its arrows to the right.
QLineEdit* numberEdit(QWidget* parent, const char* name, int left, int top) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setGeometry(left, top, 40, 21);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// The arrows take the edit's height and sit flush against its right edge: for EditTop at x 168
// with width 40 they start at 208 and are 17 wide. The edit must already have its geometry, since
// the position is read from it. associate gets the edit with the divisor, which the margins pass
// as 100 and the tuning values as 1.
SettingsUpDown* upDown(QWidget* parent, const char* name, int minimum, int maximum, QLineEdit* edit,
                       int divisor) {
    auto* arrows = named(new SettingsUpDown(minimum, maximum, parent), name);
    arrows->setGeometry(edit->x() + edit->width(), edit->y(), 17, 21);
    arrows->associate(edit, divisor);
    return arrows;
}

// Labels are 16 high and 60 wide by default; the tuning group passes 160 for its longer captions.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 60) {
    auto* control = named(new QLabel(text, parent), name);
    control->setGeometry(left, top, width, 16);
    return control;
}

} // namespace

void TFormSettings::buildDataExportTab() {
    TabSheet3 = named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet3, tr("Data Export"));
    // The separator group (top 8, height 76) ends at 84, so the naming group starts 8 below it, at
    // 92.
    GroupBoxExport = groupBox(TabSheet3, "GroupBoxExport", tr("CSV Export Separator"), 8, 76);
    RadioButtonCSVComma =
        button<QRadioButton>(GroupBoxExport, "RadioButtonCSVComma", tr("Comma ( , )"), 16, 22);
    RadioButtonCSVSemiColon =
        button<QRadioButton>(GroupBoxExport, "RadioButtonCSVSemiColon", tr("Semicolon ( ; )"), 16, 46);
    GroupBoxExportNaming =
        groupBox(TabSheet3, "GroupBoxExportNaming", tr("Results Export File Naming Convention"), 92, 64);
    ComboBoxExFileNaming = named(new QComboBox(GroupBoxExportNaming), "ComboBoxExFileNaming");
    // The box is 365 wide at x 10 inside the 385-wide group, leaving 10 pixels on each side.
    ComboBoxExFileNaming->setGeometry(10, 26, 365, 24);
    // The item index is the stored naming convention: the items keep this order.
    ComboBoxExFileNaming->addItems(
        {tr("ClientID - Client Name -TestID"), tr("Client Name - ClientID - TestID")});
}

void TFormSettings::buildPanelTab() {
    TabSheet1 = named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, tr("Panel"));
    GroupBoxPanelType = groupBox(TabSheet1, "GroupBoxPanelType", tr("Default Panel If None Found"), 8, 72);
    RadioButtonJnr =
        button<QRadioButton>(GroupBoxPanelType, "RadioButtonJnr", tr("KEZ 32 Light Panel"), 16, 22);
    RadioButton80 =
        button<QRadioButton>(GroupBoxPanelType, "RadioButton80", tr("KEZ 80 Light Panel"), 16, 44);
    GroupBoxPanelOrientataion =
        groupBox(TabSheet1, "GroupBoxPanelOrientataion", tr("Orientation For 32 Light Panel Only"), 88, 96);
    RadioButtonLandscape =
        button<QRadioButton>(GroupBoxPanelOrientataion, "RadioButtonLandscape", tr("Landscape"), 16, 22);
    RadioButtonPortrait =
        button<QRadioButton>(GroupBoxPanelOrientataion, "RadioButtonPortrait", tr("Portrait"), 16, 44);
    // The rotate box shares the orientation group with the two radio buttons but, being a check
    // box, takes no part in their exclusive choice.
    CheckBoxRotate = button<QCheckBox>(GroupBoxPanelOrientataion, "CheckBoxRotate",
                                       tr("Rotate Panel 180 Degrees"), 16, 68);
    GroupBoxLightOptimisation =
        groupBox(TabSheet1, "GroupBoxLightOptimisation", tr("Panel Color Profile"), 192, 72);
    RadioButtonOptimiseBrightness =
        button<QRadioButton>(GroupBoxLightOptimisation, "RadioButtonOptimiseBrightness",
                             tr("Optimised For High Brightness"), 16, 22);
    RadioButtonOptimiseColor = button<QRadioButton>(GroupBoxLightOptimisation, "RadioButtonOptimiseColor",
                                                    tr("Optimised For Colour Accuracy"), 16, 44);
}

void TFormSettings::buildPrinterTab() {
    Printer = named(new QWidget, "Printer");
    PageControl1->addTab(Printer, tr("Printer"));
    GroupBoxOrientation = groupBox(Printer, "GroupBoxOrientation", tr("Orientation"), 8, 72);
    RadioButtonPrintLandscape =
        button<QRadioButton>(GroupBoxOrientation, "RadioButtonPrintLandscape", tr("Landscape"), 16, 22);
    RadioButtonPrintPortrait =
        button<QRadioButton>(GroupBoxOrientation, "RadioButtonPrintPortrait", tr("Portrait"), 16, 44);

    GroupBoxPrinterMargin =
        groupBox(Printer, "GroupBoxPrinterMargin", tr("Printer Margins (Inches)"), 88, 232);
    // The margin controls surround the page frame: the top and bottom edits share x 168, the left
    // and right edits share y 100, and each has its caption beside it.
    QWidget* margins = GroupBoxPrinterMargin;
    // The page: white, with its edge; the margins sit around it.
    Shape1 = named(new QFrame(margins), "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    // A QFrame paints no background unless auto-fill is on, so without this the white Window
    // colour set below would not show.
    Shape1->setAutoFillBackground(true);
    QPalette page = Shape1->palette();
    page.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(page);
    Shape1->setGeometry(LandscapePreview);

    Label1 = label(margins, "Label1", tr("Top"), 176, 16);
    EditTop = numberEdit(margins, "EditTop", 168, 32);
    UpDownTop = upDown(margins, "UpDownTop", 0, 999, EditTop, 100);
    Label2 = label(margins, "Label2", tr("Left"), 16, 104);
    EditLeft = numberEdit(margins, "EditLeft", 72, 100);
    UpDownLeft = upDown(margins, "UpDownLeft", 0, 999, EditLeft, 100);
    Label3 = label(margins, "Label3", tr("Right"), 320, 104);
    EditRight = numberEdit(margins, "EditRight", 256, 100);
    UpDownRight = upDown(margins, "UpDownRight", 0, 100, EditRight, 100);
    Label4 = label(margins, "Label4", tr("Bottom"), 232, 196);
    EditBottom = numberEdit(margins, "EditBottom", 168, 192);
    UpDownBottom = upDown(margins, "UpDownBottom", 0, 100, EditBottom, 100);
    if (shownInterfaceLanguage() == InterfaceLanguage::Chinese) {
        // The Chinese interface was laid out with the top and left labels moved and no labels
        // at the right and bottom margins; it keeps that layout.
        Label1->move(144, Label1->y());
        Label2->move(32, Label2->y());
        // Clearing empties the text but keeps the labels, so Label3 and Label4 remain valid
        // widgets.
        Label3->clear();
        Label4->clear();
    }
}

void TFormSettings::buildSoundTab() {
    TabSheet2 = named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet2, tr("Sound"));
    // The sounds group (top 8, height 140) holds five check boxes 22 apart, from y 22 to 110. The
    // multi-client group starts 8 below it, at 156.
    GroupBoxSounds = groupBox(TabSheet2, "GroupBoxSounds", tr("Play Sounds On:"), 8, 140);
    CheckBoxSoundCountIn =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundCountIn", tr("Test Start"), 16, 22);
    CheckBoxSoundCorrectHit =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundCorrectHit", tr("Correct Hit"), 16, 44);
    CheckBoxSoundIncorrectHit =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundIncorrectHit", tr("Incorrect Hit"), 16, 66);
    CheckBoxSoundMiss = button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundMiss", tr("Miss"), 16, 88);
    CheckBoxSoundComplete =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundComplete", tr("Test Completion"), 16, 110);
    GroupBoxMultiPlayerSound =
        groupBox(TabSheet2, "GroupBoxMultiPlayerSound", tr("Multi-Client Sounds"), 156, 96);
    CheckBoxSoundSeperate = button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundSeperate",
                                              tr("Separate Sound Channel For Each Client"), 16, 22);
    CheckBoxSoundFrequency = button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundFrequency",
                                               tr("Different Pitch Sound For Each Client"), 16, 44);
    CheckBoxSoundSwap = button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundSwap",
                                          tr("Swap Client L-R Audio Channels"), 16, 66);
}

void TFormSettings::buildLanguageGroup() {
    // Below the tabs, not on one: the language is kept beside the settings record, not in it,
    // and Set All Parameters To Default leaves it alone.
    GroupBoxLanguage = named(new QGroupBox(tr("Language"), this), "GroupBoxLanguage");
    // The group spans the client width less 8 on each side. Its top and height come from
    // LanguageGroupTop and LanguageGroupHeight, not from any tab's layout.
    GroupBoxLanguage->setGeometry(8, LanguageGroupTop, ClientWidth - 16, LanguageGroupHeight);
    // Each item added below carries its LanguageChoice, as an int, in its item data beside the
    // shown name.
    ComboBoxLanguage = named(new QComboBox(GroupBoxLanguage), "ComboBoxLanguage");
    ComboBoxLanguage->setGeometry(10, 22, 150, 24);
    // Each language by its own name, whatever the interface shows: a coach who cannot read the
    // interface's language still finds theirs.
    ComboBoxLanguage->addItem(QStringLiteral("跟随系统 / System"), int(LanguageChoice::System));
    ComboBoxLanguage->addItem(QStringLiteral("中文"), int(LanguageChoice::Chinese));
    ComboBoxLanguage->addItem(QStringLiteral("English"), int(LanguageChoice::English));
    LabelLanguageNote =
        named(new QLabel(tr("The new language takes effect at the next start."), GroupBoxLanguage),
              "LabelLanguageNote");
    // The note fills the rest of the group. The group is ClientWidth - 16 wide and the note starts
    // at 170, leaving 8 pixels free at its right; with a ClientWidth of 400 the note is 206 wide.
    // Word wrap lets the sentence take two lines within its 36-pixel height.
    LabelLanguageNote->setGeometry(170, 16, ClientWidth - 16 - 170 - 8, 36);
    LabelLanguageNote->setWordWrap(true);
}

void TFormSettings::buildTuningGroup() {
    // Below the buttons; the dialog grows to show it (only with "usbtune.txt").
    GroupBoxUSBTune = named(new QGroupBox(tr("Hardware Fine Tuning"), this), "GroupBoxUSBTune");
    // Its top is 20 below ClientHeight, outside the client area as laid out, so it shows only once
    // the dialog is made taller. It starts disabled, so its edits cannot be changed until
    // something enables the group.
    GroupBoxUSBTune->setGeometry(8, ClientHeight + 20, ClientWidth - 16, 96);
    GroupBoxUSBTune->setEnabled(false);
    LabelPreamble = label(GroupBoxUSBTune, "LabelPreamble", tr("Preamble Width (uS)"), 16, 24, 160);
    EditPreamble = numberEdit(GroupBoxUSBTune, "EditPreamble", 180, 20);
    // These three values have a divisor of 1; their ranges are 1 to 32, 1 to 32 and 1 to 20.
    UpDownPreamble = upDown(GroupBoxUSBTune, "UpDownPreamble", 1, 32, EditPreamble, 1);
    LabelClock = label(GroupBoxUSBTune, "LabelClock", tr("Data Width (uS)"), 16, 46, 160);
    EditClock = numberEdit(GroupBoxUSBTune, "EditClock", 180, 42);
    UpDownClock = upDown(GroupBoxUSBTune, "UpDownClock", 1, 32, EditClock, 1);
    LabelPoll = label(GroupBoxUSBTune, "LabelPoll", tr("Scan Resolution (mS)"), 16, 68, 160);
    EditPoll = numberEdit(GroupBoxUSBTune, "EditPoll", 180, 64);
    UpDownPoll = upDown(GroupBoxUSBTune, "UpDownPoll", 1, 20, EditPoll, 1);
}

} // namespace kez
