// The bench's main menu. Items carry their design captions here; SetCaptions gives
// them the captions the operator sees.

#include "bench/test_bench.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kez {

namespace {

// Adds a top-level menu whose object name is the Latin-1 name. The title shown is the design title
// until SetCaptions replaces it.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Adds an item at the end of the menu, named the same way; the returned action is what the bench
// keeps and connects.
QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The order of the calls below is the order of the menus in the bar and of the items in each menu.
// Every member set here is dereferenced again by SetCaptions.
void TFormTestBench::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    MenuFile = addMenu(bar, "MenuFile", QStringLiteral("File"));
    MenuExit = addItem(MenuFile, "MenuExit", QStringLiteral("Exit"));

    MenuUser = addMenu(bar, "MenuUser", QStringLiteral("User"));
    UserCreate = addItem(MenuUser, "UserCreate", QStringLiteral("Add New"));
    AdminSearch = addItem(MenuUser, "AdminSearch", QStringLiteral("Admin Search"));
    Clear = addItem(MenuUser, "Clear", QStringLiteral("Client Clear"));
    UserSearch = addItem(MenuUser, "UserSearch", QStringLiteral("Client Search"));

    MenuProtocol = addMenu(bar, "MenuProtocol", QStringLiteral("Protocol"));
    MenuDesignBench1 = addItem(MenuProtocol, "MenuDesignBench1", QStringLiteral("Design Bench"));
    MenuPresetSearch = addItem(MenuProtocol, "MenuPresetSearch", QStringLiteral("Preset"));
    MenuProtocolSearch = addItem(MenuProtocol, "MenuProtocolSearch", QStringLiteral("Search"));
    MenuShuffle = addItem(MenuProtocol, "MenuShuffle", QStringLiteral("Shuffle"));
    // Shuffle starts disabled, matching ButtonShuffle in buildTopRow.
    MenuShuffle->setEnabled(false);
    MenuTestingProgram = addItem(MenuProtocol, "MenuTestingProgram", QStringLiteral("Testing Program"));

    MenuTest = addMenu(bar, "MenuTest", QStringLiteral("Test"));
    MenuRun = addItem(MenuTest, "MenuRun", QStringLiteral("Run"));
    // The F9 and F10 shortcuts belong to the actions themselves, so they survive SetCaptions,
    // which changes only the texts.
    MenuRun->setShortcut(QKeySequence(Qt::Key_F9));
    MenuStop = addItem(MenuTest, "MenuStop", QStringLiteral("Stop"));
    MenuStop->setShortcut(QKeySequence(Qt::Key_F10));

    MenuResults = addMenu(bar, "MenuResults", QStringLiteral("Results"));
    Progress1 = addItem(MenuResults, "Progress1", QStringLiteral("Progress Report"));
    MenuResultsSearch = addItem(MenuResults, "MenuResultsSearch", QStringLiteral("Search"));

    MenuWorkspace = addMenu(bar, "MenuWorkspace", QStringLiteral("Test Bench"));
    MenuClear = addItem(MenuWorkspace, "MenuClear", QStringLiteral("Clear Results"));
    MenuClearAll = addItem(MenuWorkspace, "MenuClearAll", QStringLiteral("Clear Results And Protocol"));
    MenuSecondPanel = addItem(MenuWorkspace, "MenuSecondPanel", QStringLiteral("Open Slave Test Bench"));

    MenuOptions = addMenu(bar, "MenuOptions", QStringLiteral("Options"));
    mnSettings = addItem(MenuOptions, "mnSettings", QStringLiteral("Settings"));
    mnMuteSounds = addItem(MenuOptions, "mnMuteSounds", QStringLiteral("Mute All Sounds"));
    // Being checkable, each trigger flips the item's checked state.
    mnMuteSounds->setCheckable(true);

    MenuHelp = addMenu(bar, "MenuHelp", QStringLiteral("Help"));
    MenuAbout = addItem(MenuHelp, "MenuAbout", QStringLiteral("About"));
    CheckForUpdates1 = addItem(MenuHelp, "CheckForUpdates1", QStringLiteral("Check For Updates"));
    // The item is created but kept out of sight; SetCaptions hides it again rather than captioning
    // it.
    CheckForUpdates1->setVisible(false);
    Contact = addItem(MenuHelp, "Contact", QStringLiteral("Contact KEZ"));
    Website = addItem(MenuHelp, "Website", QStringLiteral("KEZ Home"));
    // Manual comes last, after Contact and Home; that is the order the Help menu shows.
    UserManual1 = addItem(MenuHelp, "UserManual1", QStringLiteral("User Manual"));
}

} // namespace kez
