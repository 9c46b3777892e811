// Which language the interface speaks: the command line over the stored choice over the system,
// the choice kept in kez-trainer.ini, and the translation actually changing the texts.
#include "settings/interface_language.h"
#include "settings/trainer_ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

// Checks three parts of the language code: the pure choice rule, the choice stored in the ini file
// under the root folder, and the installed translation as seen through
// QCoreApplication::translate.
class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the system locale, the stored choice and the raw --lang text, then the
    // language that must come out. An empty command line means no override, so the stored choice
    // decides, or the locale when that choice is System.
    void theLanguageRule_data() {
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<LanguageChoice>("stored");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<InterfaceLanguage>("expected");
        const auto zh = InterfaceLanguage::Chinese;
        const auto en = InterfaceLanguage::English;
        // zh_CN and zh_TW both give Chinese, so any Chinese locale counts, while German and the C
        // locale fall to English.
        QTest::newRow("Chinese system follows it") << "zh_CN" << LanguageChoice::System << "" << zh;
        QTest::newRow("Taiwanese Chinese too") << "zh_TW" << LanguageChoice::System << "" << zh;
        QTest::newRow("German system gives English") << "de_DE" << LanguageChoice::System << "" << en;
        QTest::newRow("C locale gives English") << "C" << LanguageChoice::System << "" << en;
        QTest::newRow("stored Chinese on an English system")
            << "en_US" << LanguageChoice::Chinese << "" << zh;
        QTest::newRow("stored English on a Chinese system") << "zh_CN" << LanguageChoice::English << "" << en;
        QTest::newRow("--lang=en over a stored Chinese") << "zh_CN" << LanguageChoice::Chinese << "en" << en;
        QTest::newRow("--lang=zh over the system") << "en_GB" << LanguageChoice::System << "zh" << zh;
        // "fr" is not a known option, so languageFromOption yields no override and the stored
        // Chinese still beats the en_GB system.
        QTest::newRow("an unknown --lang is no override") << "en_GB" << LanguageChoice::Chinese << "fr" << zh;
    }
    void theLanguageRule() {
        QFETCH(QString, systemLocale);
        QFETCH(LanguageChoice, stored);
        QFETCH(QString, commandLine);
        QFETCH(InterfaceLanguage, expected);
        // The raw option text passes through languageFromOption first, so the rows also test which
        // option texts it recognises.
        QCOMPARE(interfaceLanguageFor(QLocale(systemLocale), stored, languageFromOption(commandLine)),
                 expected);
    }

    void theChoiceIsKeptBesideTheSettingsRecord() {
        QTemporaryDir dir;
        const RootFolder root(dir.path());
        // A fresh root with no ini file yet reads as System.
        QCOMPARE(storedLanguageChoice(root), LanguageChoice::System);
        QString error;
        QVERIFY2(storeLanguageChoice(root, LanguageChoice::English, &error), qPrintable(error));
        // The ini lives in the rovada104 folder under the root, and storing a choice creates the
        // file there.
        QCOMPARE(TrainerIni(root).path(), dir.filePath(QStringLiteral("rovada104/kez-trainer.ini")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("rovada104/kez-trainer.ini"))));
        QCOMPARE(storedLanguageChoice(root), LanguageChoice::English);
        // A second store overwrites the first instead of failing on an existing file.
        QVERIFY(storeLanguageChoice(root, LanguageChoice::Chinese, &error));
        QCOMPARE(storedLanguageChoice(root), LanguageChoice::Chinese);
        // A value edited by hand into nonsense falls back to the system's language.
        QVERIFY(TrainerIni(root).setValue(LanguageChoiceKey, QStringLiteral("klingon")));
        QCOMPARE(storedLanguageChoice(root), LanguageChoice::System);
    }

    void anUnwritableFolderIsReported() {
        QTemporaryDir dir;
        // A regular file named rovada104 stands where the folder must be created, so the ini
        // cannot be written.
        QFile blocker(dir.filePath(QStringLiteral("rovada104")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QString error;
        QVERIFY(!storeLanguageChoice(RootFolder(dir.path()), LanguageChoice::English, &error));
        // The error text has to name the ini file, and QVERIFY2 prints it if it does not.
        QVERIFY2(error.contains(QStringLiteral("kez-trainer.ini")), qPrintable(error));
    }

    void theTranslationChangesTheTexts() {
        const char* source = "The folder of %1 cannot be created.";
        QCOMPARE(shownInterfaceLanguage(), InterfaceLanguage::English); // nothing installed yet
        {
            // Installing Chinese has to change what shownInterfaceLanguage reports as well as the
            // translated texts.
            InterfaceTranslation chinese;
            QVERIFY(chinese.install(InterfaceLanguage::Chinese));
            QCOMPARE(shownInterfaceLanguage(), InterfaceLanguage::Chinese);
            // The context must match the one the TrainerIni messages are translated under, or the
            // lookup finds nothing and returns the source text unchanged.
            const QString shown = QCoreApplication::translate("kez::TrainerIni", source);
            QVERIFY2(shown != QLatin1String(source), qPrintable(shown));
            // The placeholder must survive translation so that arg() can still fill it.
            QVERIFY(shown.contains(QStringLiteral("%1")));
        }
        InterfaceTranslation english;
        // Once the Chinese scope has ended, installing English must report English and give back
        // the source text unchanged.
        QVERIFY(english.install(InterfaceLanguage::English));
        QCOMPARE(shownInterfaceLanguage(), InterfaceLanguage::English);
        QCOMPARE(QCoreApplication::translate("kez::TrainerIni", source), QString::fromLatin1(source));
    }
};

// Not KEZ_TEST_MAIN: this test chooses the languages itself.
QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "test_interface_language.moc"
