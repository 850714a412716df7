#include "workbench/kontavo.h"

#include "designer/blddtp.h"
#include "designer/dlg2.h"
#include "designer/dtpfrm.h"
#include "designer/infoeig1.h"
#include "letter/abschlus.h"
#include "letter/meld_1.h"
#include "preview/dd1.h"
#include "preview/help_1.h"
#include "platform/application.h"
#include "platform/handler.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/programlock.h"
#include "platform/safefile.h"
#include "platform/styleicons.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/infoform.h"
#include "workbench/kdn.h"
#include "workbench/lvausw.h"
#include "workbench/lvausw2.h"
#include "workbench/meld_2.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"
#include "workbench/sp_meld.h"

#include <QApplication>

namespace workbench {

QString alreadyRunningMessage(const QString& folder)
{
    return QStringLiteral("Kontavo läuft bereits mit dem Programmordner\r\"%1\".\r"
                          "Zwei Programme würden die Firmendaten, die Kundenliste und das Standardformular "
                          "gegenseitig überschreiben.\rDieses zweite Programm wird deshalb beendet.")
        .arg(folder);
}

void createWindows()
{
    // Ends, and waits for the theme's index, before the main window is shown and drawn.
    const platform::IconThemeReader iconTheme;
    platform::installEnterPressesButtons();
    kontavo = new Tkontavo;
    PagePreview = new TPagePreview;
    lv_h_auswahl = new Tlv_h_auswahl;
    kunden = new Tkunden;
    sp_fenster = new Tsp_fenster;
    meld2 = new Tmeld2;
    fsave_open = new Tfsave_open;
    benutzer = new Tbenutzer;
    edform = new Tedform;
    Lv_L_auswahl = new TLv_L_auswahl;
    frmdtp = new Tfrmdtp;
    printvorschau = new Tprintvorschau;
    logo = new Tlogo;
    info_eigen = new Tinfo_eigen;
    info = new Tinfo;
    help_info = new Thelp_info;
    melder = new Tmelder;
    abschl_brief = new Tabschl_brief;
}

namespace {
template <class T>
void destroy(T*& window)
{
    delete window;
    window = nullptr;
}
} // namespace

void destroyWindows()
{
    platform::setHandlersSuspended(true);
    destroy(abschl_brief);
    destroy(melder);
    destroy(help_info);
    destroy(info);
    destroy(info_eigen);
    destroy(logo);
    destroy(printvorschau);
    destroy(frmdtp);
    destroy(Lv_L_auswahl);
    destroy(edform);
    destroy(benutzer);
    destroy(fsave_open);
    destroy(meld2);
    destroy(sp_fenster);
    destroy(kunden);
    destroy(lv_h_auswahl);
    destroy(PagePreview);
    destroy(kontavo);
    platform::setHandlersSuspended(false);
}

int runProgram()
{
    // One program per program folder: a second one would write the same company data, customer
    // list and standard form without knowing of the first. It says so and ends before it touches
    // any file.
    const platform::ProgramLock lock(platform::programFolder());
    if (lock.state() == platform::ProgramLock::State::Busy) {
        platform::MessageBox::show(alreadyRunningMessage(platform::programFolder()), QStringLiteral("Kontavo"));
        return 1;
    }
    // A save of the program's own files that a crash interrupted is put back first.
    platform::recoverFolder(platform::programFolder());
    createWindows();
    kontavo->showMaximized();
    const int rc = QApplication::exec();
    destroyWindows();
    return rc;
}

} // namespace workbench
