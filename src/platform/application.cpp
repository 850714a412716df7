/*
 * Holds the application-wide setup: the application name, the German default locale, Qt's German
 * translations, and the program folder in which the program's fixed-name files are found. Tests
 * may set that folder.
 */
#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {
QString g_programFolder;
}

void initApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kontavo"));
    // No display name: Qt would append it to every window title, and captions must read exactly.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // A translator that fails to load is deleted again; a loaded one is installed and stays owned
    // by app.
    for (const char* name : {"qtbase_de", "qt_de"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), path))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

QString programFolder()
{
    // An empty override falls back to the executable's folder.
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { g_programFolder = folder; }

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

} // namespace platform
