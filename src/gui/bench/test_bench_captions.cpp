// The captions the operator reads, set over the design captions when the bench is created.

#include "bench/test_bench.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace kez {

void TFormTestBench::SetChineseCaptions() {
    MenuFile->setTitle(QStringLiteral("文件"));
    MenuExit->setText(QStringLiteral("退出"));
    MenuUser->setTitle(QStringLiteral("用户"));
    UserCreate->setText(QStringLiteral("添加新用户"));
    AdminSearch->setText(QStringLiteral("搜寻管理员"));
    Clear->setText(QStringLiteral("清除用户记录"));
    UserSearch->setText(QStringLiteral("搜寻用户"));
    MenuProtocol->setTitle(QStringLiteral("训练计划"));
    MenuDesignBench1->setText(QStringLiteral("编程面板"));
    MenuPresetSearch->setText(QStringLiteral("预设"));
    MenuProtocolSearch->setText(QStringLiteral("搜寻"));
    MenuShuffle->setText(QStringLiteral("随机"));
    MenuTestingProgram->setText(QStringLiteral("测试程序"));
    MenuTest->setTitle(QStringLiteral("训练"));
    MenuRun->setText(QStringLiteral("开始训练"));
    MenuStop->setText(QStringLiteral("结束训练"));
    MenuResults->setTitle(QStringLiteral("训练结果"));
    Progress1->setText(QStringLiteral("训练进程报告"));
    MenuResultsSearch->setText(QStringLiteral("搜寻"));
    MenuWorkspace->setTitle(QStringLiteral("控制台"));
    MenuClear->setText(QStringLiteral("清除训练结果"));
    MenuClearAll->setText(QStringLiteral("清除训练"));
    MenuSecondPanel->setText(QStringLiteral("开启副控制台"));
    MenuOptions->setTitle(QStringLiteral("选项"));
    mnSettings->setText(QStringLiteral("设置"));
    mnMuteSounds->setText(QStringLiteral("静音"));
    MenuHelp->setTitle(QStringLiteral("帮助"));
    MenuAbout->setText(QStringLiteral("关于"));
    Contact->setText(QStringLiteral("联系我们 "));
    Website->setText(QStringLiteral("KEZ主页"));
    UserManual1->setText(QStringLiteral("用户手册"));
    CheckForUpdates1->setVisible(false);

    ButtonRun->setText(QStringLiteral("开始"));
    ButtonStop->setText(QStringLiteral("结束"));
    ButtonShuffle->setText(QStringLiteral("随机"));
    ButtonResults->setText(QStringLiteral("结果"));
    ButtonAdministrator->setText(QStringLiteral("管理员搜寻"));
    ButtonUser->setText(QStringLiteral("用户搜寻"));
    LabelAdmin->setText(QStringLiteral("管理员"));
    LabelUserName->setText(QStringLiteral("用户"));
    LabelComments->setText(QStringLiteral("训练评论"));
    MemoTestComments->setToolTip(
        QStringLiteral("此评论将随该用户之后的每次训练一起保存；选择其他用户时清除。"));
    GroupLegend->setTitle(QStringLiteral("说明"));
    LabelHit->setText(QStringLiteral("击"));
    LabelLegendMiss->setText(QStringLiteral("错过"));
    LabelSelected->setText(QStringLiteral("使用"));
    LabelLegendNG->setText(QStringLiteral("规避"));
    LabelActive->setText(QStringLiteral("发光"));
    GroupProtocolSource->setTitle(QStringLiteral("训练计划编程"));
    ButtonDesignBench->setText(QStringLiteral("编程面板"));
    ButtonPresetSearch->setText(QStringLiteral("预设"));
    ButtonProtocol->setText(QStringLiteral("搜寻"));
    btTesting->setText(QStringLiteral("测试程序"));
    Label1->setText(QStringLiteral("训练计划"));
    CheckBoxProtocolMod->setText(QStringLiteral("编辑训练计划"));
    GroupBoxMode->setTitle(QStringLiteral("训练模式选择"));
    GroupBoxFixedTimeInterval->setTitle(QStringLiteral("光点时间设置"));
    GroupBoxRandomTimeInterval->setTitle(QStringLiteral("随机间隔范围 - ms"));
    LabelTIMin->setText(QStringLiteral("最小"));
    LabelTIMin->move(16, LabelTIMin->y());
    LabelTIMax->setText(QStringLiteral("最大"));
    LabelTIMax->move(112, LabelTIMax->y());
    GroupBoxGoColor->setTitle(QStringLiteral("目标颜色"));
    ColorPick1->setText(QStringLiteral("更改G1"));
    ColorPick2->setText(QStringLiteral("更改G2"));
    GroupBoxNGColor->setTitle(QStringLiteral("非目标颜色"));
    ColorPickNG1->setText(QStringLiteral("更改N1"));
    ColorPickNG2->setText(QStringLiteral("更改N2"));
    GroupBoxSecondTarget->setTitle(QStringLiteral("光点对设置"));
    GroupBoxLightIntensity->setTitle(QStringLiteral("光点量度"));
    Label2->setText(QStringLiteral("进展"));
    GroupBoxDataSummary->setTitle(QStringLiteral("概要"));
    LabelNumLights->setText(QStringLiteral("灯的数量"));
}

} // namespace kez
