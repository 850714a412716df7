// The main window's start-up sequence and its company-data readers.
#include "workbench/r_rech.h"

#include "designer/dlg2.h"
#include "platform/application.h"
#include "platform/textfile.h"
#include "workbench/benutz.h"

#include <QLabel>

void Tkontavo::FormShow()
{
    inidatei_laden();
    // The switches and the rates of the first invoice follow the company data from the start on.
    Checkbox_benutzer();
    raten_vorbelegen();
    lbl_pfad->clear();
    lbl_dname->clear();
    TabSheet2Show();
    // The help file is set by every help call (platform::showHelpTopic).
    // A missing "lbl.dat" ends the sequence here with the file's error message.
    edform->lbl_rsatz->setText(platform::readFirstLine(platform::programFile(QStringLiteral("lbl.dat"))));
    benutzerlesen();
}

void Tkontavo::inidatei_laden()
{
    workbench::readCompanyData(*benutzer, platform::programFile(QStringLiteral("benutzer.ini")), false);
}

void Tkontavo::benutzerlesen()
{
    workbench::readCompanyData(*benutzer, platform::programFile(QStringLiteral("benutzer.ini")), true);
}
