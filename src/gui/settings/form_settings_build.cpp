// Building the settings dialog's controls, tab by tab, with their design captions. The
// captions the operator sees are set when the dialog is shown (form_settings.cpp).

#include "common/named_widget.h"
#include "settings/form_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kez {

namespace {

constexpr int GroupWidth = 385;

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title, int top, int height) {
    auto* box = named(new QGroupBox(title, parent), name);
    box->setGeometry(8, top, GroupWidth, height);
    return box;
}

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

SettingsUpDown* upDown(QWidget* parent, const char* name, int minimum, int maximum, QLineEdit* edit,
                       int divisor) {
    auto* arrows = named(new SettingsUpDown(minimum, maximum, parent), name);
    arrows->setGeometry(edit->x() + edit->width(), edit->y(), 17, 21);
    arrows->associate(edit, divisor);
    return arrows;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 60) {
    auto* control = named(new QLabel(text, parent), name);
    control->setGeometry(left, top, width, 16);
    return control;
}

} // namespace

void TFormSettings::buildDataExportTab() {
    TabSheet3 = named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("Data Export"));
    GroupBoxExport = groupBox(TabSheet3, "GroupBoxExport", QStringLiteral("CSV Export Separator"), 8, 76);
    RadioButtonCSVComma =
        button<QRadioButton>(GroupBoxExport, "RadioButtonCSVComma", QStringLiteral("Comma ( , )"), 16, 22);
    RadioButtonCSVSemiColon = button<QRadioButton>(GroupBoxExport, "RadioButtonCSVSemiColon",
                                                   QStringLiteral("Semicolon ( ; )"), 16, 46);
    GroupBoxExportNaming = groupBox(TabSheet3, "GroupBoxExportNaming",
                                    QStringLiteral("Results Export File Naming Convention"), 92, 64);
    ComboBoxExFileNaming = named(new QComboBox(GroupBoxExportNaming), "ComboBoxExFileNaming");
    ComboBoxExFileNaming->setGeometry(10, 26, 365, 24);
    ComboBoxExFileNaming->addItems({QStringLiteral("ClientID - Client Name -TestID"),
                                    QStringLiteral("Client Name - ClientID - TestID")});
}

void TFormSettings::buildPanelTab() {
    TabSheet1 = named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Panel"));
    GroupBoxPanelType =
        groupBox(TabSheet1, "GroupBoxPanelType", QStringLiteral("Default Panel If None Found"), 8, 72);
    RadioButtonJnr = button<QRadioButton>(GroupBoxPanelType, "RadioButtonJnr",
                                          QStringLiteral("KEZ 32 Light Panel"), 16, 22);
    RadioButton80 = button<QRadioButton>(GroupBoxPanelType, "RadioButton80",
                                         QStringLiteral("KEZ 80 Light Panel"), 16, 44);
    GroupBoxPanelOrientataion = groupBox(TabSheet1, "GroupBoxPanelOrientataion",
                                         QStringLiteral("Orientation For 32 Light Panel Only"), 88, 96);
    RadioButtonLandscape = button<QRadioButton>(GroupBoxPanelOrientataion, "RadioButtonLandscape",
                                                QStringLiteral("Landscape"), 16, 22);
    RadioButtonPortrait = button<QRadioButton>(GroupBoxPanelOrientataion, "RadioButtonPortrait",
                                               QStringLiteral("Portrait"), 16, 44);
    CheckBoxRotate = button<QCheckBox>(GroupBoxPanelOrientataion, "CheckBoxRotate",
                                       QStringLiteral("Rotate Panel 180 Degrees"), 16, 68);
    GroupBoxLightOptimisation =
        groupBox(TabSheet1, "GroupBoxLightOptimisation", QStringLiteral("Panel Color Profile"), 192, 72);
    RadioButtonOptimiseBrightness =
        button<QRadioButton>(GroupBoxLightOptimisation, "RadioButtonOptimiseBrightness",
                             QStringLiteral("Optimised For High Brightness"), 16, 22);
    RadioButtonOptimiseColor = button<QRadioButton>(GroupBoxLightOptimisation, "RadioButtonOptimiseColor",
                                                    QStringLiteral("Optimised For Colour Accuracy"), 16, 44);
}

void TFormSettings::buildPrinterTab() {
    Printer = named(new QWidget, "Printer");
    PageControl1->addTab(Printer, QStringLiteral("Printer"));
    GroupBoxOrientation = groupBox(Printer, "GroupBoxOrientation", QStringLiteral("Orientation"), 8, 72);
    RadioButtonPrintLandscape = button<QRadioButton>(GroupBoxOrientation, "RadioButtonPrintLandscape",
                                                     QStringLiteral("Landscape"), 16, 22);
    RadioButtonPrintPortrait = button<QRadioButton>(GroupBoxOrientation, "RadioButtonPrintPortrait",
                                                    QStringLiteral("Portrait"), 16, 44);

    GroupBoxPrinterMargin =
        groupBox(Printer, "GroupBoxPrinterMargin", QStringLiteral("Printer Margins (Inches)"), 88, 232);
    QWidget* margins = GroupBoxPrinterMargin;
    // The page: white, with its edge; the margins sit around it.
    Shape1 = named(new QFrame(margins), "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    QPalette page = Shape1->palette();
    page.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(page);
    Shape1->setGeometry(LandscapePreview);

    Label1 = label(margins, "Label1", QStringLiteral("Top"), 176, 16);
    EditTop = numberEdit(margins, "EditTop", 168, 32);
    UpDownTop = upDown(margins, "UpDownTop", 0, 999, EditTop, 100);
    Label2 = label(margins, "Label2", QStringLiteral("Left"), 16, 104);
    EditLeft = numberEdit(margins, "EditLeft", 72, 100);
    UpDownLeft = upDown(margins, "UpDownLeft", 0, 999, EditLeft, 100);
    Label3 = label(margins, "Label3", QStringLiteral("Right"), 320, 104);
    EditRight = numberEdit(margins, "EditRight", 256, 100);
    UpDownRight = upDown(margins, "UpDownRight", 0, 100, EditRight, 100);
    Label4 = label(margins, "Label4", QStringLiteral("Bottom"), 232, 196);
    EditBottom = numberEdit(margins, "EditBottom", 168, 192);
    UpDownBottom = upDown(margins, "UpDownBottom", 0, 100, EditBottom, 100);
}

void TFormSettings::buildSoundTab() {
    TabSheet2 = named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("Sound"));
    GroupBoxSounds = groupBox(TabSheet2, "GroupBoxSounds", QStringLiteral("Play Sounds On:"), 8, 140);
    CheckBoxSoundCountIn =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundCountIn", QStringLiteral("Test Start"), 16, 22);
    CheckBoxSoundCorrectHit =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundCorrectHit", QStringLiteral("Correct Hit"), 16, 44);
    CheckBoxSoundIncorrectHit = button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundIncorrectHit",
                                                  QStringLiteral("Incorrect Hit"), 16, 66);
    CheckBoxSoundMiss =
        button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundMiss", QStringLiteral("Miss"), 16, 88);
    CheckBoxSoundComplete = button<QCheckBox>(GroupBoxSounds, "CheckBoxSoundComplete",
                                              QStringLiteral("Test Completion"), 16, 110);
    GroupBoxMultiPlayerSound =
        groupBox(TabSheet2, "GroupBoxMultiPlayerSound", QStringLiteral("Multi-Client Sounds"), 156, 96);
    CheckBoxSoundSeperate =
        button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundSeperate",
                          QStringLiteral("Seperate Sound Channel For Each Client"), 16, 22);
    CheckBoxSoundFrequency =
        button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundFrequency",
                          QStringLiteral("Different Pitch Sound For Each Client"), 16, 44);
    CheckBoxSoundSwap = button<QCheckBox>(GroupBoxMultiPlayerSound, "CheckBoxSoundSwap",
                                          QStringLiteral("Swap Client L-R Audio Channels"), 16, 66);
}

void TFormSettings::buildTuningGroup() {
    // Below the buttons; the dialog grows to show it (only with "usbtune.txt").
    GroupBoxUSBTune = named(new QGroupBox(QStringLiteral("Hardware Fine Tuning"), this), "GroupBoxUSBTune");
    GroupBoxUSBTune->setGeometry(8, 476, ClientWidth - 16, 96);
    GroupBoxUSBTune->setEnabled(false);
    LabelPreamble =
        label(GroupBoxUSBTune, "LabelPreamble", QStringLiteral("Preamble Width (uS)"), 16, 24, 160);
    EditPreamble = numberEdit(GroupBoxUSBTune, "EditPreamble", 180, 20);
    UpDownPreamble = upDown(GroupBoxUSBTune, "UpDownPreamble", 1, 32, EditPreamble, 1);
    LabelClock = label(GroupBoxUSBTune, "LabelClock", QStringLiteral("Data Width (uS)"), 16, 46, 160);
    EditClock = numberEdit(GroupBoxUSBTune, "EditClock", 180, 42);
    UpDownClock = upDown(GroupBoxUSBTune, "UpDownClock", 1, 32, EditClock, 1);
    LabelPoll = label(GroupBoxUSBTune, "LabelPoll", QStringLiteral("Scan Resolution (mS)"), 16, 68, 160);
    EditPoll = numberEdit(GroupBoxUSBTune, "EditPoll", 180, 64);
    UpDownPoll = upDown(GroupBoxUSBTune, "UpDownPoll", 1, 20, EditPoll, 1);
}

} // namespace kez
