// The letter window's files: letters (text and data file), closing invoices (rich text) and the
// invoice list "lbx.rsh".
#include "letter/abschlus.h"

#include "letter/addressblock.h"
#include "letter/letterfiles.h"
#include "platform/application.h"
#include "platform/checkcombobox.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/linetext.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/richtextfile.h"
#include "workbench/r_rech.h"

namespace {

// The dialogs belong to the main window; no file name is remembered from one use to the next.
bool chooseFile(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    return dialog.execute() && !dialog.FileName.isEmpty();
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
    // The whole letter as written, with the address block it went to.
    platform::RichTextDocument* document = re_edit1->document();
    document->setPageOneTexts(addressPageOneTexts(letterAddressBlock()));
    letter::briefSpeichern(dialog.FileName, *document, texts);
}

void Tabschl_brief::br_altladen()
{
    platform::OpenDialog& dialog = kontavo->OpenDialog2;
    if (!chooseFile(dialog))
        return;
    const letter::GeladenerBrief brief = letter::briefLaden(dialog.FileName);
    if (brief.formatiert) {
        // A letter as it was written: its formatting, letter head and address block.
        re_edit1->replaceDocument(*brief.dokument);
        AddressBlock block = letterAddressBlock();
        if (addressFromPageOneTexts(re_edit1->document()->pageOneTexts(), block))
            setLetterAddress(block);
    } else {
        // A letter saved as plain text: its lines into the body, the letter head stays.
        re_edit1->setActiveBlock(platform::TextBlock::Body);
        re_edit1->setLines(brief.zeilen);
    }
    // The address block shows the letter's fields at once.
    re_edit1->viewport()->update();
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
    re_edit1->viewport()->update();
}

void Tabschl_brief::setLetterAddress(const AddressBlock& b)
{
    ed_br_absender->setText(b.sender);
    ed_br_empfang->setText(b.recipient);
    ed_br_str->setText(b.street);
    ed_br_ort->setText(b.town);
    ed_br_projekt->setText(b.project);
    ed_br_knr->setText(b.customerNo);
    ed_br_rechnr->setText(b.invoiceNo);
    // The letter's date is shown beside "Brief vom:"; the date field keeps today's date.
    lbl_br_datumalt->setText(b.date);
}

void Tabschl_brief::setClosingAddress(const AddressBlock& b)
{
    ed_ab_absender->setText(b.sender);
    ed_ab_empfang->setText(b.recipient);
    ed_ab_str->setText(b.street);
    ed_ab_ort->setText(b.town);
    ed_ab_projekt->setText(b.project);
    ed_ab_knr->setText(b.customerNo);
    ed_ab_rechnr->setText(b.invoiceNo);
    // The invoice's own date, as its second page shows it.
    ed_ab_datum->setText(b.date);
}

void Tabschl_brief::abschluss_speichern()
{
    platform::SaveDialog& dialog = kontavo->SaveDialog3;
    if (!chooseFile(dialog))
        return;
    // Under the name as chosen, the whole document (body, header, footer) written at once, with
    // the address block it goes to.
    re_edit2->document()->setPageOneTexts(addressPageOneTexts(closingAddressBlock()));
    re_edit2->saveFile(dialog.FileName);
}

void Tabschl_brief::abschluss_laden()
{
    platform::OpenDialog& dialog = kontavo->OpenDialog2;
    if (!chooseFile(dialog))
        return;
    re_edit2->loadFile(dialog.FileName);
    // A closing invoice keeps the address it went to; one saved before that keeps the fields.
    AddressBlock block = closingAddressBlock();
    if (addressFromPageOneTexts(re_edit2->document()->pageOneTexts(), block))
        setClosingAddress(block);
    re_edit2->viewport()->update();
}

void Tabschl_brief::AdvToolButton17Click()
{
    // The marks stay with the entries the user ticked (see rechnungslisteBereinigen).
    const QStringList shown = lbx_br_rechng->items();
    const QList<bool> marks = lbx_br_rechng->marks();
    const QStringList rest =
        letter::rechnungslisteBereinigen(platform::programFile(QStringLiteral("lbx.rsh")), shown, marks);
    lbx_br_rechng->clear();
    lbx_br_rechng->addItems(rest);
}
