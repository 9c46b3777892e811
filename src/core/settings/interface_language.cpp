/*
 * Maps the settings' language choice to and from its ini value, and picks the interface language
 * from the command line, then the stored choice, then the locale. It also installs the matching
 * translators. InterfaceTranslation owns the translators it installs and removes them when it is
 * destroyed, so it must live as long as the translated interface.
 */
#include "interface_language.h"

#include "installed_data.h"
#include "trainer_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace kez {

QString languageChoiceValue(LanguageChoice choice) {
    switch (choice) {
    case LanguageChoice::Chinese:
        return QStringLiteral("zh");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::System:
        break;
    }
    // System leaves the switch and reaches this line, as does any value outside the three
    // enumerators.
    return QStringLiteral("system");
}

LanguageChoice languageChoiceFromValue(const QString& value) {
    if (value == QLatin1String("zh"))
        return LanguageChoice::Chinese;
    if (value == QLatin1String("en"))
        return LanguageChoice::English;
    return LanguageChoice::System;
}

LanguageChoice storedLanguageChoice(const RootFolder& root) {
    // A missing key reads as an empty string, which gives System.
    return languageChoiceFromValue(TrainerIni(root).value(LanguageChoiceKey).toString());
}

bool storeLanguageChoice(const RootFolder& root, LanguageChoice choice, QString* error) {
    return TrainerIni(root).setValue(LanguageChoiceKey, languageChoiceValue(choice), error);
}

std::optional<InterfaceLanguage> languageFromOption(const QString& code) {
    if (code == QLatin1String("zh"))
        return InterfaceLanguage::Chinese;
    if (code == QLatin1String("en"))
        return InterfaceLanguage::English;
    return std::nullopt;
}

InterfaceLanguage interfaceLanguageFor(const QLocale& system, LanguageChoice stored,
                                       std::optional<InterfaceLanguage> commandLine) {
    if (commandLine)
        return *commandLine;
    switch (stored) {
    case LanguageChoice::Chinese:
        return InterfaceLanguage::Chinese;
    case LanguageChoice::English:
        return InterfaceLanguage::English;
    case LanguageChoice::System:
        break;
    }
    // Only the locale's language counts, not its country, so any Chinese locale gives the Chinese
    // interface.
    return system.language() == QLocale::Chinese ? InterfaceLanguage::Chinese : InterfaceLanguage::English;
}

QString languageCode(InterfaceLanguage language) {
    return language == InterfaceLanguage::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

InterfaceLanguage shownInterfaceLanguage() {
    //: The code of the language this translation is in, as the translation files are named.
    const QString code = QCoreApplication::translate("kez::InterfaceTranslation", "en");
    return code == languageCode(InterfaceLanguage::Chinese) ? InterfaceLanguage::Chinese
                                                            : InterfaceLanguage::English;
}

InterfaceTranslation::~InterfaceTranslation() {
    // Each translator is removed from the application before its unique_ptr deletes it.
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
}

bool InterfaceTranslation::install(InterfaceLanguage language, QString* error) {
    m_language = language;
    const QString code = languageCode(language);
    // Qt's own texts (the standard buttons of its dialogs) in the same language, when installed.
    auto qtTexts = std::make_unique<QTranslator>();
    // Qt's translation is tried only for Chinese, and a failure to load it is silent.
    if (language == InterfaceLanguage::Chinese &&
        qtTexts->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts.get());
        m_translators.push_back(std::move(qtTexts));
    }
    auto own = std::make_unique<QTranslator>();
    const QString file = translationFile(code);
    // On this failure m_language already holds the requested language, and a Qt translation loaded
    // above stays installed.
    if (!own->load(file)) {
        if (error)
            *error = QStringLiteral("the interface's translation %1 cannot be read; the interface shows "
                                    "its English texts")
                         .arg(QDir::toNativeSeparators(file));
        return false;
    }
    // Qt searches the most recently installed translator first, so this one is consulted before
    // Qt's own.
    QCoreApplication::installTranslator(own.get());
    m_translators.push_back(std::move(own));
    return true;
}

} // namespace kez
