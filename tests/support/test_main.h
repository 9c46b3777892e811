#pragma once
// The main() of a test program. Tests read the interface in Chinese, as the windows were first
// laid out, so the Chinese captions they look for are the ones a coach with a Chinese system
// sees; a test of the English interface installs English itself.

#include "settings/interface_language.h"

#include <QtTest>
#include <cstdio>

namespace kez::testing {

inline bool installChineseInterface(kez::InterfaceTranslation& translation) {
    QString error;
    if (translation.install(kez::InterfaceLanguage::Chinese, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

} // namespace kez::testing

#define KEZ_TEST_MAIN_WITH(ApplicationClass, TestObject)                                                \
    int main(int argc, char* argv[]) {                                                                 \
        ApplicationClass app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
        kez::InterfaceTranslation interfaceTranslation;                                                \
        if (!kez::testing::installChineseInterface(interfaceTranslation))                              \
            return 1;                                                                                  \
        TestObject testObject;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                                     \
        return QTest::qExec(&testObject, argc, argv);                                                  \
    }

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define KEZ_TEST_MAIN(TestObject) KEZ_TEST_MAIN_WITH(QApplication, TestObject)
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define KEZ_TEST_MAIN(TestObject) KEZ_TEST_MAIN_WITH(QGuiApplication, TestObject)
#else
#define KEZ_TEST_MAIN(TestObject) KEZ_TEST_MAIN_WITH(QCoreApplication, TestObject)
#endif
#define KEZ_TEST_GUILESS_MAIN(TestObject) KEZ_TEST_MAIN_WITH(QCoreApplication, TestObject)
