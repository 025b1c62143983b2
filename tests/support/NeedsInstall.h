#pragma once

#include <QByteArray>
#include <QTest>
#include <QtGlobal>

namespace testfiles {

// Set by scripts/test, which runs scripts/install-deps first.
inline bool dependenciesInstalled()
{
    return qEnvironmentVariableIntValue("KORVEX_DEPS_INSTALLED") == 1;
}

} // namespace testfiles

// Leaves a test that needs `what`, something scripts/install-deps installs (a program,
// a font, Python), when it is missing. By hand, on a machine without that install, the
// test is shown as skipped; in the test command's run a missing one is an install step
// gone wrong, and the test fails instead of passing unseen.
#define KORVEX_SKIP_UNINSTALLED(what)                                                                                  \
    do {                                                                                                               \
        if (testfiles::dependenciesInstalled())                                                                        \
            QFAIL((QByteArray(what) + " is missing, though scripts/install-deps has run").constData());                \
        QSKIP((QByteArray(what) + " is needed (scripts/install-deps installs it)").constData());                       \
    } while (false)
