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
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

const QString TuningFileName = QStringLiteral("usbtune.txt");
const QString DialogCaption = QStringLiteral("设置页面");
// The dialog's own colour, darker than the controls on it.
const QColor DialogBackground(160, 160, 160);
constexpr int ButtonTopOffset = TFormSettings::ClientHeight - 44;

} // namespace

SettingsUpDown::SettingsUpDown(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    // The number is shown in the associated edit, not here.
    lineEdit()->hide();
    setRange(minimum, maximum);
    setWrapping(false);
}

QString SettingsUpDown::positionText(int position, int divisor) {
    if (divisor == 1)
        return QString::number(position);
    // A plain decimal number: 75 -> "0.75", 5 -> "0.05", 100 -> "1".
    return QString::number(static_cast<double>(position) / divisor, 'g', 12);
}

void SettingsUpDown::associate(QLineEdit* edit, int divisor) {
    m_edit = edit;
    m_divisor = divisor;
    showPosition();
    connect(this, &QSpinBox::valueChanged, this, &SettingsUpDown::showPosition);
    // Typing moves the arrows without rewriting what was typed; the margins are typed in inches.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double typed = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(typed))
            return;
        const double position = std::round(typed * m_divisor);
        QSignalBlocker block(this);
        setValue(static_cast<int>(std::clamp<double>(position, minimum(), maximum())));
    });
    // Inches are kept in whole hundredths: once typing ends the edit shows what will be stored.
    if (divisor != 1)
        connect(edit, &QLineEdit::editingFinished, this, &SettingsUpDown::showPosition);
}

void SettingsUpDown::showPosition() {
    if (m_edit)
        m_edit->setText(positionText(value(), m_divisor));
}

TFormSettings::TFormSettings(SettingsRecord& record, QString workingFolder, MessagePresenter& messages,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_record(record),
      m_workingFolder(std::move(workingFolder)), m_messages(messages) {
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, DialogBackground);
    setPalette(background);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 8, ClientWidth - 16, ButtonTopOffset - 16);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { width: 100px; }"));
    buildDataExportTab();
    buildPanelTab();
    buildPrinterTab();
    buildSoundTab();
    buildTuningGroup();

    ButtonSetDefaults =
        named(new QPushButton(QStringLiteral("Set All Pararameters To Default"), this), "ButtonSetDefaults");
    ButtonSetDefaults->setGeometry(8, ButtonTopOffset, 200, 32);
    ButtonApply = named(new QPushButton(QStringLiteral("Apply"), this), "ButtonApply");
    ButtonApply->setGeometry(ClientWidth - 192, ButtonTopOffset, 88, 32);
    ButtonApply->setDefault(true);
    ButtonCancel = named(new QPushButton(QStringLiteral("Exit"), this), "ButtonCancel");
    ButtonCancel->setGeometry(ClientWidth - 96, ButtonTopOffset, 88, 32);

    connect(ButtonApply, &QPushButton::clicked, this, &TFormSettings::ButtonApplyClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormSettings::ButtonCancelClick);
    connect(ButtonSetDefaults, &QPushButton::clicked, this, &TFormSettings::ButtonSetDefaultsClick);
    connect(RadioButtonPrintLandscape, &QRadioButton::clicked, this,
            &TFormSettings::RadioButtonPrintLandscapeClick);
    connect(RadioButtonPrintPortrait, &QRadioButton::clicked, this,
            &TFormSettings::RadioButtonPrintPortraitClick);

    showTuningGroup(false);
    LoadSettingsControls();
}

void TFormSettings::prepareToOpen() {
    GroupBoxMultiPlayerSound->show();
    PageControl1->setTabVisible(PageControl1->indexOf(Printer), true);
    LoadSettingsControls();
    PageControl1->setCurrentIndex(0);
    DefaultsPending = false;
    showTuningGroup(QFileInfo(QDir(m_workingFolder).filePath(TuningFileName)).isFile());
}

void TFormSettings::showTuningGroup(bool shown) {
    GroupBoxUSBTune->setVisible(shown);
    // The group sits below the buttons: the dialog grows to show it.
    const int height = shown ? GroupBoxUSBTune->geometry().bottom() + 9 : ClientHeight;
    setFixedSize(ClientWidth, height);
}

void TFormSettings::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFormSettings::FormShow() {
    PageControl1->setCurrentWidget(TabSheet3);
    for (SettingsUpDown* margin : {UpDownTop, UpDownLeft, UpDownRight, UpDownBottom})
        margin->showPosition();
    SetChineseCaptions();
}

void TFormSettings::SetChineseCaptions() {
    setWindowTitle(DialogCaption);
    ButtonApply->setText(QStringLiteral("确认"));
    ButtonCancel->setText(QStringLiteral("退出"));
    ButtonSetDefaults->setText(QStringLiteral("恢复出厂设置"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet3), QStringLiteral("资料导出分页"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), QStringLiteral("点光板分页"));
    PageControl1->setTabText(PageControl1->indexOf(Printer), QStringLiteral("打印"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), QStringLiteral("声音分页"));
    GroupBoxExport->setTitle(QStringLiteral("CSV分隔符"));
    RadioButtonCSVComma->setText(QStringLiteral("逗号 (,)"));
    RadioButtonCSVSemiColon->setText(QStringLiteral("分号 (;)"));
    GroupBoxExportNaming->setTitle(QStringLiteral("命名规则"));
    GroupBoxPanelType->setTitle(QStringLiteral("默认点光板"));
    RadioButtonJnr->setText(QStringLiteral("32位点光板"));
    RadioButton80->setText(QStringLiteral("80位点光板"));
    GroupBoxPanelOrientataion->setTitle(QStringLiteral("32位点光板摆放方向"));
    RadioButtonLandscape->setText(QStringLiteral("水平 (Landscape)"));
    RadioButtonPortrait->setText(QStringLiteral("垂直 (Portrait)"));
    CheckBoxRotate->setText(QStringLiteral("回转"));
    GroupBoxLightOptimisation->setTitle(QStringLiteral("点光板亮度设置"));
    RadioButtonOptimiseBrightness->setText(QStringLiteral("优化亮度"));
    RadioButtonOptimiseColor->setText(QStringLiteral("优化颜色准确性"));
    GroupBoxOrientation->setTitle(QStringLiteral("纸张方向"));
    RadioButtonPrintLandscape->setText(QStringLiteral("水平 (Landscape)"));
    RadioButtonPrintPortrait->setText(QStringLiteral("垂直 (Portrait)"));
    GroupBoxPrinterMargin->setTitle(QStringLiteral("纸张边界"));
    Label1->setText(QStringLiteral("最佳"));
    Label1->move(144, Label1->y());
    Label2->setText(QStringLiteral("向左"));
    Label2->move(32, Label2->y());
    Label3->setText(QString());
    Label4->setText(QString());
    GroupBoxSounds->setTitle(QStringLiteral("测出可以设置何时播放音效"));
    CheckBoxSoundCountIn->setText(QStringLiteral(" 测试开始（Test Start）"));
    CheckBoxSoundCorrectHit->setText(QStringLiteral("正确触击（Correct Hit）"));
    CheckBoxSoundIncorrectHit->setText(QStringLiteral("错误触击（Incorrect Hit）"));
    CheckBoxSoundMiss->setText(QStringLiteral("未及时触击（Miss）"));
    CheckBoxSoundComplete->setText(QStringLiteral("测试结束（Test Completion）"));
    GroupBoxMultiPlayerSound->setTitle(QStringLiteral("多用户声音设定"));
    CheckBoxSoundSeperate->setText(QStringLiteral("为每个用户分配频道"));
    CheckBoxSoundFrequency->setText(QStringLiteral("根据用户更改音频音调"));
    CheckBoxSoundSwap->setText(QStringLiteral("交换左右声道"));
    // The items keep their order: the index is the stored naming convention.
    const int naming = ComboBoxExFileNaming->currentIndex();
    ComboBoxExFileNaming->clear();
    ComboBoxExFileNaming->addItems(
        {QStringLiteral("用户编号-用户名-测试编号（ClientID - Client Name - TestID）"),
         QStringLiteral("用户名-用户编号-测试编号（Client Name - ClientID – TestID）")});
    ComboBoxExFileNaming->setCurrentIndex(naming);
}

void TFormSettings::LoadSettingsControls() {
    showRecord(m_record);
}

void TFormSettings::showRecord(const SettingsRecord& r) {
    auto pair = [](QRadioButton* whenSet, QRadioButton* whenClear, std::int32_t value) {
        whenSet->setChecked(value != 0);
        whenClear->setChecked(value == 0);
    };
    CheckBoxSoundCountIn->setChecked(r.SoundTestStart != 0);
    CheckBoxSoundCorrectHit->setChecked(r.SoundCorrectHit != 0);
    CheckBoxSoundIncorrectHit->setChecked(r.SoundIncorrectHit != 0);
    CheckBoxSoundMiss->setChecked(r.SoundMiss != 0);
    CheckBoxSoundComplete->setChecked(r.SoundTestComplete != 0);
    pair(RadioButtonLandscape, RadioButtonPortrait, r.Landscape32);
    pair(RadioButtonJnr, RadioButton80, r.DefaultPanel32);
    CheckBoxRotate->setChecked(r.Rotate180 != 0);
    pair(RadioButtonOptimiseColor, RadioButtonOptimiseBrightness, r.OptimiseColour);
    // The arrows clamp a damaged value; the edits show what the arrows hold.
    UpDownPreamble->setValue(r.PreambleWidth);
    UpDownClock->setValue(r.DataWidth);
    UpDownPoll->setValue(r.ScanResolution);
    for (SettingsUpDown* tuning : {UpDownPreamble, UpDownClock, UpDownPoll})
        tuning->showPosition();
    CheckBoxSoundSeperate->setChecked(r.SoundSeparateChannels != 0);
    CheckBoxSoundFrequency->setChecked(r.SoundPitchPerClient != 0);
    CheckBoxSoundSwap->setChecked(r.SoundSwapChannels != 0);
    pair(RadioButtonCSVSemiColon, RadioButtonCSVComma, r.CsvSemicolon);
    const SettingsField& naming = settingsField(&SettingsRecord::ExportFileNaming);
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
    r.SoundTestStart = CheckBoxSoundCountIn->isChecked() ? 1 : 0;
    r.SoundCorrectHit = CheckBoxSoundCorrectHit->isChecked() ? 1 : 0;
    r.SoundIncorrectHit = CheckBoxSoundIncorrectHit->isChecked() ? 1 : 0;
    r.SoundMiss = CheckBoxSoundMiss->isChecked() ? 1 : 0;
    r.SoundTestComplete = CheckBoxSoundComplete->isChecked() ? 1 : 0;
    r.Landscape32 = RadioButtonLandscape->isChecked() ? 1 : 0;
    r.DefaultPanel32 = RadioButton80->isChecked() ? 0 : 1;
    r.Rotate180 = CheckBoxRotate->isChecked() ? 1 : 0;
    r.OptimiseColour = RadioButtonOptimiseColor->isChecked() ? 1 : 0;

    const struct {
        QLineEdit* edit;
        QLabel* label;
        std::int32_t SettingsRecord::*member;
    } tuning[] = {{EditPreamble, LabelPreamble, &SettingsRecord::PreambleWidth},
                  {EditClock, LabelClock, &SettingsRecord::DataWidth},
                  {EditPoll, LabelPoll, &SettingsRecord::ScanResolution}};
    for (const auto& t : tuning) {
        const SettingsField& field = settingsField(t.member);
        const SettingsValueCheck check = checkSettingsValue(field, t.edit->text());
        if (!check.ok()) {
            m_messages.inform(this, DialogCaption,
                              QStringLiteral("“%1”的值“%2”无效：请输入 %3 到 %4 之间的整数。设置未更改。")
                                  .arg(t.label->text(), t.edit->text())
                                  .arg(field.minimum)
                                  .arg(field.maximum));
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
    r.MarginTop = UpDownTop->value();
    r.MarginLeft = UpDownLeft->value();
    r.MarginRight = UpDownRight->value();
    r.MarginBottom = UpDownBottom->value();
    // The random range's start values are not shown here, but a record whose minimum lies above
    // its maximum starts the bench with a range it refuses to run; the defaults mend it.
    if (!DefaultsPending && conflictingSettingsField(r)) {
        m_messages.inform(
            this, DialogCaption,
            QStringLiteral("随机间隔的起始值无效：StartRandomMin（%1 毫秒）大于 StartRandomMax（%2 "
                           "毫秒），训练台无法运行这样的随机范围。请按“恢复出厂设置”，或用 "
                           "kezctl settings --set 更正这两个值。设置未更改。")
                .arg(r.StartRandomMin)
                .arg(r.StartRandomMax));
        return false;
    }
    m_record = r;
    return true;
}

void TFormSettings::ButtonApplyClick() {
    if (!StoreSettingsControls())
        return;
    // The defaults reach the fields the dialog does not show too: unmuted, the interval start
    // values and the administrator.
    if (DefaultsPending)
        m_record.setDefaults();
    accept();
}

void TFormSettings::ButtonCancelClick() {
    // The controls are reloaded from the record at the next opening.
    reject();
}

void TFormSettings::ButtonSetDefaultsClick() {
    showRecord(SettingsRecord{});
    DefaultsPending = true;
}

void TFormSettings::RadioButtonPrintLandscapeClick() {
    Shape1->setGeometry(LandscapePreview);
}

void TFormSettings::RadioButtonPrintPortraitClick() {
    Shape1->setGeometry(PortraitPreview);
}

} // namespace kez
