// The letter window's files: letters (text and data file), closing invoices (rich text) and the
// invoice list "lbx.rsh".
#include "letter/abschlus.h"

#include "letter/letterfiles.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/linetext.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/richtextfile.h"
#include "workbench/r_rech.h"

#include <QAbstractItemModel>

namespace {

// The dialogs belong to the main window; no file name is remembered from one use to the next.
bool chooseFile(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    return dialog.execute() && !dialog.FileName.isEmpty();
}

// Every entry of the invoice list carries a mark, also the lines the invoice save adds.
void makeCheckable(QListWidgetItem* item)
{
    // A list item may be ticked by default, but shows its box only once it has a check state.
    if (item->data(Qt::CheckStateRole).isValid())
        return;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

} // namespace

void Tabschl_brief::connectFileHandlers()
{
    using platform::connectHandler;
    connectHandler(Dateispeichern1, &QAction::triggered, this, &Tabschl_brief::Dateispeichern1Click);
    connectHandler(DateiLaden1, &QAction::triggered, this, &Tabschl_brief::DateiLaden1Click);
    connectHandler(btn_br_save, &QPushButton::clicked, this, &Tabschl_brief::btn_br_saveClick);
    connectHandler(AdvToolButton17, &QPushButton::clicked, this, &Tabschl_brief::AdvToolButton17Click);
}

void Tabschl_brief::connectInvoiceList()
{
    connect(lbx_br_rechng->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            makeCheckable(lbx_br_rechng->item(row));
    });
}

void Tabschl_brief::Dateispeichern1Click()
{
    if (pn_brief->isEnabled())
        br_altsave();
    else
        abschluss_speichern();
}

void Tabschl_brief::btn_br_saveClick() { Dateispeichern1Click(); }

void Tabschl_brief::DateiLaden1Click()
{
    if (pn_brief->isEnabled())
        br_altladen();
    else
        abschluss_laden();
}

void Tabschl_brief::br_altsave()
{
    // A line break in a field would move every line after it in the data file one place down.
    platform::requireStorableFields(
        {{QStringLiteral("Betreff"), cb_br_betreff->text()},
         {QStringLiteral("Anrede"), cb_br_anrede->text()},
         {QStringLiteral("Ansprech- partner"), ed_br_anspr->text()},
         {QStringLiteral("Zusatztext Betreff"), ed_br_zusatz->text()},
         {QStringLiteral("Verfasser / Name"), ed_br_verfasser->text()},
         {QStringLiteral("Gruß"), cb_br_gruss->text()},
         {QStringLiteral("Absender"), ed_br_absender->text()},
         {QStringLiteral("Datum"), ed_br_datum->text()},
         {QStringLiteral("Empfänger"), ed_br_empfang->text()},
         {QStringLiteral("Straße"), ed_br_str->text()},
         {QStringLiteral("PLZ / Ort"), ed_br_ort->text()},
         {QStringLiteral("Projektname."), ed_br_projekt->text()},
         {QStringLiteral("Kunden-Nr."), ed_br_knr->text()},
         {QStringLiteral("Rechnungs-Nr."), ed_br_rechnr->text()},
         {QStringLiteral("Rechnungsdatum"), ed_br_rechdatum->text()},
         {QStringLiteral("Rechnung-Summe"), ed_br_summe->text()}},
        QStringLiteral("Der Brief wurde nicht gespeichert."), false);
    platform::SaveDialog& dialog = kontavo->SaveDialog3;
    if (!chooseFile(dialog))
        return;
    QStringList texts(letter::BriefDatenZeilen);
    texts[letter::DatBetreff] = cb_br_betreff->text();
    texts[letter::DatAnrede] = cb_br_anrede->text();
    texts[letter::DatAnsprech] = ed_br_anspr->text();
    texts[letter::DatZusatz] = ed_br_zusatz->text();
    texts[letter::DatVerfasser] = ed_br_verfasser->text();
    texts[letter::DatGruss] = cb_br_gruss->text();
    texts[letter::DatAbsender] = ed_br_absender->text();
    texts[letter::DatDatum] = ed_br_datum->text();
    texts[letter::DatEmpfang] = ed_br_empfang->text();
    texts[letter::DatStrasse] = ed_br_str->text();
    texts[letter::DatOrt] = ed_br_ort->text();
    texts[letter::DatProjekt] = ed_br_projekt->text();
    texts[letter::DatKundenNr] = ed_br_knr->text();
    texts[letter::DatRechNr] = ed_br_rechnr->text();
    texts[letter::DatRechDatum] = ed_br_rechdatum->text();
    texts[letter::DatSumme] = ed_br_summe->text();
    // The letter text is the body; header and footer come from the letter head again.
    const QStringList paragraphs = platform::blockLines(re_edit1->document()->body());
    letter::briefSpeichern(dialog.FileName, paragraphs, texts);
}

void Tabschl_brief::br_altladen()
{
    platform::OpenDialog& dialog = kontavo->OpenDialog2;
    if (!chooseFile(dialog))
        return;
    const letter::GeladenerBrief brief = letter::briefLaden(dialog.FileName);
    re_edit1->setActiveBlock(platform::TextBlock::Body);
    re_edit1->setLines(brief.zeilen);
    if (!brief.datenFehler.isEmpty()) {
        platform::MessageBox::show(brief.datenFehler);
        return;
    }
    const QStringList& d = brief.daten;
    cb_br_betreff->setText(d[letter::DatBetreff]);
    cb_br_anrede->setText(d[letter::DatAnrede]);
    ed_br_anspr->setText(d[letter::DatAnsprech]);
    ed_br_zusatz->setText(d[letter::DatZusatz]);
    ed_br_verfasser->setText(d[letter::DatVerfasser]);
    cb_br_gruss->setText(d[letter::DatGruss]);
    ed_br_absender->setText(d[letter::DatAbsender]);
    // The stored date is shown beside "Brief vom:"; the date field keeps today's date.
    lbl_br_datumalt->setText(d[letter::DatDatum]);
    ed_br_empfang->setText(d[letter::DatEmpfang]);
    ed_br_str->setText(d[letter::DatStrasse]);
    ed_br_ort->setText(d[letter::DatOrt]);
    ed_br_projekt->setText(d[letter::DatProjekt]);
    ed_br_knr->setText(d[letter::DatKundenNr]);
    ed_br_rechnr->setText(d[letter::DatRechNr]);
    ed_br_rechdatum->setText(d[letter::DatRechDatum]);
    ed_br_summe->setText(d[letter::DatSumme]);
}

void Tabschl_brief::abschluss_speichern()
{
    platform::SaveDialog& dialog = kontavo->SaveDialog3;
    if (!chooseFile(dialog))
        return;
    // Under the name as chosen, the whole document (body, header, footer) written at once.
    re_edit2->saveFile(dialog.FileName);
}

void Tabschl_brief::abschluss_laden()
{
    platform::OpenDialog& dialog = kontavo->OpenDialog2;
    if (!chooseFile(dialog))
        return;
    re_edit2->loadFile(dialog.FileName);
}

void Tabschl_brief::AdvToolButton17Click()
{
    QStringList shown;
    QList<bool> marks;
    for (int row = 0; row < lbx_br_rechng->count(); ++row) {
        shown << lbx_br_rechng->item(row)->text();
        marks << (lbx_br_rechng->item(row)->checkState() == Qt::Checked);
    }
    const QStringList rest =
        letter::rechnungslisteBereinigen(platform::programFile(QStringLiteral("lbx.rsh")), shown, marks);
    lbx_br_rechng->clear();
    lbx_br_rechng->addItems(rest);
}
