#pragma once
// The application object's settings: title, German number and date settings, Qt's German
// translations, and the program folder in which every fixed-name file of the program lives.
#include <QString>

class QApplication;

namespace platform {

// Sets the title "Kontavo", the German locale and loads Qt's German translations.
void initApplication(QApplication& app);

// The folder of the program file, or the folder set by setProgramFolder() (tests).
QString programFolder();
void setProgramFolder(const QString& folder);

// Path of a fixed-name file in the program folder.
QString programFile(const QString& name);

} // namespace platform
