// The captions the operator reads, in the interface's language, set over the design captions
// when the bench is created.

#include "bench/test_bench.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace kez {

// The menu's texts have a context of their own: a menu item and the button beside it may
// share an English caption ("Run") but not a Chinese one ("开始训练", "开始").
struct TestBenchMenu {
    // The macro gives this empty struct a static tr() whose context is kez::TestBenchMenu; that
    // tr() is its only use, and no instance of the struct is ever made.
    Q_DECLARE_TR_FUNCTIONS(kez::TestBenchMenu)
};

// Every member it touches must already exist, so this runs after buildMenus and the panel
// builders. Each source string equals the design caption set there, so an untranslated caption
// reads the same as before.
void TFormTestBench::SetCaptions() {
    // Menu titles and items all go through TestBenchMenu::tr, so their translations are looked up
    // apart from the buttons' below.
    MenuFile->setTitle(TestBenchMenu::tr("File"));
    MenuExit->setText(TestBenchMenu::tr("Exit"));
    MenuUser->setTitle(TestBenchMenu::tr("User"));
    UserCreate->setText(TestBenchMenu::tr("Add New"));
    AdminSearch->setText(TestBenchMenu::tr("Admin Search"));
    Clear->setText(TestBenchMenu::tr("Client Clear"));
    UserSearch->setText(TestBenchMenu::tr("Client Search"));
    MenuProtocol->setTitle(TestBenchMenu::tr("Protocol"));
    MenuDesignBench1->setText(TestBenchMenu::tr("Design Bench"));
    MenuPresetSearch->setText(TestBenchMenu::tr("Preset"));
    MenuProtocolSearch->setText(TestBenchMenu::tr("Search"));
    MenuShuffle->setText(TestBenchMenu::tr("Shuffle"));
    MenuTestingProgram->setText(TestBenchMenu::tr("Testing Program"));
    MenuTest->setTitle(TestBenchMenu::tr("Test"));
    MenuRun->setText(TestBenchMenu::tr("Run"));
    MenuStop->setText(TestBenchMenu::tr("Stop"));
    MenuResults->setTitle(TestBenchMenu::tr("Results"));
    Progress1->setText(TestBenchMenu::tr("Progress Report"));
    MenuResultsSearch->setText(TestBenchMenu::tr("Search"));
    MenuWorkspace->setTitle(TestBenchMenu::tr("Test Bench"));
    MenuClear->setText(TestBenchMenu::tr("Clear Results"));
    MenuClearAll->setText(TestBenchMenu::tr("Clear Results And Protocol"));
    MenuSecondPanel->setText(TestBenchMenu::tr("Open Slave Test Bench"));
    MenuOptions->setTitle(TestBenchMenu::tr("Options"));
    mnSettings->setText(TestBenchMenu::tr("Settings"));
    mnMuteSounds->setText(TestBenchMenu::tr("Mute All Sounds"));
    MenuHelp->setTitle(TestBenchMenu::tr("Help"));
    MenuAbout->setText(TestBenchMenu::tr("About"));
    Contact->setText(TestBenchMenu::tr("Contact KEZ"));
    Website->setText(TestBenchMenu::tr("KEZ Home"));
    UserManual1->setText(TestBenchMenu::tr("User Manual"));
    // This item gets no caption here; it is hidden again, as buildMenus left it, so it never shows
    // in the Help menu.
    CheckForUpdates1->setVisible(false);

    // From here on, tr() is the form's own context. ButtonRun's "Run" and MenuRun's "Run" can
    // therefore carry different translations.
    ButtonRun->setText(tr("Run"));
    ButtonStop->setText(tr("Stop"));
    ButtonShuffle->setText(tr("Shuffle"));
    ButtonResults->setText(tr("Results"));
    ButtonAdministrator->setText(tr("Admin Search"));
    ButtonUser->setText(tr("Client Search"));
    LabelAdmin->setText(tr("Admin"));
    LabelUserName->setText(tr("Client"));
    LabelComments->setText(tr("Test Comments"));
    // The source text is the same tooltip that buildIdentityPanel sets, so only a translation
    // changes what the operator reads.
    MemoTestComments->setToolTip(
        tr("Stored with every following test of this client; cleared when another client is chosen."));
    GroupLegend->setTitle(tr("Legend"));
    LabelHit->setText(tr("Hit"));
    LabelLegendMiss->setText(tr("Miss"));
    LabelSelected->setText(tr("Selected"));
    LabelLegendNG->setText(tr("No Go"));
    LabelActive->setText(tr("Currently Lit"));
    GroupProtocolSource->setTitle(tr("Protocol Source"));
    ButtonDesignBench->setText(tr("Design Bench"));
    ButtonPresetSearch->setText(tr("Preset"));
    ButtonProtocol->setText(tr("Search"));
    btTesting->setText(tr("Testing Program"));
    Label1->setText(tr("Protocol"));
    CheckBoxProtocolMod->setText(tr("Enable Protocol Modification"));
    GroupBoxMode->setTitle(tr("Test Mode"));
    GroupBoxFixedTimeInterval->setTitle(tr("Time Interval - ms"));
    GroupBoxRandomTimeInterval->setTitle(tr("Random Interval Range - ms"));
    LabelTIMin->setText(tr("Min"));
    // The label goes back to its design x of 16 in the random-interval box and keeps its current
    // y.
    LabelTIMin->move(16, LabelTIMin->y());
    LabelTIMax->setText(tr("Max"));
    // Likewise the Max label goes back to its design x of 112, keeping its y.
    LabelTIMax->move(112, LabelTIMax->y());
    GroupBoxGoColor->setTitle(tr("Go Colour"));
    ColorPick1->setText(tr("Edit G1"));
    ColorPick2->setText(tr("Edit G2"));
    GroupBoxNGColor->setTitle(tr("No-Go Colour"));
    ColorPickNG1->setText(tr("Edit N1"));
    ColorPickNG2->setText(tr("Edit N2"));
    GroupBoxSecondTarget->setTitle(tr("Adjacent Light"));
    GroupBoxLightIntensity->setTitle(tr("Light Intensity"));
    Label2->setText(tr("Progress"));
    GroupBoxDataSummary->setTitle(tr("Data Summary"));
    // Not every widget gets a caption here: the colour radio buttons keep their design captions
    // "Red", "Green" and "Blue".
    LabelNumLights->setText(tr("Number of Lights"));
}

} // namespace kez
