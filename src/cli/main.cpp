/*
 * Starts Qt and passes the arguments, less the program's name, to RunKorvexPack.
 */
#include "Commands.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"korvex-pack"_s);
    return RunKorvexPack(QCoreApplication::arguments().mid(1));
}
