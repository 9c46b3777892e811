// The bench in English: no window the bench shows, and no message it gives, holds a Chinese
// character once the English interface is installed. Runs with English installed from the
// start, not the Chinese interface the other window tests read.

#include "bench/test_bench.h"
#include "bench_rig.h"
#include "chinese_text_scan.h"
#include "dialogs/about_box.h"
#include "installed_database.h"
#include "panel/virtual_panel_window.h"
#include "settings/interface_language.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Collects each recorded message whose caption or text holds Chinese as "caption: text", one per
// line, so an empty result means every message is clean and a non-empty one doubles as the failure
// text.
QString messagesWithChinese(const RecordingPresenter& messages) {
    QStringList found;
    for (const RecordingPresenter::Message& message : messages.messages) {
        if (holdsChinese(message.caption) || holdsChinese(message.text))
            found << message.caption + QStringLiteral(": ") + message.text;
    }
    return found.join(QLatin1Char('\n'));
}

} // namespace

// Each slot builds its own windows: one checks the scan against a hand-made window, and two scan
// real benches built with the English interface.
class TestEnglishInterface : public QObject {
    Q_OBJECT

private slots:
    // The scan itself: every kind of text it promises to look at, and the name it reports.
    void theScanFindsChineseInEveryKindOfText() {
        // The window mixes Chinese into each kind of caption the scan covers, next to English
        // captions that must not be reported. Each widget gets an object name because findings are
        // reported by that name.
        QMainWindow window;
        window.setObjectName(QStringLiteral("Window"));
        window.setWindowTitle(QStringLiteral("Plain"));
        auto* menu = window.menuBar()->addMenu(QStringLiteral("菜单"));
        menu->setObjectName(QStringLiteral("Menu"));
        menu->addAction(QStringLiteral("动作"))->setObjectName(QStringLiteral("Action"));
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        auto* box = new QGroupBox(QStringLiteral("组"), central);
        box->setObjectName(QStringLiteral("Box"));
        auto* label = new QLabel(QStringLiteral("Label"), box);
        label->setObjectName(QStringLiteral("Label"));
        label->setToolTip(QStringLiteral("提示"));
        // Mixed English and Chinese in one text is still reported, and the whole text is reported,
        // not just the Chinese part.
        auto* button = new QPushButton(QStringLiteral("OK（确定）"), central);
        button->setObjectName(QStringLiteral("Button"));
        auto* combo = new QComboBox(central);
        combo->setObjectName(QStringLiteral("Combo"));
        combo->addItems({QStringLiteral("Proactive"), QStringLiteral("随机")});
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QStringLiteral("Edit"));
        edit->setText(QStringLiteral("张三")); // data: not a caption
        edit->setPlaceholderText(QStringLiteral("姓名"));
        auto* table = new QTableWidget(1, 2, central);
        table->setObjectName(QStringLiteral("Table"));
        table->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("编号")});
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("李四"))); // data
        // Only the trailing punctuation mark is non-Latin here, so this checks that punctuation
        // alone is enough to be reported.
        auto* punctuation = new QLabel(QStringLiteral("Done。"), central);
        punctuation->setObjectName(QStringLiteral("Punctuation"));
        // Hidden widgets are expected among the findings, so the scan does not skip what is not on
        // screen.
        auto* hidden = new QLabel(QStringLiteral("隐藏"), central);
        hidden->setObjectName(QStringLiteral("Hidden"));
        hidden->hide();
        // Another window is scanned on its own.
        auto* dialog = new QDialog(&window);
        dialog->setWindowTitle(QStringLiteral("对话框"));

        const QList<ChineseTextFinding> found = chineseTexts(&window);
        QStringList seen;
        for (const ChineseTextFinding& f : found)
            seen << f.objectName + QLatin1Char('/') + f.property + QLatin1Char('/') + f.text;
        // Each entry reads objectName/property/text. The action is listed twice because a QAction
        // with no tooltip of its own reports its text as its tooltip.
        const QStringList expected{
            QStringLiteral("Menu/menu title/菜单"),     QStringLiteral("Action/action text/动作"),
            QStringLiteral("Action/action tooltip/动作"), QStringLiteral("Box/title/组"),
            QStringLiteral("Label/tooltip/提示"),        QStringLiteral("Button/text/OK（确定）"),
            QStringLiteral("Combo/item/随机"),           QStringLiteral("Edit/placeholder/姓名"),
            QStringLiteral("Table/column heading/编号"), QStringLiteral("Punctuation/text/Done。"),
            QStringLiteral("Hidden/text/隐藏")};
        // Membership is checked, not equality, so extra findings such as the window's own items do
        // not fail the test. Only a missing finding does.
        for (const QString& one : expected)
            QVERIFY2(seen.contains(one), qPrintable(one + QStringLiteral(" not found in:\n") + seen.join('\n')));
        // Data in an edit or a cell, and the other window, are not the window's captions.
        for (const QString& data : {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("对话框")})
            QVERIFY2(!seen.join('\n').contains(data), qPrintable(seen.join('\n')));
        // describe() formats a finding as "name (property): text", which is what the failure
        // messages below print.
        QVERIFY(describe(found).contains(QStringLiteral("Combo (item): 随机")));
        // Single code points from several ranges are checked on their own, or inside Latin text,
        // so a lone non-Latin character still counts.
        QVERIFY(holdsChinese(QStringLiteral("a\u3000b")) && holdsChinese(QStringLiteral("\uFF08")) &&
                holdsChinese(QStringLiteral("\u3400")) && holdsChinese(QStringLiteral("\uF900")));
        // Accented letters, dashes, the ellipsis and ASCII punctuation must not count, so English
        // text with typographic characters passes.
        QVERIFY(!holdsChinese(QStringLiteral("Hits/Lights: 50 % (Q,L) R-Time é ü — …")));
        // The dialog is a child of the window but is scanned as its own window; its only finding
        // is its title.
        QVERIFY(chineseTexts(dialog).size() == 1);
    }

    void theBenchItsMenusAndItsWindowsAreEnglish() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        // The rig builds the bench on the installed database with the English interface and a
        // virtual panel that stays silent.
        BenchRig rig{installed.root(), QString(), silentVirtualPanel(), {}, InterfaceLanguage::English};
        TFormTestBench& bench = *rig.bench;
        // FormShow() must succeed before the bench is shown and scanned.
        QVERIFY(bench.FormShow());
        bench.show();
        QVERIFY(bench.windowTitle().endsWith(QStringLiteral(" - Test Bench")));
        QCOMPARE(bench.MenuRun->text(), QStringLiteral("Run"));

        QVERIFY2(chineseTexts(&bench).isEmpty(), qPrintable(describe(chineseTexts(&bench))));

        // Guards against a null panel before it is shown and scanned.
        QVERIFY(bench.FormVirtualPanel);
        bench.FormVirtualPanel->show();
        QVERIFY2(chineseTexts(bench.FormVirtualPanel).isEmpty(),
                 qPrintable(describe(chineseTexts(bench.FormVirtualPanel))));

        // The About box is hidden after the scan so it stays out of the message checks that
        // follow.
        bench.FormAbout->show();
        QCOMPARE(bench.FormAbout->windowTitle(), QStringLiteral("About KEZ"));
        QVERIFY2(chineseTexts(bench.FormAbout).isEmpty(), qPrintable(describe(chineseTexts(bench.FormAbout))));
        bench.FormAbout->hide();

        // What the bench says in boxes: Run with nothing chosen, a manual that is not there (a
        // data folder without one, since the build tree holds the built manual).
        QTemporaryDir emptyData;
        // The variable is set only around the two triggers, so just these actions look in the
        // empty folder and find no manual.
        qputenv("KEZ_DATA_DIR", emptyData.path().toUtf8());
        bench.MenuRun->trigger();
        bench.UserManual1->trigger();
        qunsetenv("KEZ_DATA_DIR");
        // Exactly two boxes are expected, one per trigger. The Chinese check below would pass on
        // zero messages, so the count is checked first.
        QCOMPARE(rig.messages.messages.size(), 2);
        const QString chinese = messagesWithChinese(rig.messages);
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese));
    }

    void theSecondBenchIsEnglish() {
        QTemporaryDir root;
        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        // Bench number 2 is what makes the title end in "(Slave)" below.
        options.benchNumber = 2;
        // An empty temporary folder serves as root, so this bench starts without the installed
        // database.
        BenchRig rig{RootFolder(root.path()), QString(), options, {}, InterfaceLanguage::English};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.windowTitle().endsWith(QStringLiteral(" - Test Bench (Slave)")));
        QVERIFY2(chineseTexts(&bench).isEmpty(), qPrintable(describe(chineseTexts(&bench))));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    InterfaceTranslation translation;
    QString error;
    // English is installed before any test runs, so every window the slots build reads English. If
    // the install fails, the program exits with 1 before any test runs.
    if (!translation.install(InterfaceLanguage::English, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TestEnglishInterface test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_english_interface.moc"
