#pragma once

#include "Application.h"

#include <QTest>

// As QTEST_MAIN, but with the program's own application object, which the code
// under test reaches through Application::instance(). Closing a test's main window
// must not quit the application, which would end the test's own event loops.
#define KORVEX_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        Application application(argc, argv);                                                                           \
        QApplication::setQuitOnLastWindowClosed(false);                                                                \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
