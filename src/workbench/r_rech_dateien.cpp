// The invoice file set: "&Öffnen", "Datei überschreiben", "&Neu", and the writing that "Speichern"
// (save windows sp_fenster and fsave_open) does through dateien_schreiben.
//
// Everything saved is read from the controls of the main window and everything opened is written
// back into them; there is no other copy of an invoice.
#include "workbench/r_rech.h"

#include "letter/abschlus.h"
#include "platform/checkcombobox.h"
#include "platform/application.h"
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/filenames.h"
#include "platform/floatedit.h"
#include "platform/folderlist.h"
#include "platform/linetext.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "shared/amounts.h"
#include "workbench/azstand.h"
#include "workbench/gridtext.h"
#include "workbench/lvfiles.h"
#include "workbench/sp_meld.h"
#include "workbench/totals.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTime>

#include <future>

using platform::FileOpenError;
using platform::GridFileError;
using platform::InOutError;
using platform::KontavoError;

namespace {

const QChar kNbsp = shared::kNoBreakSpace;
const QString kZero = QStringLiteral("0");

const QString kDiscardQuestion = QStringLiteral(
    "Die Rechnung enthält Änderungen, die nicht gespeichert sind.\r"
    "Wollen Sie sie wirklich verwerfen und eine neue Rechnung beginnen ?");
const QString kNotSaved = QStringLiteral("Die Rechnung wurde nicht gespeichert.");
const QString kNotOpened = QStringLiteral("Die Rechnung wurde nicht geöffnet.");
const QString kNothingLoaded = QStringLiteral(
    "Es ist keine Rechnungsdatei geladen, die überschrieben werden kann.\r"
    "Bitte speichern Sie die Rechnung mit \"Speichern\" oder öffnen Sie zuerst eine Rechnung.");

const QStringList kAufmassHeaders = {
    QStringLiteral("Pos"),     QStringLiteral("Bauteil"), QStringLiteral("Ort"),   QStringLiteral("Länge"),
    QStringLiteral("Breite"),  QStringLiteral("Höhe"),    QStringLiteral("Einheit"), QStringLiteral("Fak 1"),
    QStringLiteral("Fak 2"),   QString(),                 QStringLiteral("Gesamt"), QStringLiteral("Einheit")};
// With the same no-break spaces as the headers the page starts with, so that the header texts keep
// their places when the window is emptied.
const QStringList kLineItemHeaders = {QString(2, kNbsp) + QStringLiteral("Position"),
                                      kNbsp + QStringLiteral("Leistungsbbeschreibung"),
                                      QStringLiteral("Anzahl") + kNbsp,
                                      kNbsp + QStringLiteral("Einheit") + kNbsp,
                                      QStringLiteral("Einzelpreis") + kNbsp,
                                      QStringLiteral("Gesamtpreis") + kNbsp};
const QStringList kAzHeaders = {QStringLiteral("AZ"), QStringLiteral("Summe")};

constexpr int kInvoiceDataLines = 16;

// A message that adds a second line to the message of the error being handled.
KontavoError withNote(const KontavoError& error, const QString& note)
{
    return KontavoError(error.message() + QLatin1Char('\r') + note);
}

// Empties every cell of the grid (header and footer rows too; counts stay) and heads row 0.
void emptyAndHead(platform::StringGrid* grid, const QStringList& headers)
{
    grid->beginUpdate();
    grid->clear();
    for (int col = 0; col < headers.size(); ++col)
        grid->setCell(col, 0, headers.at(col));
    grid->endUpdate();
}

// The ".spd" file: the sixteen lines of invoice data, then the customer block.
//
//   1 ed_projekt         5 ed_leistungzeit2   9 ed_brutto        13 sk_pro
//   2 ed_rechnr          6 ed_netto          10 ed_endsumme      14 mw_pro
//   3 ed_rechdatum       7 ed_skonto         11 ed_az            15 ed_azsumme2
//   4 ed_leistungzeit1   8 ed_mwst           12 ed_azsumme       16 ed_endsumme2
//
//  17 "Kundendaten", the mark that the customer block follows
//  18 ed_knr_rech  19 ed_firma1_rech  20 ed_firma2_rech  21 ed_adress_rech  22 ed_adress2_rech
//  23 cb_land_rech 24 ed_plz_rech     25 ed_ort_rech
//  26 the print switches as "1" (checked) and "0", in this order: chk_knr, chk_firma, chk_firma2,
//     chk_adr1, chk_adr2, chk_land, chk_plz, chk_ort, chk_zeitraum ("011100111")
//  27 rechnung_lbl, the invoice heading (read back unless empty or the proposed "<n>.AZ")
//
// Files written before the customer block was stored end after line 16; opening them leaves the
// customer block and the heading as they are. Readers that know only the sixteen lines ignore the
// rest.
const QString kCustomerMark = QStringLiteral("Kundendaten");

QList<QLineEdit*> customerFields(const Tkontavo& w)
{
    return {w.ed_knr_rech, w.ed_firma1_rech, w.ed_firma2_rech, w.ed_adress_rech, w.ed_adress2_rech};
}

QList<platform::CheckBox*> printSwitches(const Tkontavo& w)
{
    return {w.chk_knr, w.chk_firma, w.chk_firma2, w.chk_adr1, w.chk_adr2,
            w.chk_land, w.chk_plz, w.chk_ort, w.chk_zeitraum};
}

QStringList customerLines(const Tkontavo& w)
{
    QStringList lines{kCustomerMark};
    for (const QLineEdit* field : customerFields(w))
        lines << field->text();
    lines << w.cb_land_rech->text() << w.ed_plz_rech->text() << w.ed_ort_rech->text();
    QString switches;
    for (const platform::CheckBox* box : printSwitches(w))
        switches += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    lines << switches << w.ueberschriftZumSpeichern();
    return lines;
}

// Whether the customer block after the mark holds its lines in their places: a file saved while a
// field held a line break has more lines, and its print switches moved into another line. Such a
// block is not read, so that no field lands in the next one and the town is not lost.
bool customerBlockInPlace(const QStringList& data)
{
    constexpr int kBlockLines = 11; // the mark, eight fields, the switches, the heading
    static const QRegularExpression switches(QStringLiteral("^[01]{0,9}$"));
    const int switchesLine = kInvoiceDataLines + 9;
    return data.size() <= kInvoiceDataLines + kBlockLines &&
           (data.size() <= switchesLine || switches.match(data.at(switchesLine)).hasMatch());
}

// Reads the customer block from the lines after the sixteen of an ".spd" file, when it is there,
// and gives the heading stored with it (empty for files without one, or whose block is not read).
QString readCustomerLines(Tkontavo& w, const QStringList& data, const QString& path)
{
    if (data.size() <= kInvoiceDataLines || data.at(kInvoiceDataLines) != kCustomerMark)
        return QString();
    if (!customerBlockInPlace(data)) {
        platform::MessageBox::show(
            QStringLiteral("Die Kundendaten in \"%1\" wurden nicht gelesen: Ein Feld wurde mit einem Zeilenumbruch "
                           "gespeichert, so dass die Felder verschoben sind.\rDie Kundendaten im Fenster bleiben "
                           "unverändert; bitte prüfen Sie sie und speichern Sie die Rechnung erneut.")
                .arg(path));
        return QString();
    }
    auto line = [&](int index) { return index < data.size() ? data.at(index) : QString(); };
    int index = kInvoiceDataLines + 1;
    for (QLineEdit* field : customerFields(w)) {
        field->setText(line(index++));
        field->setCursorPosition(0); // shown from its start
    }
    w.cb_land_rech->setText(line(index++));
    w.ed_plz_rech->setText(line(index++));
    w.ed_ort_rech->setText(line(index++));
    const QString switches = line(index++);
    const QList<platform::CheckBox*> boxes = printSwitches(w);
    for (int i = 0; i < boxes.size() && i < switches.size(); ++i)
        boxes[i]->setChecked(switches.at(i) == QLatin1Char('1'));
    // A heading the user wrote comes back; an empty one or the program's own "<n>.AZ" leaves the
    // heading that the status message has just proposed for the next progress payment.
    const QString heading = line(index++);
    static const QRegularExpression proposed(QStringLiteral("^\\d+\\.AZ$"));
    if (!heading.isEmpty() && !proposed.match(heading).hasMatch())
        w.rechnung_lbl->setText(heading);
    return heading;
}

QStringList invoiceDataLines(const Tkontavo& w)
{
    return QStringList{w.ed_projekt->text(),       w.ed_rechnr->text(),   w.ed_rechdatum->text(),
                       w.ed_leistungzeit1->text(), w.ed_leistungzeit2->text(), w.ed_netto->text(),
                       w.ed_skonto->text(),        w.ed_mwst->text(),     w.ed_brutto->text(),
                       w.ed_endsumme->text(),      w.ed_az->text(),       w.ed_azsumme->text(),
                       w.sk_pro->text(),           w.mw_pro->text(),      w.ed_azsumme2->text(),
                       w.ed_endsumme2->text()}
        + customerLines(w);
}

// The fields whose texts the ".spd" file holds, one per line, as the window labels them: none may
// hold a line break, which would move every line after it one place down (or a character the file
// cannot store).
QList<platform::FieldText> invoiceFields(const Tkontavo& w)
{
    const auto field = [](const char* caption, const QString& text) {
        return platform::FieldText{QString::fromUtf8(caption), text};
    };
    return {field("Projekt", w.ed_projekt->text()),
            field("Rechnungs-Nr.", w.ed_rechnr->text()),
            field("Rechnungsdatum", w.ed_rechdatum->text()),
            field("Leistungszeitraum", w.ed_leistungzeit1->text()),
            field("bis", w.ed_leistungzeit2->text()),
            field("Netto-Summe", w.ed_netto->text()),
            field("Skonto", w.ed_skonto->text()),
            field("Mwst", w.ed_mwst->text()),
            field("Brutto-Summe", w.ed_brutto->text()),
            field("Gesamt-Summe ,einschl. AZ", w.ed_endsumme->text()),
            field("AZ-Nr.", w.ed_az->text()),
            field("AZ - Übersicht", w.ed_azsumme->text()),
            field("Skonto %", w.sk_pro->text()),
            field("Mwst %", w.mw_pro->text()),
            field("AZ - Übersicht", w.ed_azsumme2->text()),
            field("Gesamt-Summe ,einschl. AZ", w.ed_endsumme2->text()),
            field("Kunden-Nr.", w.ed_knr_rech->text()),
            field("Firma / Name", w.ed_firma1_rech->text()),
            field("Ansprechpartner / Vorname", w.ed_firma2_rech->text()),
            field("Adresse / Strasse", w.ed_adress_rech->text()),
            field("Adresse 2 / Ansprechpartner", w.ed_adress2_rech->text()),
            field("Land", w.cb_land_rech->text()),
            field("Plz", w.ed_plz_rech->text()),
            field("Ort", w.ed_ort_rech->text()),
            field("Rechnungsüberschrift", w.ueberschriftZumSpeichern())};
}

// A grid as the unsaved-changes check compares it: the count of its text changes rather than a
// copy of its texts, so that a save or an open of a long invoice costs no second pass over them.
// A change undone by hand still counts as a change.
QString gridState(const platform::StringGrid& grid)
{
    return QString::number(grid.model().textRevision());
}

QStringList listTexts(const platform::ColumnListBox& list)
{
    QStringList texts{QString::number(list.count())};
    for (int i = 0; i < list.count(); ++i)
        texts << list.texts(i).join(QChar(0x1f));
    return texts;
}

// The invoice files are Windows (cp1252) text: a character outside it would be written as "?".
// Rather than lose it without a word, the save refuses and names it.
void refuseUnencodable(const QString& character)
{
    throw KontavoError(QStringLiteral("Das Zeichen \"%1\" kann in den Rechnungsdateien nicht gespeichert werden.\r"
                                      "Bitte ersetzen Sie es.")
                           .arg(character));
}

void requireCp1252(const QString& text)
{
    const QString character = platform::firstNonCp1252Character(text);
    if (!character.isEmpty())
        refuseUnencodable(character);
}

// A grid's file and its first character outside cp1252, if any.
struct GridFile {
    QByteArray bytes;
    QString unencodable;
};

GridFile makeGridFile(const platform::StringGrid& grid)
{
    GridFile file;
    file.bytes = workbench::gridTextBytes(grid, &file.unencodable);
    return file;
}

// The grid's file, or the refusal of its first character outside cp1252.
QByteArray gridFileBytes(GridFile file)
{
    if (!file.unencodable.isEmpty())
        refuseUnencodable(file.unencodable);
    return std::move(file.bytes);
}

void requireCp1252(const platform::ColumnListBox& list)
{
    for (int i = 0; i < list.count(); ++i)
        for (const QString& text : list.texts(i))
            requireCp1252(text);
}

// Puts the set in place, all files or none (see platform/safefile.h). A grid file that cannot be
// created says so in the grid file's own words.
void commitFileSet(platform::SafeFileSet& files, const QStringList& gridFiles)
{
    try {
        files.commit();
    } catch (const FileOpenError& e) {
        if (gridFiles.contains(e.fileName()))
            throw GridFileError(GridFileError::CannotCreate, e.fileName(), e.reason());
        throw;
    }
}

// The lock as the project's progress-payment file holds it. Before any invoice of the project has
// been opened or "Neu" has run, the lock is still empty; an empty line would make the next open of
// the project stop at its status message, so no progress payment yet is stored as "0".
QString lockText(const QString& lock) { return lock.isEmpty() ? kZero : lock; }

// Writes the set to base, with the project's progress-payment file holding lock when projectFile
// is not empty: ".srd", ".sdd", ".spd", [project file], ".sad", ".szd", ".shd", ".sld".
void writeFileSet(const Tkontavo& w, const QString& base, const QString& projectFile, const QString& lock)
{
    const QString unstorable = platform::unstorableField(invoiceFields(w));
    if (!unstorable.isEmpty())
        throw KontavoError(unstorable);
    const QStringList dataLines = invoiceDataLines(w);
    // The grids first, as they are checked while their files are made; the measurement sheet's
    // file is made on a thread of its own meanwhile (both grids are only read).
    std::future<GridFile> measurementsFile =
        std::async(std::launch::async, [&w] { return makeGridFile(*w.aufmass_grid); });
    GridFile lineItemsFile = makeGridFile(*w.asg1_grid);
    const QByteArray lineItems = gridFileBytes(std::move(lineItemsFile));
    const QByteArray measurements = gridFileBytes(measurementsFile.get());
    const QByteArray payments = gridFileBytes(makeGridFile(*w.az_grid));
    const QByteArray payments2 = gridFileBytes(makeGridFile(*w.az_grid2));
    for (const QString& line : dataLines)
        requireCp1252(line);
    requireCp1252(lock);
    requireCp1252(*w.clb_Lvhaupt);
    requireCp1252(*w.clb_lvpos);

    const QStringList gridFiles = {base + QStringLiteral(".srd"), base + QStringLiteral(".sdd"),
                                   base + QStringLiteral(".sad"), base + QStringLiteral(".szd")};
    platform::SafeFileSet files;
    files.add(gridFiles.at(0), lineItems);
    files.add(gridFiles.at(1), measurements);
    files.add(base + QStringLiteral(".spd"), platform::textFileBytes(dataLines));
    if (!projectFile.isEmpty())
        files.add(projectFile, platform::textFileBytes({lockText(lock)}));
    files.add(gridFiles.at(2), payments);
    files.add(gridFiles.at(3), payments2);
    files.add(base + QStringLiteral(".shd"), workbench::columnListBytes(*w.clb_Lvhaupt));
    files.add(base + QStringLiteral(".sld"), workbench::columnListBytes(*w.clb_lvpos));
    commitFileSet(files, gridFiles);
}

bool isWholeNumber(const QString& text)
{
    try {
        shared::parseWholeNumber(text);
        return true;
    } catch (const KontavoError&) {
        return false;
    }
}

// The invoice-data lines as an open needs them, or a message saying how the file is damaged:
// the project name must name a file of the invoice's folder and the progress-payment number must
// be a whole number. Lines missing after it read as empty texts.
void requireInvoiceData(const QStringList& data, const QString& path)
{
    if (data.isEmpty())
        throw platform::DamagedFileError(path, QStringLiteral("Sie ist leer."));
    const QString problem = platform::fileNameProblem(data.at(0), QStringLiteral(".dat"), true);
    if (!problem.isEmpty())
        throw platform::DamagedFileError(path, QStringLiteral("Der Projektname in Zeile 1 ") + problem);
    if (data.size() < 11)
        throw platform::DamagedFileError(
            path, QStringLiteral("Sie hat nur %1 Zeilen; die Nummer der Abschlagszahlung in Zeile 11 fehlt.")
                      .arg(data.size()));
    if (!isWholeNumber(data.at(10)))
        throw platform::DamagedFileError(
            path, QStringLiteral("In Zeile 11 steht keine ganze Zahl als Nummer der Abschlagszahlung."));
}

// The folder without a trailing "/": the root becomes empty, so that joining with "/" never
// doubles the separator.
QString folderStem(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// A name that becomes part of a file name of the set must not lead into another folder, hold a
// line break, make the files hidden or be too long for a file name with its extension.
void requireFileNamePart(const QString& text, const QString& extension, const QString& what)
{
    const QString problem = platform::fileNameProblem(text, extension);
    if (!problem.isEmpty())
        throw KontavoError(QStringLiteral("%1 \"%2\" %3").arg(what, platform::shownName(text), problem));
}

} // namespace

// --- writing ---

void Tkontavo::dateien_schreiben(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        throw KontavoError(QStringLiteral("Bitte wählen Sie einen Ordner."));
    if (name.isEmpty())
        throw KontavoError(QStringLiteral("Bitte geben Sie einen Dateinamen ein."));
    requireFileNamePart(name, QStringLiteral(".srd"), QStringLiteral("Der Dateiname"));
    if (!ed_projekt->text().isEmpty()) // no project yet: the project file is ".dat", as it always was
        requireFileNamePart(ed_projekt->text(), QStringLiteral(".dat"), QStringLiteral("Der Projektname"));
    requireCp1252(name);

    const QString stem = folderStem(folder);
    const QString base = stem + QLatin1Char('/') + name;
    const QString projectFile = stem + QLatin1Char('/') + ed_projekt->text() + QStringLiteral(".dat");
    // The project's counter never goes below what the folder holds: the number its file holds
    // already and the highest progress payment saved beside it, whatever the window remembers
    // (after "Neu" it remembers none).
    QString stored;
    try {
        stored = platform::readFirstLine(projectFile);
    } catch (const KontavoError&) {
        // missing or unreadable: the saved sets alone count
    }
    const QString lock =
        workbench::projectLock(lbl_sperre->text(), stored, workbench::highestSavedAz(stem, ed_projekt->text()));
    // The totals of the line items as they are now, not as last shown.
    rechnungssummen();
    writeFileSet(*this, base, projectFile, lock);
    lbl_sperre->setText(lockText(lock));
}

void Tkontavo::rechnungsfelder_pruefen() const
{
    platform::requireStorableFields(invoiceFields(*this), kNotSaved);
}

void Tkontavo::rechnungsliste_eintragen(const QString& name)
{
    const QString line = ed_rechdatum->text() + kNbsp + QLatin1Char('-') + kNbsp + name;
    const QString path = platform::programFile(QStringLiteral("lbx.rsh"));
    // The lines stored before stay; the list is rewritten whole, so a failed write leaves it as it was.
    QStringList lines;
    if (QFileInfo::exists(path))
        lines = platform::readTextLines(path);
    lines << line;
    platform::writeTextLines(path, lines);
    if (abschl_brief)
        abschl_brief->lbx_br_rechng->addItem(line);
}

void Tkontavo::rechnung_speichern(const QString& folder, const QString& name)
{
    try {
        dateien_schreiben(folder, name);
    } catch (const KontavoError& e) {
        throw withNote(e, kNotSaved);
    }
    try {
        rechnungsliste_eintragen(name);
    } catch (const KontavoError& e) {
        throw withNote(e, QStringLiteral("Die Rechnung wurde gespeichert, aber nicht in die Rechnungsliste "
                                         "\"lbx.rsh\" eingetragen."));
    }
}

void Tkontavo::gespeichertAnzeigen(const QString& base)
{
    StatusBar1->setPanelText(0, QStringLiteral("Gespeichert um %1 Uhr:").arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))) +
                                    QString(2, kNbsp) + base + QStringLiteral(".srd"));
}

void Tkontavo::rechnung_leeren()
{
    emptyAndHead(aufmass_grid, kAufmassHeaders);
    emptyAndHead(asg1_grid, kLineItemHeaders);
    emptyAndHead(az_grid, kAzHeaders);
    emptyAndHead(az_grid2, kAzHeaders);
    clb_Lvhaupt->clear();
    clb_lvpos->clear();
    lbl_pfad->clear();
    lbl_dname->clear();
    ed_az->setText(kZero);
    ed_aznr->setText(kZero);
    for (platform::FloatEdit* amount : {ed_azgesamt, ed_netto, ed_skonto, ed_mwst, ed_brutto, ed_endsumme, ed_zwsumme})
        amount->setText(shared::kEmptyAmount);
    ed_azsumme->setText(shared::kEmptyAmount);
    m_geoeffneteUeberschrift.reset();
    // No file is loaded any more.
    StatusBar1->setPanelText(0, QString());
}

QStringList Tkontavo::rechnungsstand() const
{
    // What "&Neu" empties (project, number, dates, rates and customer block stay; the amounts
    // follow from the line items).
    QStringList state{ed_az->text(), rechnung_lbl->text()};
    state << gridState(*asg1_grid) << gridState(*aufmass_grid) << gridState(*az_grid) << gridState(*az_grid2)
          << listTexts(*clb_Lvhaupt) << listTexts(*clb_lvpos);
    return state;
}

QString Tkontavo::ueberschriftZumSpeichern() const
{
    return workbench::headingToStore(rechnung_lbl->text(), ed_az->text(),
                                     m_geoeffneteUeberschrift ? &*m_geoeffneteUeberschrift : nullptr);
}

void Tkontavo::alsGespeichertMerken() { m_gespeichert = rechnungsstand(); }

bool Tkontavo::ungespeicherteAenderungen() const { return rechnungsstand() != m_gespeichert; }

// --- commands ---

void Tkontavo::Speichern1Click() { sp_fenster->showModal(); }

void Tkontavo::Dateiberschreiben1Click()
{
    const QString base = lbl_dname->text();
    if (base.isEmpty()) {
        // Without a loaded invoice the names would be the bare extensions in the current folder.
        platform::MessageBox::show(kNothingLoaded);
        return;
    }
    try {
        rechnungssummen();
        writeFileSet(*this, base, QString(), QString());
    } catch (const KontavoError& e) {
        throw withNote(e, QStringLiteral("Die Dateien wurden nicht überschrieben."));
    }
    // What was written is the invoice's own heading from now on.
    if (m_geoeffneteUeberschrift)
        m_geoeffneteUeberschrift = workbench::OpenedHeading{ed_az->text(), ueberschriftZumSpeichern(), rechnung_lbl->text()};
    alsGespeichertMerken();
    gespeichertAnzeigen(base);
}

void Tkontavo::Neu1Click()
{
    if (ungespeicherteAenderungen() && !platform::MessageBox::confirm(kDiscardQuestion))
        return;
    rechnung_leeren();
    for (platform::FloatEdit* amount : {ed_azsumme2, ed_endsumme2, ed_azgesamt2})
        amount->setText(shared::kEmptyAmount);
    lbl_sperre->setText(kZero);
    rechnung_lbl->clear();
    lbl_azmeldung->clear();
    // A new invoice computes with the company data's rates as they are now.
    raten_vorbelegen();
    alsGespeichertMerken();
}

void Tkontavo::oeffnen1Click()
{
    // A cancelled dialog, or a name that is refused before the window changes, leaves the invoice
    // in the window loaded from its file ("Datei überschreiben" still writes it there).
    OpenDialog1.InitialDir = lbl_pfad->text(); // the loaded invoice's folder, or the one last used
    if (!OpenDialog1.execute() || OpenDialog1.FileName.isEmpty())
        return;
    const QString fileName = OpenDialog1.FileName;

    // A name that is no readable invoice file stops before the window changes.
    const QFileInfo info(fileName);
    if (!fileName.endsWith(QStringLiteral(".srd"), Qt::CaseInsensitive))
        throw KontavoError(QStringLiteral("\"%1\" ist keine Rechnungsdatei (*.srd).\r").arg(fileName) + kNotOpened);
    // A save of this folder that a crash interrupted is put back to its old files first.
    platform::recoverFolder(info.absolutePath());
    try {
        QFile probe; // a regular file that can be read, or the reason why not
        platform::openRegularFile(probe, fileName);
    } catch (const FileOpenError& e) {
        throw withNote(GridFileError(GridFileError::CannotOpen, fileName, e.reason()), kNotOpened);
    }

    const QString base = fileName.left(fileName.size() - 4);
    const QString folder = info.absolutePath();
    const QString folderWithSlash = folderStem(folder) + QLatin1Char('/');

    // Every file of the set is read and checked before the window changes: an open that is refused
    // leaves the window, and the invoice loaded in it, as they were.
    QStringList data;
    QString lock;
    workbench::LvItems lists;
    try {
        const QString dataFile = base + QStringLiteral(".spd");
        data = platform::readTextLines(dataFile);
        requireInvoiceData(data, dataFile);
        while (data.size() < kInvoiceDataLines)
            data << QString();

        const QString projectFile = folderWithSlash + data.at(0) + QStringLiteral(".dat");
        lock = lockText(platform::readFirstLine(projectFile));
        if (!isWholeNumber(lock))
            throw platform::DamagedFileError(projectFile, QStringLiteral("In Zeile 1 steht keine ganze Zahl als "
                                                                         "höchste Abschlagszahlung des Projekts."));
        // Progress payments saved beside it count, whatever the counter file says.
        lock = workbench::projectLock(lock, QString(), workbench::highestSavedAz(folder, data.at(0)));
        lists = workbench::readLvItems(base);

        // The window's grids keep their columns and at least a header and one more row. A grid file
        // that cannot be read refuses the open before any grid changes; then they are emptied and
        // read one after the other, their files taken apart side by side.
        workbench::ReadGridTexts({{asg1_grid, fileName, {int(kLineItemHeaders.size()), 2}, true},
                                  {aufmass_grid, base + QStringLiteral(".sdd"), {int(kAufmassHeaders.size()), 2}, true},
                                  {az_grid, base + QStringLiteral(".sad"), {int(kAzHeaders.size()), 2}, true},
                                  {az_grid2, base + QStringLiteral(".szd"), {int(kAzHeaders.size()), 2}, true}});
    } catch (const KontavoError& e) {
        throw withNote(e, kNotOpened);
    }

    lbl_pfad->setText(folderWithSlash);
    ed_projekt->setText(data.at(0));
    ed_rechnr->setText(data.at(1));
    ed_rechdatum->setText(data.at(2));
    ed_leistungzeit1->setText(data.at(3));
    ed_leistungzeit2->setText(data.at(4));
    ed_netto->setText(data.at(5));
    ed_skonto->setText(data.at(6));
    ed_mwst->setText(data.at(7));
    ed_brutto->setText(data.at(8));
    ed_endsumme->setText(data.at(9));
    ed_az->setText(data.at(10));
    ed_azsumme->setText(data.at(11));
    sk_pro->setText(data.at(12));
    mw_pro->setText(data.at(13));
    ed_azsumme2->setText(data.at(14));
    ed_endsumme2->setText(data.at(15));
    // The intermediate sum is not in the files: it belongs to this invoice, not to the one shown
    // before, wherever it goes (the Excel export reads it as it stands).
    ed_zwsumme->setText(workbench::intermediateSum(ed_netto->text(), ed_skonto->text()));
    lbl_sperre->setText(lock);

    // The invoice just opened becomes the progress payment to carry forward.
    ed_aznr->setText(ed_az->text());
    ed_azgesamt->setText(ed_endsumme->text());
    ed_azgesamt2->setText(ed_endsumme2->text());

    StatusBar1->setPanelText(2, folder);
    azmeldung();
    // The stored heading wins over the one the status message proposes; it stays the invoice's own
    // while the window shows the proposal.
    const QString ownHeading = readCustomerLines(*this, data, base + QStringLiteral(".spd"));
    m_geoeffneteUeberschrift = workbench::OpenedHeading{ed_az->text(), ownHeading, rechnung_lbl->text()};

    // A sheet with measurement rows gets its colours and fonts back, also when its first rows
    // were emptied before it was saved.
    bool measured = false;
    for (int row = 1; row < aufmass_grid->rowCount() && !measured; ++row)
        measured = aufmass_grid->model().rowHasTexts(row);
    if (measured)
        aufmass_format();

    // Every field read shows its text from the start, not its end.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (!field->hasFocus())
            field->setCursorPosition(0);

    lbl_dname->setText(base);
    StatusBar1->setPanelText(0, QStringLiteral("Diese Datei") + QString(2, kNbsp) + base + QStringLiteral(".srd") +
                                    QString(2, kNbsp) + QStringLiteral("ist geladen"));

    workbench::fillColumnList(*clb_Lvhaupt, lists.mainPositions);
    workbench::fillColumnList(*clb_lvpos, lists.positions);
    alsGespeichertMerken();
}
