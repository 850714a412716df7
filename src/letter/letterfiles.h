#pragma once
// The files of the letter window as plain functions: the names of a letter's two files, the
// sixteen-line letter data file, the letter text file, and the invoice list "lbx.rsh" with the
// pruning of the entries marked as paid.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class RichTextDocument;
}

namespace letter {

// --- letter files ---

// The lines of the letter data file, in this order.
enum BriefDatenZeile {
    DatBetreff,     // cb_br_betreff
    DatAnrede,      // cb_br_anrede
    DatAnsprech,    // ed_br_anspr
    DatZusatz,      // ed_br_zusatz
    DatVerfasser,   // ed_br_verfasser
    DatGruss,       // cb_br_gruss
    DatAbsender,    // ed_br_absender
    DatDatum,       // ed_br_datum when saved, lbl_br_datumalt when loaded
    DatEmpfang,     // ed_br_empfang
    DatStrasse,     // ed_br_str
    DatOrt,         // ed_br_ort
    DatProjekt,     // ed_br_projekt
    DatKundenNr,    // ed_br_knr
    DatRechNr,      // ed_br_rechnr
    DatRechDatum,   // ed_br_rechdatum
    DatSumme,       // ed_br_summe
    BriefDatenZeilen // 16
};

// A letter saved under the chosen name: the text goes to the name followed by ".rtf" (also when
// the name already ends in ".rtf"), the fields to the name followed by ".dat".
QString briefTextDatei(const QString& chosen);
QString briefDatenDateiZumSpeichern(const QString& chosen);
// A letter opened by the chosen name finds its data file by the name without its last four
// characters followed by ".dat": "a.rtf.rtf" and "a.rtf.txt" lead to "a.rtf.dat". A name typed
// without a three-letter extension is taken whole: "a" leads to "a.dat".
QString briefDatenDateiZumLaden(const QString& chosen);

// The bytes of a letter data file: the sixteen texts, each ended by CR LF, in cp1252.
QByteArray briefDatenBytes(const QStringList& sixteenTexts);
// The sixteen texts of a letter data file's bytes. A file with fewer lines leaves the remaining
// texts empty; lines after the sixteenth are not read. A file holding control characters (a NUL,
// bytes that cp1252 leaves unassigned, ...) is no text file: raises platform::KontavoError with
// a German message naming path.
QStringList briefDatenLesen(const QByteArray& bytes, const QString& path);

// Whether the bytes of an existing ".dat" file are a letter data file (exactly sixteen text lines)
// and so may be replaced by a letter's save without a question. A project's progress-payment
// file (one line) or a list of the program is not.
bool istBriefDatenDatei(const QByteArray& bytes);

// The characters of texts that cp1252 cannot hold (each once, in order of appearance); the files
// store them as "?".
QString nichtSpeicherbareZeichen(const QStringList& texts);

// --- invoice list ---

// The entries of "lbx.rsh" from its bytes. An empty file gives no entries. A file holding control
// characters or NUL bytes, or one far too large for a list of invoices, is damaged: raises
// platform::KontavoError with a German message naming path.
QStringList rechnungslisteLesen(const QByteArray& bytes, const QString& path);
QByteArray rechnungslisteBytes(const QStringList& entries);

// The marks the user set on the shown entries, carried over to the entries read from the file.
// Entries are matched by their text, the last occurrence of a text in the list with the last in
// the file, the one before with the one before, and so on: when the file holds the same entries as
// the list, every mark stays on its entry; when the list holds only the invoices saved in this run
// (their lines are the newest of the file), the marks land on those lines. A mark whose entry the
// file does not hold is dropped; a mark never falls on an entry the user did not tick.
QList<bool> markierungenUebertragen(const QStringList& shown, const QList<bool>& shownMarks,
                                    const QStringList& fromFile);

// The entries that remain when the marked ones are removed.
QStringList unmarkierteEintraege(const QStringList& entries, const QList<bool>& marks);

// --- operations on the files ---

// Saves a letter under the chosen name: the whole document as RTF (platform::documentFileBytes,
// so a document the program could not open again is refused) to briefTextDatei(chosen), the
// sixteen texts to briefDatenDateiZumSpeichern(chosen), both together (a failure leaves neither
// file changed and raises). Asks first, through platform::MessageBox, when the texts hold
// characters that the data file's cp1252 cannot store, when the text file's name holds a
// rich-text document that is no letter of this program (a closing invoice: no letter data file
// beside it), and when an existing ".dat" of that name is no letter data file (the
// progress-payment file of a project has the same extension); a No saves nothing and gives false.
bool briefSpeichern(const QString& chosen, const platform::RichTextDocument& dokument,
                    const QStringList& sixteenTexts);

// A letter read back: the document, the sixteen texts of its data file, and a message for the
// user when the data file is missing or damaged (then the texts are empty and the fields should
// stay as they are).
struct GeladenerBrief {
    // As read: an RTF file whole (header, footer, body, the address block kept with it); a letter
    // saved as plain text (cp1252, one paragraph per line) as the body's lines.
    std::shared_ptr<platform::RichTextDocument> dokument;
    bool formatiert = false;    // RTF: the document replaces the editor's; else only its lines count
    QStringList zeilen;         // the body's paragraphs as plain lines
    QStringList daten;          // sixteen texts, or empty when datenFehler is set
    QString datenFehler;
};
// Reads the chosen file and its data file. A file that cannot be opened raises FileOpenError, a
// damaged rich-text document RtfError; nothing is changed then.
GeladenerBrief briefLaden(const QString& chosen);

// "Liste:": reads the invoice list at path, carries the marks of the shown entries over, removes
// the marked entries and writes the rest back (replacing the file safely). Returns the entries
// now stored; without a marked entry the file is not touched. A missing or damaged list raises platform::KontavoError with a German message, and
// the file stays as it is.
QStringList rechnungslisteBereinigen(const QString& path, const QStringList& shown, const QList<bool>& shownMarks);

} // namespace letter
