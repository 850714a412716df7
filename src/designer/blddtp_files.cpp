// The logo designer's file commands: design files, pictures and the standard logo.
#include "designer/blddtp.h"

#include "designer/logofiles.h"
#include "platform/dialogs.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"

// The chosen entry of btn_save picks the target: 0 asks for a design file name, 1 asks for a
// picture name, 2 writes the standard logo with no dialog, and any other entry does nothing.
void Tlogo::btn_saveSelect(int item)
{
    switch (item) {
    case 0: {
        platform::SaveDialog dialog;
        dialog.Filter = QStringLiteral("Logodatei (*.bld)|*.bld");
        dialog.Title = QStringLiteral("Logo speichern");
        dialog.DefaultExt = QStringLiteral("bld");
        // Nothing is written unless the dialog is confirmed.
        if (dialog.execute())
            platform::saveDocumentFile(*dtp_bild, dialog.FileName);
        break;
    }
    case 1: {
        platform::SaveDialog dialog;
        dialog.Title = QStringLiteral("Speichern als Bild-Logo");
        dialog.Filter = QStringLiteral("JPG image (*.jpg)|*.jpg|GIF image (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp");
        dialog.DefaultExt = QStringLiteral(".jpg");
        if (dialog.execute())
            designer::writeLogoPicture(*dtp_bild, dialog.FileName);
        break;
    }
    case 2:
        // There is no dialog here, so an existing standard logo file is written over.
        designer::writeLogoPicture(*dtp_bild, designer::standardLogoFile());
        break;
    default:
        break;
    }
}

void Tlogo::btn_loadSelect(int item)
{
    // Only the first entry of btn_load loads, and a cancelled dialog leaves the page as it was.
    if (item != 0)
        return;
    platform::OpenDialog dialog;
    dialog.Filter = QStringLiteral("Logodatei (*.bld)|*.bld");
    dialog.Title = QStringLiteral("Logo laden");
    if (dialog.execute())
        platform::loadDocumentFile(*dtp_bild, dialog.FileName);
}
