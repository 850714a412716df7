// The main window's menu and the commands that only open other windows.
#include "workbench/r_rech.h"

#include "designer/blddtp.h"
#include "designer/dlg2.h"
#include "designer/dtpfrm.h"
#include "letter/abschlus.h"
#include "platform/application.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "shared/helptopics.h"
#include "preview/dd1.h"
#include "preview/druckauftrag.h"
#include "preview/help_1.h"
#include "preview/vorschau.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/infoform.h"
#include "workbench/kdn.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// Builds the menu bar, its submenus and their commands. The item helper stores each new action in
// its member pointer, so the tool bar connections at the end can only be made after the matching
// actions exist. Each caption keeps its "&" mnemonic as written.
void Tkontavo::createMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));
    // The member is taken by reference and assigned here, so every action pointer is set once
    // createMenu returns. A null handler leaves the action with no connection at all.
    const auto item = [this](QMenu* menu, QAction*& member, const char* name, const QString& caption,
                             void (Tkontavo::*handler)()) {
        member = menu->addAction(caption);
        member->setObjectName(QString::fromLatin1(name));
        if (handler)
            platform::connectHandler(member, &QAction::triggered, this, handler);
    };

    m_datei = bar->addMenu(QStringLiteral("Datei"));
    item(m_datei, m_oeffnen, "m_oeffnen", QStringLiteral("&Öffnen"), &Tkontavo::oeffnen1Click);
    item(m_datei, m_speichern, "m_speichern", QStringLiteral("&Speichern"), &Tkontavo::Speichern1Click);
    item(m_datei, m_ueberschreiben, "m_ueberschreiben", QStringLiteral("Datei überschreiben"),
         &Tkontavo::Dateiberschreiben1Click);
    // Passing no handler means this entry shows in the menu but triggering it runs nothing from
    // this window.
    item(m_datei, m_loeschen, "m_loeschen", QStringLiteral("&Löschen"), nullptr);
    item(m_datei, m_neu, "m_neu", QStringLiteral("&Neu"), &Tkontavo::Neu1Click);
    m_datei->addSeparator();
    item(m_datei, m_beenden, "m_beenden", QStringLiteral("&Beenden"), &Tkontavo::m_beendenClick);

    QMenu* rechnungen = bar->addMenu(QStringLiteral("Rechnungen"));
    item(rechnungen, m_schlussrechnung, "m_schlussrechnung", QStringLiteral("Schlussrechnung"),
         &Tkontavo::m_schlussrechnungClick);
    item(rechnungen, m_briefverkehr, "m_briefverkehr", QStringLiteral("Briefverkehr"), &Tkontavo::m_briefverkehrClick);

    QMenu* kundenMenu = bar->addMenu(QStringLiteral("Kunden"));
    item(kundenMenu, m_kundenliste, "m_kundenliste", QStringLiteral("Kundenliste"), &Tkontavo::m_kundenlisteClick);

    QMenu* drucken = bar->addMenu(QStringLiteral("D&rucken"));
    // "Aufmass Drucken", "LV Position drucken" and "Rechnung drucken" are submenus of "D&rucken".
    // "Alles Drucken" is added to "D&rucken" itself after them, so it appears below the three
    // submenus.
    QMenu* aufmassDrucken = drucken->addMenu(QStringLiteral("Aufmass Drucken"));
    item(aufmassDrucken, m_aufmass_vorschau, "m_aufmass_vorschau", QStringLiteral("Vorschau"),
         &Tkontavo::m_aufmass_vorschauClick);
    item(aufmassDrucken, m_aufmass_drucken, "m_aufmass_drucken", QStringLiteral("Drucken"), &Tkontavo::m_aufmass_druckenClick);
    QMenu* lvDrucken = drucken->addMenu(QStringLiteral("LV Position drucken"));
    item(lvDrucken, m_lv_vorschau, "m_lv_vorschau", QStringLiteral("LV Positionen Vorschau"),
         &Tkontavo::m_lv_vorschauClick);
    item(lvDrucken, m_lv_drucken, "m_lv_drucken", QStringLiteral("LV Positioen drucken"), &Tkontavo::m_lv_druckenClick);
    QMenu* rechnungDrucken = drucken->addMenu(QStringLiteral("Rechnung drucken"));
    item(rechnungDrucken, m_rechnung_vorschau, "m_rechnung_vorschau", QStringLiteral("Rechnungsdaten Vorschau"),
         &Tkontavo::m_rechnung_vorschauClick);
    item(rechnungDrucken, m_rechnung_drucken, "m_rechnung_drucken", QStringLiteral("Rechnungsdaten drucken"),
         &Tkontavo::m_rechnung_druckenClick);
    item(drucken, m_alles_drucken, "m_alles_drucken", QStringLiteral("Alles Drucken"), &Tkontavo::m_alles_druckenClick);

    QMenu* einstellungen = bar->addMenu(QStringLiteral("&Einstellungen"));
    item(einstellungen, m_benutzer, "m_benutzer", QStringLiteral("Benut&zer"), &Tkontavo::m_benutzerClick);
    item(einstellungen, m_logo_einstellen, "m_logo_einstellen", QStringLiteral("&Logo einstellen"),
         &Tkontavo::m_logo_einstellenClick);
    item(einstellungen, m_logo_laden, "m_logo_laden", QStringLiteral("Logo Laden"), &Tkontavo::m_logo_ladenClick);
    item(einstellungen, m_rechnungstext, "m_rechnungstext", QStringLiteral("RechnungsText einstellen"),
         &Tkontavo::m_rechnungstextClick);

    QMenu* export_ = bar->addMenu(QStringLiteral("E&xport / Import"));
    // The PDF and Excel submenus come first. The two "öffnen" entries are added directly to the
    // export menu afterwards, so they sit below the submenus.
    QMenu* pdf = export_->addMenu(QStringLiteral("Als &PDF-Format"));
    item(pdf, m_pdf_rechnung, "m_pdf_rechnung", QStringLiteral("Rechnung"), &Tkontavo::m_pdf_rechnungClick);
    item(pdf, m_pdf_rechnung_lv, "m_pdf_rechnung_lv", QStringLiteral("Rechnung mit LV"), &Tkontavo::m_pdf_rechnung_lvClick);
    item(pdf, m_pdf_lv, "m_pdf_lv", QStringLiteral("LV-Positonen"), &Tkontavo::m_pdf_lvClick);
    item(pdf, m_pdf_aufmass, "m_pdf_aufmass", QStringLiteral("Aufmass"), &Tkontavo::m_pdf_aufmassClick);
    QMenu* excel = export_->addMenu(QStringLiteral("Als Ex&cel-Format"));
    item(excel, m_excel_rechnung, "m_excel_rechnung", QStringLiteral("Rechnung"), &Tkontavo::m_excel_rechnungClick);
    item(excel, m_excel_lv, "m_excel_lv", QStringLiteral("LV-Position"), &Tkontavo::m_excel_lvClick);
    item(excel, m_excel_aufmass, "m_excel_aufmass", QStringLiteral("Aufmass"), &Tkontavo::m_excel_aufmassClick);
    item(excel, m_excel_komplett, "m_excel_komplett", QStringLiteral("Komplett"), &Tkontavo::m_excel_komplettClick);
    item(export_, m_excel_oeffnen, "m_excel_oeffnen", QStringLiteral("Excel-Datei öffnen"),
         &Tkontavo::m_excel_oeffnenClick);
    // Like "&Löschen", this entry is created without a handler and does nothing when triggered.
    item(export_, m_pdf_oeffnen, "m_pdf_oeffnen", QStringLiteral("Pdf-Datei öffnen"), nullptr);

    QMenu* formular = bar->addMenu(QStringLiteral("Formular"));
    item(formular, m_editor, "m_editor", QStringLiteral("Editor"), &Tkontavo::m_editorClick);

    QMenu* hilfe = bar->addMenu(QStringLiteral("Hilfe"));
    item(hilfe, m_hilfe, "m_hilfe", QStringLiteral("Hilfe zum Programm"), &Tkontavo::m_hilfeClick);
    item(hilfe, m_info, "m_info", QStringLiteral("Info"), &Tkontavo::m_infoClick);

    // Tool bar buttons that share a menu command.
    platform::connectHandler(symbtn_open, &QToolButton::clicked, m_oeffnen, [this] { m_oeffnen->trigger(); });
    // The button triggers the action instead of calling the handler directly. Whatever is
    // connected to the action's triggered signal therefore runs for the button exactly as for the
    // menu entry.
    platform::connectHandler(symbtn_new, &QToolButton::clicked, m_neu, [this] { m_neu->trigger(); });
    platform::connectHandler(symbtn_save, &QToolButton::clicked, m_speichern, [this] { m_speichern->trigger(); });

    // Each help button opens one fixed help topic. These buttons have no menu counterpart.
    platform::connectHandler(btn_help_r, &QPushButton::clicked, this, [] { platform::showHelpTopic(shared::kHelpRechnung); });
    platform::connectHandler(btn_help_rd, &QPushButton::clicked, this, [] { platform::showHelpTopic(shared::kHelpRechnungsdaten); });
    platform::connectHandler(btn_help_lv, &QPushButton::clicked, this, [] { platform::showHelpTopic(shared::kHelpLvPositionen); });
    platform::connectHandler(btn_help_a, &QPushButton::clicked, this, [] { platform::showHelpTopic(shared::kHelpAufmass); });
}

// Going through close() lets the window's normal close handling run rather than ending the program
// directly.
void Tkontavo::m_beendenClick() { close(); }

// Schlussrechnung and Briefverkehr open the same abschl_brief window and differ only in the
// caption set just before showing it. The caption must be set on every call; otherwise the window
// keeps whatever the previous command set, e.g. "brief" after Briefverkehr.
void Tkontavo::m_schlussrechnungClick()
{
    abschl_brief->setCaption(QStringLiteral("Abschluss"));
    abschl_brief->showModal();
}

void Tkontavo::m_briefverkehrClick()
{
    abschl_brief->setCaption(QStringLiteral("brief"));
    abschl_brief->showModal();
}

void Tkontavo::m_kundenlisteClick() { kunden->showModal(); }
void Tkontavo::m_benutzerClick()
{
    benutzer->showModal();
    // The main window's switches follow what the company data say now.
    Checkbox_benutzer();
}
void Tkontavo::m_logo_einstellenClick() { logo->showModal(); }
void Tkontavo::m_rechnungstextClick() { edform->showModal(); }

// The save dialog only picks a path: the image is not read or copied here. If the dialog is
// confirmed, the chosen file name is written as the single line of programFile("img.dll"). If it
// is cancelled, nothing is written.
void Tkontavo::m_logo_ladenClick()
{
    platform::SaveDialog dialog;
    dialog.Title = QStringLiteral("Logo als aktuell laden");
    // The filter lists description|pattern pairs: three image types, with "*.jpg" offered first
    // and as the default extension.
    dialog.Filter = QStringLiteral("JPG image (*.jpg)|*.jpg|GIF image (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp");
    dialog.DefaultExt = QStringLiteral(".jpg");
    if (dialog.execute())
        platform::writeTextLines(platform::programFile(QStringLiteral("img.dll")), {dialog.FileName});
}

namespace {

// The size a control has on its tab page as that page shows now. A page other than the one shown
// was laid out when it was last shown, or never; it is given the shown page's size and laid out
// for the question.
QSize laidOutSize(QTabWidget* pages, QWidget* control)
{
    // Walks up the parent chain until it reaches a widget that is one of the tab widget's pages. A
    // control that sits on no page ends with page null and skips the relayout below.
    QWidget* page = control;
    while (page && pages->indexOf(page) < 0)
        page = page->parentWidget();
    QWidget* shown = pages->currentWidget();
    // The relayout happens only for a page that is not the one shown, and only while the tab
    // widget is visible. Example: the grid's page was last laid out at 800×600 while the shown
    // page is now 1000×700. The page is resized to 1000×700 and relaid, and the grid's size is
    // then read for that new page size.
    if (page && shown && page != shown && pages->isVisible()) {
        page->resize(shown->size());
        if (QLayout* layout = page->layout()) {
            // invalidate drops the layout's cached geometry so that activate places the children
            // now, instead of at a later event-loop pass, before size() is read.
            layout->invalidate();
            layout->activate();
        }
    }
    return control->size();
}

} // namespace

// The grid page preview takes the grid's size and title; the preview window paints the pages.
void Tkontavo::m_aufmass_vorschauClick()
{
    // The preview takes the size the Aufmass grid has in the current layout. PaintBox1 is the box
    // shown for Aufmass, and the grid's print title is set before the modal preview opens.
    PagePreview->resize(laidOutSize(PageControl1, aufmass_grid));
    PagePreview->btn_gridprint->setText(QStringLiteral("Aufmass drucken"));
    PagePreview->showBox(PagePreview->PaintBox1);
    aufmass_grid->setPrintTitle(preview::gridPrintTitle(QStringLiteral("Aufmass"), ed_projekt->text()));
    PagePreview->showModal();
}

void Tkontavo::m_lv_vorschauClick()
{
    // Same steps as the Aufmass preview, but for asg1_grid, PaintBox2 and the "Rechnung drucken"
    // button text.
    PagePreview->resize(laidOutSize(PageControl1, asg1_grid));
    PagePreview->btn_gridprint->setText(QStringLiteral("Rechnung drucken"));
    PagePreview->showBox(PagePreview->PaintBox2);
    asg1_grid->setPrintTitle(preview::gridPrintTitle(QStringLiteral("LV-Positionen"), ed_projekt->text()));
    PagePreview->showModal();
}

void Tkontavo::m_rechnung_vorschauClick()
{
    // The preview never shows totals older than the line items and rates.
    rechnungsdaten_zeigen();
    // If the net field still holds the empty amount after recomputing, the command ends silently:
    // no preview and no message.
    if (ed_netto->text() == shared::kEmptyAmount)
        return;
    // frmdtp's tools are reset and its standard layout applied before printvorschau opens.
    // printvorschau is shown here, not frmdtp.
    frmdtp->resetTools();
    frmdtp->dtp_standard();
    printvorschau->showModal();
}

void Tkontavo::m_editorClick()
{
    // The designer's page shows the invoice's amounts: they are computed from the line items
    // first, as for the preview, so a line typed since the totals were last shown is counted.
    rechnungssummen();
    // The window turns to TabSheet4 before the designer opens. Nothing in this method turns it
    // back afterwards.
    PageControl1->setCurrentWidget(TabSheet4);
    // Unlike the preview, the designer opens even without a net amount; an empty net selects
    // dtp_standard_alle instead of dtp_standard.
    if (ed_netto->text() == shared::kEmptyAmount)
        frmdtp->dtp_standard_alle();
    else
        frmdtp->dtp_standard();
    frmdtp->showModal();
}

// Opens the help contents, not one topic as the page help buttons do.
void Tkontavo::m_hilfeClick() { platform::showHelpContents(); }

void Tkontavo::m_infoClick() { info->showModal(); }
