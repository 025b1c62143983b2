#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Shown
{
    QString locale;
    QPointer<QTranslator> translator;
};

Shown &shown()
{
    static Shown current;
    return current;
}

} // namespace

bool UseQtTranslation(const QString &locale)
{
    Shown &current = shown();
    // Every change of translation retranslates every widget: none when nothing changes.
    if (locale == current.locale)
        return current.translator != nullptr;
    current.locale = locale;
    if (current.translator) {
        QCoreApplication::removeTranslator(current.translator);
        delete current.translator;
    }
    if (locale.isEmpty())
        return false;
    // The locale is parsed, never taken as a piece of a path.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(locale), u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current.translator = translator.release();
    return true;
}
