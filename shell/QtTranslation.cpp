/*
 * Loads Qt's Japanese translation and installs it on the application.
 */
#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace shell {

bool installQtTranslation(const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Installing does not pass ownership, so the application becomes the parent; on failure the
    // unique_ptr frees the translator.
    translator.release()->setParent(QCoreApplication::instance());
    return true;
}

}  // namespace shell
