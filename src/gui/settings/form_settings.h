#pragma once
// The settings dialog: every field of the settings record a trainer may change, in four tabs
// (Data Export, Panel, Printer, Sound) and, when "usbtune.txt" is in the working folder, the
// hardware tuning group; below the tabs the interface language. Apply copies the controls into
// the record and stores a changed language choice in kez-trainer.ini; Exit drops them. The
// dialog never writes the settings file (the bench does when it closes) and never touches the
// bench: the bench applies what changed once Apply has closed the dialog.

#include "settings/interface_language.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"
#include "touch/touch_board_settings.h"

#include <QDialog>
#include <QSpinBox>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QScreen;

namespace kez {

class MessagePresenter;

// A pair of arrows whose position is shown in an edit beside them, as `position / divisor`
// (the margins are kept in hundredths of an inch and shown in inches).
class SettingsUpDown : public QSpinBox {
    Q_OBJECT
public:
    SettingsUpDown(int minimum, int maximum, QWidget* parent);
    void associate(QLineEdit* edit, int divisor = 1);
    // The text the edit shows for `position`: 75 with divisor 100 is "0.75".
    static QString positionText(int position, int divisor);
    // Writes the position into the edit (the arrows' click handler).
    void showPosition();

    QSize sizeHint() const override { return {17, 21}; }
    QSize minimumSizeHint() const override { return {17, 21}; }

private:
    QLineEdit* m_edit = nullptr;
    int m_divisor = 1;
};

class TFormSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 424;
    static constexpr int PagesHeight = 396;
    static constexpr int LanguageGroupTop = 8 + PagesHeight + 8;
    static constexpr int LanguageGroupHeight = 56;
    static constexpr int ButtonTop = LanguageGroupTop + LanguageGroupHeight + 8;
    static constexpr int ClientHeight = ButtonTop + 44;
    static constexpr QRect LandscapePreview{136, 72, 113, 81};
    static constexpr QRect PortraitPreview{152, 56, 81, 113};

    // `record` is the program's live settings record; it must outlive the dialog. The tuning
    // group is offered when `workingFolder` holds "usbtune.txt". The language choice is kept in
    // `root`'s kez-trainer.ini.
    TFormSettings(SettingsRecord& record, QString workingFolder, RootFolder root, MessagePresenter& messages,
                  QWidget* parent);

    // What opening the dialog does before it is shown: the controls from the record and the
    // stored language choice, the first tab, no pending defaults, the tuning group only with
    // "usbtune.txt".
    void prepareToOpen();
    // The language chosen in the dialog (not yet stored before Apply).
    LanguageChoice chosenLanguage() const;
    // Record to controls; values out of a control's range are shown clamped.
    void LoadSettingsControls();
    // Controls to record, whole or not at all. False (the operator told which field and why,
    // the record unchanged) when a tuning edit does not hold a whole number in its range, or
    // when the record's random-range start values run downwards (StartRandomMin above
    // StartRandomMax) and the defaults were not asked for.
    bool StoreSettingsControls();

    // The touch board's panel (80 or 32 lights; 0: the bench has no virtual panel to show), whose
    // grid the touch board settings must fit; set by the bench.
    void setTouchBoardLights(int lightCount) { m_touchBoardLights = lightCount; }
    // The touch board settings the tab shows, and whether they fit the chosen screen: empty when
    // they do (or were not changed), else the message why not.
    TouchBoardSettings chosenTouchBoardSettings() const;
    QString touchBoardRefusal() const;

    // The operator asked for the defaults in this visit; Apply then resets the whole record.
    bool DefaultsPending = false;

    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonSetDefaults = nullptr;
    QTabWidget* PageControl1 = nullptr;

    QWidget* TabSheet3 = nullptr;
    QGroupBox* GroupBoxExport = nullptr;
    QRadioButton* RadioButtonCSVComma = nullptr;
    QRadioButton* RadioButtonCSVSemiColon = nullptr;
    QGroupBox* GroupBoxExportNaming = nullptr;
    QComboBox* ComboBoxExFileNaming = nullptr;

    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBoxPanelType = nullptr;
    QRadioButton* RadioButtonJnr = nullptr;
    QRadioButton* RadioButton80 = nullptr;
    QGroupBox* GroupBoxPanelOrientataion = nullptr;
    QRadioButton* RadioButtonLandscape = nullptr;
    QRadioButton* RadioButtonPortrait = nullptr;
    QCheckBox* CheckBoxRotate = nullptr;
    QGroupBox* GroupBoxLightOptimisation = nullptr;
    QRadioButton* RadioButtonOptimiseBrightness = nullptr;
    QRadioButton* RadioButtonOptimiseColor = nullptr;

    QWidget* Printer = nullptr;
    QGroupBox* GroupBoxOrientation = nullptr;
    QRadioButton* RadioButtonPrintLandscape = nullptr;
    QRadioButton* RadioButtonPrintPortrait = nullptr;
    QGroupBox* GroupBoxPrinterMargin = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditTop = nullptr;
    SettingsUpDown* UpDownTop = nullptr;
    QLineEdit* EditLeft = nullptr;
    SettingsUpDown* UpDownLeft = nullptr;
    QLineEdit* EditRight = nullptr;
    SettingsUpDown* UpDownRight = nullptr;
    QLineEdit* EditBottom = nullptr;
    SettingsUpDown* UpDownBottom = nullptr;

    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBoxSounds = nullptr;
    QCheckBox* CheckBoxSoundCountIn = nullptr;
    QCheckBox* CheckBoxSoundCorrectHit = nullptr;
    QCheckBox* CheckBoxSoundIncorrectHit = nullptr;
    QCheckBox* CheckBoxSoundMiss = nullptr;
    QCheckBox* CheckBoxSoundComplete = nullptr;
    QGroupBox* GroupBoxMultiPlayerSound = nullptr;
    QCheckBox* CheckBoxSoundSeperate = nullptr;
    QCheckBox* CheckBoxSoundFrequency = nullptr;
    QCheckBox* CheckBoxSoundSwap = nullptr;

    // The touch board tab (settings kept in kez-trainer.ini).
    QWidget* TabSheetTouchBoard = nullptr;
    QComboBox* ComboBoxTouchScreen = nullptr;
    QLabel* LabelTouchScreenReported = nullptr;
    QSpinBox* SpinTouchScreenWidth = nullptr;
    QSpinBox* SpinTouchScreenHeight = nullptr;
    QSpinBox* SpinTouchDiameter = nullptr;
    QSpinBox* SpinTouchSpacing = nullptr;
    QLabel* LabelTouchFit = nullptr;
    QSpinBox* SpinTouchDelay = nullptr;

    QGroupBox* GroupBoxLanguage = nullptr;
    QComboBox* ComboBoxLanguage = nullptr;
    // Shown while the chosen language differs from the one the trainer started with.
    QLabel* LabelLanguageNote = nullptr;

    QGroupBox* GroupBoxUSBTune = nullptr;
    QLabel* LabelPreamble = nullptr;
    QLineEdit* EditPreamble = nullptr;
    SettingsUpDown* UpDownPreamble = nullptr;
    QLabel* LabelClock = nullptr;
    QLineEdit* EditClock = nullptr;
    SettingsUpDown* UpDownClock = nullptr;
    QLabel* LabelPoll = nullptr;
    QLineEdit* EditPoll = nullptr;
    SettingsUpDown* UpDownPoll = nullptr;

public slots:
    void ButtonApplyClick();
    void ButtonCancelClick();
    void ButtonSetDefaultsClick();
    void RadioButtonPrintLandscapeClick();
    void RadioButtonPrintPortraitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildDataExportTab();
    void buildPanelTab();
    void buildPrinterTab();
    void buildSoundTab();
    void buildTouchBoardTab();
    void showTouchBoardSettings(const TouchBoardSettings& settings);
    // The screen the combo names (the automatic choice's screen for the first item).
    QScreen* chosenTouchScreen() const;
    void updateTouchBoardFit();
    // Stores the tab's settings when they differ from the file's; a failure is shown with its cause.
    void storeTouchBoardSettingsIfChanged();
    void buildLanguageGroup();
    void buildTuningGroup();
    void FormShow();
    void showLanguageChoice(LanguageChoice choice);
    void updateLanguageNote();
    // Stores a changed language choice; a failure is shown with its cause.
    void storeLanguageChoiceIfChanged();
    // Sets every control from `record` (the record's own values, or the defaults).
    void showRecord(const SettingsRecord& record);
    void showTuningGroup(bool shown);
    // Widens the dialog, and every box across it, by what the file-naming choices lack.
    void widenForNamingChoices();

    SettingsRecord& m_record;
    QString m_workingFolder;
    RootFolder m_root;
    MessagePresenter& m_messages;
    // The choice stored when the dialog was made: the language the running trainer follows.
    LanguageChoice m_startLanguage = LanguageChoice::System;
    int m_touchBoardLights = 0;
    // ClientWidth, or wider where a translation's texts need it.
    int m_clientWidth = ClientWidth;
};

} // namespace kez
