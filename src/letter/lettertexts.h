#pragma once
// The texts that the letter window writes into its editors, as plain values: the closing invoice
// ("In Rechnung übernehmen"), the letter ("Alles zum Brief") and a quick text started afresh.
// Each is a list of paragraphs and tables in the order they follow each other in the body; the
// window hands the list to its editor (letterbody.h), header and footer stay as they are.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <variant>

namespace letter {

struct TextAbsatz {
    QString text;
    int punkt = 0;              // size in points; 0 keeps the editor's default
    bool fett = false;
    bool neueSeite = false;     // the paragraph begins a new page
};

struct TabellenZelle {
    QString text;
    bool fett = false;
    bool rechts = false;        // right-aligned, else left
};

// A borderless table; every cell is 10 pt.
struct TextTabelle {
    QString name;
    QList<double> breitenCm;               // one width per column
    QList<QList<TabellenZelle>> zeilen;    // every row has one cell per column
    bool neueSeite = false;                // the table begins a new page
};

inline constexpr int kTabellenPunkt = 10;

using TextElement = std::variant<TextAbsatz, TextTabelle>;
using TextAufbau = QList<TextElement>;

// --- closing invoice ---

struct SchlussrechnungWerte {
    QString ueberschrift;   // ed_ab_ueberschrift
    QString anrede;         // cb_ab_anrede
    QString gruss;          // cb_ab_gruss
    QString verfasser;      // cb_ab_verfasser
    QString netto, mwst, skonto, brutto, az, endsumme; // the closing panel's figures as shown
    // The retention while it is subtracted: its rate ("5", "2,5") and amount; empty otherwise.
    QString gewaehrRate, gewaehr;
    QString rechnr;         // ed_ab_rechnr
    QString datum;          // ed_ab_datum
    QString waehrung;       // benutzer.ben_cb_waehrung
    // The progress payments of the main window's az_grid, rows 1 to n: number and amount text.
    QList<QPair<QString, QString>> abschlaege;
    QString azSumme;        // kontavo.ed_azsumme
};

// The body of the closing invoice: 17 empty paragraphs that leave room for the address block,
// the title, the salutation, a place for the user's text, the figures ("NAME"; a retention that is
// subtracted stands in its sixth row, so that the figures add up to the final sum), the final sum
// ("NAME1"), greeting and author, then, where that text ends, the heading block of page 2 ("NAME2"), the heading of
// the progress payments, their list ("NAME3", an empty first and last row) and their sum ("NAME4").
TextAufbau schlussrechnungAufbau(const SchlussrechnungWerte& werte);

// A progress payment in the list: "-", the number right-justified in 3 characters (a longer
// number stays whole), ".AZ"; the amount right-justified in 10 characters.
QString abschlagNummer(const QString& nummer);
QString abschlagBetrag(const QString& betrag);

// --- letter ---

struct BriefWerte {
    QString betreff;    // cb_br_betreff
    QString zusatz;     // ed_br_zusatz
    QString anrede;     // cb_br_anrede
    QString ansprech;   // ed_br_anspr
    QString text;       // cb_br_text: the quick text, empty when none is chosen
    QString gruss;      // cb_br_gruss
    QString verfasser;  // ed_br_verfasser
};

// "1.Mahnung", NBSP, "-", NBSP, addition; the subject alone when the addition is empty.
QString betreffZeile(const QString& betreff, const QString& zusatz);
// Salutation, ",", NBSP, contact person; the salutation alone (no comma) without a contact person.
QString anredeZeile(const QString& anrede, const QString& ansprech);

// The body of "Alles zum Brief": 19 empty paragraphs, the subject line (12 pt, bold), two empty
// paragraphs, the salutation (11 pt), two empty, the quick text, six empty, the greeting, three
// empty, the author.
TextAufbau briefAufbau(const BriefWerte& werte);
// The body after a quick text is chosen: 20 empty paragraphs and the text as the 21st.
TextAufbau schnelltextAufbau(const QString& text);

} // namespace letter
