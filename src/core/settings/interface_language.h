#pragma once
// Which language the interface speaks, and loading its translation. English is the language of
// the source texts; Chinese is the interface as first laid out.

#include "root_folder.h"

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

namespace kez {

enum class InterfaceLanguage { Chinese, English };

// What the user chose in the settings dialog; System follows the system's locale.
enum class LanguageChoice { System, Chinese, English };

// The key and values kept in kez-trainer.ini ("system", "zh", "en").
inline const QString LanguageChoiceKey = QStringLiteral("interface/language");
QString languageChoiceValue(LanguageChoice choice);
// An unknown or missing value reads as System.
LanguageChoice languageChoiceFromValue(const QString& value);

LanguageChoice storedLanguageChoice(const RootFolder& root);
bool storeLanguageChoice(const RootFolder& root, LanguageChoice choice, QString* error);

// "zh" or "en" as `--lang=` takes them; nothing for anything else.
std::optional<InterfaceLanguage> languageFromOption(const QString& code);

// The command line wins, then the stored choice, then the system: a Chinese locale gives the
// Chinese interface, any other English.
InterfaceLanguage interfaceLanguageFor(const QLocale& system, LanguageChoice stored,
                                       std::optional<InterfaceLanguage> commandLine);

// "zh_CN" or "en", the suffix of the translation and manual files.
QString languageCode(InterfaceLanguage language);

// The language the installed translation shows (English when none is installed). A window
// whose Chinese layout differs from its English one asks this; each translation names its own
// language, so no record of what was installed has to be passed around.
InterfaceLanguage shownInterfaceLanguage();

// Holds the loaded translations for as long as the program runs.
class InterfaceTranslation {
public:
    InterfaceTranslation() = default;
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    // Loads the program's translation (and Qt's own, for its standard dialogs, when the system
    // has it) into the running application. False, with the cause, when the program's own
    // translation is missing: the interface then shows the English source texts.
    bool install(InterfaceLanguage language, QString* error = nullptr);
    InterfaceLanguage language() const { return m_language; }

private:
    InterfaceLanguage m_language = InterfaceLanguage::English;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace kez
