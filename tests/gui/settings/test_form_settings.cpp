// The settings dialog: every control to the record and back, Apply, Exit and the defaults,
// the tuning group, the margins in inches, refused or damaged values, the language choice and
// the English interface.

#include "recording_presenter.h"
#include "settings/form_settings.h"
#include "settings/interface_language.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "settings/trainer_ini.h"
#include "test_main.h"
#include "touch/touch_board_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace kez;
using namespace kez::testing;

namespace {

// How one record field is set and read on the dialog.
struct FieldControl {
    // The record field this entry drives. It is also the key handed to settingsField for the
    // field's name in failure messages and for its byte offset in the file.
    std::int32_t SettingsRecord::*member;
    std::int32_t changed; // a value other than the default
    // Puts a value into the control the way a user would, so the dialog's own handlers see the
    // change.
    std::function<void(TFormSettings&, int)> set;
    // Reads the control's current state back as the record value it stands for.
    std::function<int(TFormSettings&)> get;
};

// Gives a check box the value opposite to its default as the changed one: a default of 1 gives 0,
// and a default of 0 gives 1. Any nonzero value checks the box, and reading it back yields only 0
// or 1.
FieldControl checkBox(std::int32_t SettingsRecord::*member, QCheckBox* TFormSettings::*box) {
    const int changed = SettingsRecord{}.*member ? 0 : 1;
    return {member, changed, [box](TFormSettings& d, int v) { (d.*box)->setChecked(v != 0); },
            [box](TFormSettings& d) { return (d.*box)->isChecked() ? 1 : 0; }};
}

// A pair of radio buttons: `whenSet` stands for 1.
FieldControl radioPair(std::int32_t SettingsRecord::*member, QRadioButton* TFormSettings::*whenSet,
                       QRadioButton* TFormSettings::*whenClear) {
    const int changed = SettingsRecord{}.*member ? 0 : 1;
    // Setting the pair clicks a button rather than calling setChecked, so the clicked signal fires
    // as it does for a user's choice; the page preview test depends on such clicks moving the
    // preview.
    return {member, changed, [=](TFormSettings& d, int v) { (d.*(v ? whenSet : whenClear))->click(); },
            [=](TFormSettings& d) {
                const bool set = (d.*whenSet)->isChecked();
                // Returns -1 when both buttons or neither is checked, so a broken pair can never
                // pass for 0 or 1 in the comparisons.
                return set == (d.*whenClear)->isChecked() ? -1 : set ? 1 : 0;
            }};
}

// The changed value is given by the caller, because each set of arrows has its own range; it must
// lie inside that range and differ from the field's default.
FieldControl arrows(std::int32_t SettingsRecord::*member, SettingsUpDown* TFormSettings::*upDown,
                    int changed) {
    return {member, changed, [upDown](TFormSettings& d, int v) { (d.*upDown)->setValue(v); },
            [upDown](TFormSettings& d) { return (d.*upDown)->value(); }};
}

// Lists one entry per record field that the dialog shows. The first test requires this list to be
// exactly FieldCount - 7 long, so a newly shown field that is missing here fails it.
std::vector<FieldControl> everyShownField() {
    using R = SettingsRecord;
    using D = TFormSettings;
    // The export naming combo is written inline: its item index is the stored value, and index 1
    // is the changed value.
    return {
        checkBox(&R::SoundTestStart, &D::CheckBoxSoundCountIn),
        checkBox(&R::SoundCorrectHit, &D::CheckBoxSoundCorrectHit),
        checkBox(&R::SoundIncorrectHit, &D::CheckBoxSoundIncorrectHit),
        checkBox(&R::SoundMiss, &D::CheckBoxSoundMiss),
        checkBox(&R::SoundTestComplete, &D::CheckBoxSoundComplete),
        radioPair(&R::Landscape32, &D::RadioButtonLandscape, &D::RadioButtonPortrait),
        radioPair(&R::DefaultPanel32, &D::RadioButtonJnr, &D::RadioButton80),
        checkBox(&R::Rotate180, &D::CheckBoxRotate),
        radioPair(&R::OptimiseColour, &D::RadioButtonOptimiseColor, &D::RadioButtonOptimiseBrightness),
        arrows(&R::PreambleWidth, &D::UpDownPreamble, 32),
        arrows(&R::DataWidth, &D::UpDownClock, 7),
        arrows(&R::ScanResolution, &D::UpDownPoll, 3),
        checkBox(&R::SoundSeparateChannels, &D::CheckBoxSoundSeperate),
        checkBox(&R::SoundPitchPerClient, &D::CheckBoxSoundFrequency),
        checkBox(&R::SoundSwapChannels, &D::CheckBoxSoundSwap),
        radioPair(&R::CsvSemicolon, &D::RadioButtonCSVSemiColon, &D::RadioButtonCSVComma),
        {&R::ExportFileNaming, 1, [](D& d, int v) { d.ComboBoxExFileNaming->setCurrentIndex(v); },
         [](D& d) { return d.ComboBoxExFileNaming->currentIndex(); }},
        radioPair(&R::PrintLandscape, &D::RadioButtonPrintLandscape, &D::RadioButtonPrintPortrait),
        arrows(&R::MarginTop, &D::UpDownTop, 999),
        arrows(&R::MarginLeft, &D::UpDownLeft, 0),
        arrows(&R::MarginRight, &D::UpDownRight, 100),
        arrows(&R::MarginBottom, &D::UpDownBottom, 5),
    };
}

// A record unlike the defaults in every field, the hidden ones too.
SettingsRecord customRecord() {
    // Starts from the defaults and sets the hidden fields by hand. Each value written here must
    // differ from that field's default, or the tests that compare against this record would miss a
    // field.
    SettingsRecord record;
    record.MuteSounds = 1;
    record.StartFixedInterval = 900;
    record.StartRandomMin = 300;
    record.StartRandomMax = 700;
    record.Reserved1 = 5;
    record.AdminClientId = 7;
    // Every shown field takes its changed value, so the record differs from the defaults in every
    // field the dialog shows.
    for (const FieldControl& field : everyShownField())
        record.*field.member = field.changed;
    return record;
}

// Bundles a root folder, a message recorder and the dialog for one test. Members are built in
// declaration order, so rootFolder exists before root reads its path, and both outlive the dialog
// that refers to them.
struct Dialog {
    // With no root path given, the fixture uses its own temporary folder, so no test reads or
    // writes a real stored language choice.
    explicit Dialog(SettingsRecord& record, const QString& workingFolder = QString(),
                    const QString& rootPath = QString())
        : root(rootPath.isEmpty() ? rootFolder.path() : rootPath),
          dialog(record, workingFolder, root, messages, nullptr) {
        // prepareToOpen is called before show, so the controls already hold the record's values
        // when the test starts.
        dialog.prepareToOpen();
        dialog.show();
    }
    // Selects a language item by its exact text.
    void chooseLanguage(const QString& item) {
        const int index = dialog.ComboBoxLanguage->findText(item);
        // A missing item fails the test and returns from this helper, so the selection stays
        // unchanged.
        QVERIFY2(index >= 0, qPrintable(item));
        dialog.ComboBoxLanguage->setCurrentIndex(index);
    }
    QTemporaryDir rootFolder;
    RootFolder root;
    RecordingPresenter messages;
    TFormSettings dialog;
};

// These are the language items exactly as the combo shows them. The System item carries both
// languages, which is why the English test leaves the language list out of its search for Chinese.
const QString SystemItem = QStringLiteral("跟随系统 / System");
const QString ChineseItem = QStringLiteral("中文");
const QString EnglishItem = QStringLiteral("English");

// Treats any code point from U+3000 up as Chinese. This catches ideographs such as 中 (U+4E2D) and
// full-width brackets, while the en dash (U+2013) used in the naming items passes.
bool hasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

} // namespace

class TestFormSettings : public QObject {
    Q_OBJECT

private slots:
    // For each shown field in turn, the test changes only that control and applies. It then checks
    // that the record moved in that field alone, that the file holds the value at the field's
    // offset, and that a dialog opened on the reread record shows it.
    void everyFieldTravelsFromControlToFileAndBack() {
        QTemporaryDir dir;
        const SettingsFile file(dir.filePath(QStringLiteral("settings.dat")));
        const std::vector<FieldControl> fields = everyShownField();
        // If this count fails, a field was added to the record or the dialog without being added
        // to everyShownField.
        QCOMPARE(int(fields.size()),
                 SettingsRecord::FieldCount - 7); // all but mute, intervals, reserved, admin
        for (const FieldControl& field : fields) {
            const char* name = settingsField(field.member).name;
            SettingsRecord record;
            {
                // The inner block destroys the dialog after Apply, so the checks below look at the
                // record alone.
                Dialog d(record);
                field.set(d.dialog, field.changed);
                d.dialog.ButtonApply->click();
                QVERIFY2(d.dialog.result() == QDialog::Accepted, name);
            }
            SettingsRecord expected;
            expected.*field.member = field.changed;
            // Whole-record equality proves that no other field was changed along the way.
            QVERIFY2(record == expected, name);

            QVERIFY(file.write(record));
            QFile bytes(file.path());
            QVERIFY(bytes.open(QIODevice::ReadOnly));
            const QByteArray content = bytes.readAll();
            // Reads the raw little-endian 32-bit word at the field's offset, so the on-disk layout
            // is pinned down and not just the round trip through the file.
            QVERIFY2(qFromLittleEndian<qint32>(content.constData() + settingsField(field.member).offset()) ==
                         field.changed,
                     name);

            SettingsRecord reread;
            QVERIFY(file.read(reread));
            Dialog shown(reread);
            QVERIFY2(field.get(shown.dialog) == field.changed, name);
        }
    }

    // The controls are set to the defaults and then Exit is clicked. The record must stay the
    // custom one, and reopening must show the record's values, not the edits that Exit dropped.
    void exitDropsTheChangesAndReopeningShowsTheRecord() {
        SettingsRecord record = customRecord();
        const SettingsRecord before = record;
        Dialog d(record);
        for (const FieldControl& field : everyShownField())
            field.set(d.dialog, SettingsRecord{}.*field.member);
        d.dialog.ButtonCancel->click();
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(record == before);

        // The same dialog is reused: prepareToOpen reloads every control from the record.
        d.dialog.prepareToOpen();
        for (const FieldControl& field : everyShownField())
            QVERIFY2(field.get(d.dialog) == field.changed, settingsField(field.member).name);
    }

    // Clicking the defaults button changes only the controls; the record changes only when Apply
    // follows within the same visit.
    void defaultsTakeEffectOnlyWithApply() {
        SettingsRecord record = customRecord();
        const SettingsRecord before = record;
        Dialog d(record);
        d.dialog.ButtonSetDefaults->click();
        for (const FieldControl& field : everyShownField())
            QVERIFY2(field.get(d.dialog) == SettingsRecord{}.*field.member, settingsField(field.member).name);
        // The edits show margin positions in inches. The default top margin of 75 hundredths reads
        // 0.75, and the bottom margin of 20 reads 0.2.
        QCOMPARE(d.dialog.EditTop->text(), QStringLiteral("0.75"));
        QCOMPARE(d.dialog.EditBottom->text(), QStringLiteral("0.2"));
        QCOMPARE(d.dialog.EditPoll->text(), QStringLiteral("10"));
        // The page preview follows the restored print orientation right away, before any Apply.
        QCOMPARE(d.dialog.Shape1->geometry(), TFormSettings::LandscapePreview);
        d.dialog.ButtonCancel->click();
        QVERIFY(record == before);

        // A new visit forgets the earlier request for the defaults.
        d.dialog.prepareToOpen();
        d.dialog.show();
        // prepareToOpen clears the pending defaults request, so the Apply below stores only the
        // controls, which hold the record again.
        QVERIFY(!d.dialog.DefaultsPending);
        d.dialog.ButtonApply->click();
        QVERIFY(record == before);

        d.dialog.prepareToOpen();
        d.dialog.show();
        d.dialog.ButtonSetDefaults->click();
        d.dialog.ButtonApply->click();
        // The fields the dialog does not show are reset too: unmuted, the interval start
        // values, the administrator.
        QVERIFY(record == SettingsRecord{});
    }

    // Without usbtune.txt in the working folder, the tuning group stays hidden and the dialog
    // keeps ClientHeight. With the file present, the group shows, disabled, below the buttons and
    // inside the window.
    void theTuningGroupNeedsUsbtuneTxt() {
        QTemporaryDir workingFolder;
        SettingsRecord record;
        {
            Dialog d(record, workingFolder.path());
            // isVisible is only meaningful because the fixture has already shown the dialog.
            QVERIFY(!d.dialog.GroupBoxUSBTune->isVisible());
            QCOMPARE(d.dialog.height(), TFormSettings::ClientHeight);
        }
        QFile marker(workingFolder.filePath(QStringLiteral("usbtune.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        Dialog d(record, workingFolder.path());
        QVERIFY(d.dialog.GroupBoxUSBTune->isVisible());
        QVERIFY(!d.dialog.GroupBoxUSBTune->isEnabled());
        // Inside the window, below the buttons.
        QVERIFY(d.dialog.rect().contains(d.dialog.GroupBoxUSBTune->geometry()));
        QVERIFY(d.dialog.GroupBoxUSBTune->y() > d.dialog.ButtonApply->geometry().bottom());
    }

    // Arrow positions are hundredths of an inch, and the edit drops trailing zeros: 30 shows as
    // 0.3 and 100 as 1.
    void marginsShowInInches() {
        SettingsRecord record;
        Dialog d(record);
        const struct {
            int position;
            const char* shown;
        } cases[] = {{75, "0.75"}, {5, "0.05"}, {0, "0"}, {100, "1"}, {999, "9.99"}, {30, "0.3"}};
        for (const auto& c : cases) {
            d.dialog.UpDownTop->setValue(c.position);
            QCOMPARE(d.dialog.EditTop->text(), QString::fromLatin1(c.shown));
        }
        d.dialog.UpDownLeft->setValue(75);
        // Stepping once from 75 gives 76, which shows as 0.76.
        d.dialog.UpDownLeft->stepBy(1);
        QCOMPARE(d.dialog.EditLeft->text(), QStringLiteral("0.76"));
        // Inches typed into the edit move the arrows, in whole hundredths, within their range.
        d.dialog.EditRight->clear();
        QTest::keyClicks(d.dialog.EditRight, QStringLiteral("0.4"));
        QCOMPARE(d.dialog.UpDownRight->value(), 40);
        d.dialog.EditBottom->clear();
        QTest::keyClicks(d.dialog.EditBottom, QStringLiteral("3"));
        // Typing 3 means 300 hundredths. That is clamped to the arrows' top of 100, so the
        // position becomes 100.
        QCOMPARE(d.dialog.UpDownBottom->value(), 100);
        QTest::keyClick(d.dialog.EditBottom, Qt::Key_Return);
        // Return rewrites the edit from the clamped position, so the typed 3 becomes 1.
        QCOMPARE(d.dialog.EditBottom->text(), QStringLiteral("1"));
        d.dialog.EditRight->setText(QString());
        QTest::keyClicks(d.dialog.EditRight, QStringLiteral("0.406"));
        // 0.406 inches is 40.6 hundredths, which rounds to 41.
        QCOMPARE(d.dialog.UpDownRight->value(), 41);
        QTest::keyClick(d.dialog.EditRight, Qt::Key_Return);
        QCOMPARE(d.dialog.EditRight->text(), QStringLiteral("0.41"));
        d.dialog.ButtonApply->click();
        // The top margin keeps 30, the last case in the table above.
        QCOMPARE(record.MarginTop, 30);
        QCOMPARE(record.MarginLeft, 76);
        QCOMPARE(record.MarginRight, 41);
        QCOMPARE(record.MarginBottom, 100);
    }

    // Rows for a word, an empty edit, and 0 and 21, which lie just outside the range 1 to 20 that
    // the message names.
    void aTuningEditThatIsNotAValueChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << "fast";
        QTest::newRow("empty") << "";
        QTest::newRow("below") << "0";
        QTest::newRow("above") << "21";
    }
    // One bad tuning edit refuses the whole Apply. Changes made before and after it in storing
    // order are dropped, the dialog stays open, and one message names the field and its range.
    void aTuningEditThatIsNotAValueChangesNothing() {
        QFETCH(QString, text);
        SettingsRecord record;
        Dialog d(record);
        // Controls before and after the failing edit in storing order.
        d.dialog.CheckBoxSoundMiss->setChecked(true);
        d.dialog.UpDownPreamble->setValue(9);
        d.dialog.RadioButtonCSVSemiColon->click();
        d.dialog.EditPoll->setText(text);
        d.dialog.ButtonApply->click();
        QVERIFY(record == SettingsRecord{});
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.messages.messages.size(), 1);
        QVERIFY2(d.messages.messages[0].text.contains(QStringLiteral("Scan Resolution (mS)")),
                 qPrintable(d.messages.messages[0].text));
        QVERIFY(d.messages.messages[0].text.contains(QStringLiteral("1 到 20")));
    }

    // A stored minimum above the maximum blocks every Apply. The message quotes both values and
    // points to the defaults button.
    void aRandomStartRangeThatRunsDownwardsIsRefusedUntilTheDefaults() {
        SettingsRecord record;
        record.StartRandomMin = 600;
        record.StartRandomMax = 500;
        const SettingsRecord before = record;
        Dialog d(record);
        d.dialog.CheckBoxSoundMiss->setChecked(true); // not kept either: whole or not at all
        d.dialog.ButtonApply->click();
        QVERIFY(record == before);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.messages.messages.size(), 1);
        const QString told = d.messages.messages[0].text;
        QVERIFY2(told.contains(QStringLiteral("StartRandomMin（600 毫秒）大于 StartRandomMax（500 毫秒）")) &&
                     told.contains(QStringLiteral("恢复出厂设置")),
                 qPrintable(told));
        // The defaults mend it.
        d.dialog.ButtonSetDefaults->click();
        d.dialog.ButtonApply->click();
        QVERIFY(record == SettingsRecord{});
        // Still one message: the Apply after the defaults succeeds without another report.
        QCOMPARE(d.messages.messages.size(), 1);
    }

    // Out-of-range stored values are clamped when loaded. A poll of 99 becomes 20, a preamble of
    // -4 becomes 1, and a right margin of 500 becomes 100 hundredths, shown as 1. A naming value
    // of 7 shows index 1. Apply then stores the clamped values.
    void damagedValuesAreShownAndStoredClamped() {
        SettingsRecord record;
        record.ScanResolution = 99;
        record.PreambleWidth = -4;
        record.MarginRight = 500;
        record.ExportFileNaming = 7;
        Dialog d(record);
        QCOMPARE(d.dialog.EditPoll->text(), QStringLiteral("20"));
        QCOMPARE(d.dialog.EditPreamble->text(), QStringLiteral("1"));
        QCOMPARE(d.dialog.EditRight->text(), QStringLiteral("1"));
        QCOMPARE(d.dialog.ComboBoxExFileNaming->currentIndex(), 1);
        d.dialog.ButtonApply->click();
        QCOMPARE(record.ScanResolution, 20);
        QCOMPARE(record.PreambleWidth, 1);
        QCOMPARE(record.MarginRight, 100);
        QCOMPARE(record.ExportFileNaming, 1);
    }

    // Checks the Chinese captions, the tab the dialog opens on, the margin label positions and the
    // page preview.
    void captionsAndThePagePreview() {
        SettingsRecord record;
        record.PrintLandscape = 0;
        record.ExportFileNaming = 1;
        Dialog d(record);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("设置页面"));
        QCOMPARE(d.dialog.PageControl1->currentWidget(), d.dialog.TabSheet3);
        QCOMPARE(d.dialog.PageControl1->tabText(2), QStringLiteral("打印"));
        QCOMPARE(d.dialog.ButtonSetDefaults->text(), QStringLiteral("恢复出厂设置"));
        QCOMPARE(d.dialog.Label1->text(), QStringLiteral("最佳"));
        // In the Chinese layout the labels sit at 144 and 32; the English layout puts them at 176
        // and 16.
        QCOMPARE(d.dialog.Label1->x(), 144);
        QCOMPARE(d.dialog.Label2->x(), 32);
        QCOMPARE(d.dialog.ComboBoxExFileNaming->currentText(),
                 QStringLiteral("用户名-用户编号-测试编号（Client Name - ClientID – TestID）"));
        // Each naming choice is read whole in the closed box, the box within its group, the
        // group within the tab and the tabs within the dialog.
        QComboBox* naming = d.dialog.ComboBoxExFileNaming;
        QStyleOptionComboBox option;
        option.initFrom(naming);
        // Finds the width of the text field inside the closed combo, as the current style draws
        // it.
        const QRect field = naming->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, naming);
        for (int i = 0; i < naming->count(); ++i)
            QVERIFY2(
                naming->fontMetrics().horizontalAdvance(naming->itemText(i)) <= field.width(),
                qPrintable(QStringLiteral("%1 in %2 pixels").arg(naming->itemText(i)).arg(field.width())));
        // Containment is checked link by link: the combo within its group, the group within the
        // tab, and the tab control and buttons within the dialog.
        QVERIFY(d.dialog.GroupBoxExportNaming->contentsRect().contains(naming->geometry()));
        QVERIFY(d.dialog.TabSheet3->rect().contains(d.dialog.GroupBoxExportNaming->geometry()));
        QVERIFY(d.dialog.rect().contains(d.dialog.PageControl1->geometry()));
        QVERIFY(d.dialog.rect().contains(d.dialog.ButtonCancel->geometry()));
        // PrintLandscape 0 picks the portrait preview.
        QCOMPARE(d.dialog.Shape1->geometry(), TFormSettings::PortraitPreview);
        d.dialog.RadioButtonPrintLandscape->click();
        // The landscape box is 113 by 81 at (136, 72) and the portrait box is 81 by 113 at (152,
        // 56). Both are centred at (192.5, 112.5), so the orientations simply swap sides.
        QCOMPARE(d.dialog.Shape1->geometry(), QRect(136, 72, 113, 81));
        d.dialog.RadioButtonPrintPortrait->click();
        QCOMPARE(d.dialog.Shape1->geometry(), QRect(152, 56, 81, 113));
    }

    // Checks the language items and their order, the System choice when nothing is stored, and the
    // group's place between the tabs and the buttons.
    void theLanguageGroupOffersEachLanguageByItsOwnName() {
        SettingsRecord record;
        Dialog d(record);
        QStringList items;
        for (int i = 0; i < d.dialog.ComboBoxLanguage->count(); ++i)
            items << d.dialog.ComboBoxLanguage->itemText(i);
        QCOMPARE(items, QStringList({SystemItem, ChineseItem, EnglishItem}));
        QCOMPARE(d.dialog.ComboBoxLanguage->currentText(), SystemItem); // nothing stored yet
        QVERIFY(d.dialog.GroupBoxLanguage->isVisible());
        // A group of its own, between the tabs and the buttons, inside the window.
        QVERIFY(d.dialog.GroupBoxLanguage->y() > d.dialog.PageControl1->geometry().bottom());
        QVERIFY(d.dialog.GroupBoxLanguage->geometry().bottom() < d.dialog.ButtonApply->y());
        QVERIFY(d.dialog.rect().contains(d.dialog.GroupBoxLanguage->geometry()));
    }

    // Only Apply writes the language choice. The note beside the combo shows whenever the chosen
    // language differs from the one this run started with.
    void theLanguageIsStoredByApplyAndNotByExit() {
        SettingsRecord record;
        Dialog d(record);
        // The ini path is taken from the fixture's root, so Exit must not even create the file.
        const QString ini = TrainerIni(d.root).path();
        QVERIFY(!d.dialog.LabelLanguageNote->isVisible());
        d.chooseLanguage(EnglishItem);
        // The dialog says when the change takes effect, and stops saying it once undone.
        QVERIFY(d.dialog.LabelLanguageNote->isVisible());
        QVERIFY2(d.dialog.LabelLanguageNote->text().contains(QStringLiteral("下次启动")),
                 qPrintable(d.dialog.LabelLanguageNote->text()));
        d.chooseLanguage(SystemItem);
        QVERIFY(!d.dialog.LabelLanguageNote->isVisible());
        d.chooseLanguage(EnglishItem);
        d.dialog.ButtonCancel->click();
        QVERIFY(!QFile::exists(ini));
        // With nothing written, the stored choice reads back as System.
        QCOMPARE(storedLanguageChoice(d.root), LanguageChoice::System);

        // Reopening shows the stored choice, not the one dropped by Exit.
        d.dialog.prepareToOpen();
        d.dialog.show();
        QCOMPARE(d.dialog.ComboBoxLanguage->currentText(), SystemItem);
        d.chooseLanguage(ChineseItem);
        // The record field changed alongside the language shows that both are stored by the same
        // Apply.
        d.dialog.CheckBoxSoundMiss->setChecked(true);
        d.dialog.ButtonApply->click();
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(storedLanguageChoice(d.root), LanguageChoice::Chinese);
        QCOMPARE(record.SoundMiss, 1);
        // A successful Apply leaves no messages behind.
        QVERIFY(d.messages.messages.isEmpty());

        // The defaults are the record's: they leave the language as chosen.
        d.dialog.prepareToOpen();
        d.dialog.show();
        QCOMPARE(d.dialog.ComboBoxLanguage->currentText(), ChineseItem);
        // Still not the language this run started with: the note stays.
        QVERIFY(d.dialog.LabelLanguageNote->isVisible());
        // The defaults button leaves the language combo alone, because the language is not part of
        // the record.
        d.dialog.ButtonSetDefaults->click();
        QCOMPARE(d.dialog.ComboBoxLanguage->currentText(), ChineseItem);
        d.dialog.ButtonApply->click();
        QCOMPARE(storedLanguageChoice(d.root), LanguageChoice::Chinese);
        QVERIFY(record == SettingsRecord{});
    }

    // A file sits where the root's folder should be, so storing the language fails. The failure is
    // reported as an error that names the ini file and the language, yet the record is still
    // applied.
    void aLanguageThatCannotBeStoredIsReportedWithItsCause() {
        QTemporaryDir rootPath;
        QFile blocker(rootPath.filePath(QStringLiteral("rovada104"))); // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsRecord record;
        Dialog d(record, QString(), rootPath.path());
        d.chooseLanguage(EnglishItem);
        d.dialog.CheckBoxSoundMiss->setChecked(true);
        d.dialog.ButtonApply->click();
        QCOMPARE(d.messages.messages.size(), 1);
        const auto& told = d.messages.messages[0];
        QVERIFY(told.error);
        QVERIFY2(told.text.contains(QStringLiteral("kez-trainer.ini")) &&
                     told.text.contains(QStringLiteral("语言")),
                 qPrintable(told.text));
        // The record's settings are applied all the same: they do not live in that file.
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(record.SoundMiss, 1);
        QCOMPARE(storedLanguageChoice(d.root), LanguageChoice::System);
    }

    // The touch board's sizes are kept in kez-trainer.ini by Apply; lights that do not fit the
    // chosen screen's grid are refused with the largest diameter that does, and nothing is stored.
    void touchBoardSizesAreCheckedAndStoredByApply() {
        // Lights that do not fit the grid of the chosen screen refuse the whole Apply. Once they
        // fit, the sizes are stored in the ini file, and Exit leaves that file as it is.
        SettingsRecord record;
        Dialog d(record);
        d.dialog.setTouchBoardLights(80);
        d.dialog.prepareToOpen();
        d.dialog.show();
        // With nothing stored yet, the chosen sizes are the defaults.
        QCOMPARE(d.dialog.chosenTouchBoardSettings(), TouchBoardSettings{});
        // A 55-inch screen, 1210 x 680 mm: 20 mm apart, lights of 67.5 mm at most fill its height.
        d.dialog.SpinTouchScreenWidth->setValue(1210);
        d.dialog.SpinTouchScreenHeight->setValue(680);
        d.dialog.SpinTouchDiameter->setValue(70);
        d.dialog.SpinTouchDelay->setValue(35);
        QVERIFY2(d.dialog.LabelTouchFit->text().contains(QStringLiteral("67.5")),
                 qPrintable(d.dialog.LabelTouchFit->text()));
        d.dialog.CheckBoxSoundMiss->setChecked(true);
        d.dialog.ButtonApply->click();
        // The refusal gives the largest diameter that fits, 67.5, which is below the 70 asked for.
        QCOMPARE(d.messages.messages.size(), 1);
        QVERIFY2(d.messages.messages[0].text.contains(QStringLiteral("67.5")),
                 qPrintable(d.messages.messages[0].text));
        QVERIFY(d.dialog.isVisible());
        // SoundMiss stays 0: the record is not applied when the touch board sizes are refused.
        QCOMPARE(record.SoundMiss, 0);
        QCOMPARE(loadTouchBoardSettings(d.root), TouchBoardSettings{});

        // The 32-light panel on its side fills the width instead: 70 mm fits there.
        d.dialog.RadioButtonLandscape->click();
        d.dialog.setTouchBoardLights(32);
        d.dialog.ButtonApply->click();
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        // Still one message: the accepted Apply reports nothing new.
        QCOMPARE(d.messages.messages.size(), 1);
        const TouchBoardSettings stored = loadTouchBoardSettings(d.root);
        QCOMPARE(stored.lightDiameterMm, 70);
        QCOMPARE(stored.screenWidthMm, 1210);
        QCOMPARE(stored.displayDelayMs, 35);
        QCOMPARE(record.SoundMiss, 1);
        // Reopening shows what was stored; Exit keeps it.
        d.dialog.prepareToOpen();
        // Reopening loads the stored sizes into the spin boxes.
        QCOMPARE(d.dialog.chosenTouchBoardSettings(), stored);
        d.dialog.SpinTouchDelay->setValue(80);
        d.dialog.ButtonCancel->click();
        // The delay changed before Exit never reaches the file.
        QCOMPARE(loadTouchBoardSettings(d.root), stored);
    }

    // The English translation is installed before the dialog is built, so every caption is created
    // in English.
    void theEnglishInterfaceShowsTheDesignCaptions() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        SettingsRecord record;
        Dialog d(record);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(d.dialog.PageControl1->tabText(0), QStringLiteral("Data Export"));
        QCOMPARE(d.dialog.ButtonSetDefaults->text(), QStringLiteral("Set All Parameters To Default"));
        QCOMPARE(d.dialog.ComboBoxExFileNaming->currentText(),
                 QStringLiteral("ClientID - Client Name -TestID"));
        // Every margin labelled, each where the design put it.
        const QLabel* labels[] = {d.dialog.Label1, d.dialog.Label2, d.dialog.Label3, d.dialog.Label4};
        const char* texts[] = {"Top", "Left", "Right", "Bottom"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(labels[i]->text(), QString::fromLatin1(texts[i]));
        QCOMPARE(d.dialog.Label1->x(), 176);
        QCOMPARE(d.dialog.Label2->x(), 16);
        // No Chinese left anywhere but in the language list, whose names are meant for both.
        QStringList shown{d.dialog.windowTitle()};
        for (int i = 0; i < d.dialog.PageControl1->count(); ++i)
            shown << d.dialog.PageControl1->tabText(i);
        for (const QAbstractButton* button : d.dialog.findChildren<QAbstractButton*>())
            shown << button->text();
        // Labels are gathered while the language note is still hidden, so the check at the end
        // finds its English text among them.
        for (const QLabel* label : d.dialog.findChildren<QLabel*>())
            shown << label->text();
        for (const QGroupBox* group : d.dialog.findChildren<QGroupBox*>())
            shown << group->title();
        for (int i = 0; i < d.dialog.ComboBoxExFileNaming->count(); ++i)
            shown << d.dialog.ComboBoxExFileNaming->itemText(i);
        // Choosing Chinese and then applying with a bad poll shows that the refusal message stays
        // English. The choice takes effect only at the next start.
        d.chooseLanguage(ChineseItem);
        d.dialog.EditPoll->setText(QStringLiteral("fast"));
        d.dialog.ButtonApply->click();
        QCOMPARE(d.messages.messages.size(), 1);
        shown << d.messages.messages[0].caption << d.messages.messages[0].text;
        for (const QString& text : shown)
            QVERIFY2(!hasChinese(text), qPrintable(text));
        QVERIFY(shown.contains(QStringLiteral("The new language takes effect at the next start.")));
    }
};

KEZ_TEST_MAIN(TestFormSettings)
#include "test_form_settings.moc"
