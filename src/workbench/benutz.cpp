/*
 * Builds the borderless company-data window and moves its contents to and from "benutzer.ini". Two
 * tables, textKeys and checkKeys, pair each edit or combo box and each check box with its section
 * and key. readCompanyData and writeCompanyData walk both tables in the same order, so a new field
 * needs only a new table row. FormShow rereads the file on each non-spontaneous show, the save
 * button writes through one batch, and the three bank check boxes keep one another in step.
 */
#include "workbench/benutz.h"
#include "shared/colors.h"

#include "shared/helptopics.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/fields.h"
#include "platform/inifile.h"
#include "platform/linetext.h"
#include "workbench/r_rech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <iterator>
#include <vector>

// Starts null; nothing in this file assigns it, and the save handler only reaches other windows
// through kontavo.
Tbenutzer* benutzer = nullptr;

namespace {

// Resolved through platform::programFile on every show and every save.
const QString kFileName = QStringLiteral("benutzer.ini");
const QString kBenutzerdaten = QStringLiteral("Benutzerdaten");
const QString kBankdaten = QStringLiteral("Bankdaten");
const QString kStandard = QStringLiteral("Standard");
const QString kCheckboxen = QStringLiteral("Checkboxen");

// Each edit gets its group's colour while it has focus; the combo boxes get kComboColor only while
// entered and white otherwise.
const QColor& kFieldColor = shared::kColorEntryFocus; // address, contact and tax fields
const QColor& kBankColor = shared::kColorBankFocus; // the four bank fields
const QColor& kRateColor = shared::kColorRateFocus; // the two rate fields
const QColor& kComboColor = shared::kColorComboEntered; // the four combo boxes while entered

// A text control of the tables: a text edit or the text of a combo box.
struct TextKey {
    // Refers to one of the section constants above, which isStandardText compares by text.
    const QString& section;
    const char* key;
    // Only used to name the field when requireStorableFields refuses a value.
    const char* caption; // as the window labels the field
    // Each table entry sets exactly one of edit and combo; textOf and setTextOf rely on that.
    QLineEdit* edit;
    QComboBox* combo;
};

struct CheckKey {
    const char* key;
    QCheckBox* box;
};

// Sections Benutzerdaten, Bankdaten and Standard in the order of the tables.
std::vector<TextKey> textKeys(const Tbenutzer& w)
{
    // Twenty-three text keys; together with the fifteen check keys these are the 38 keys written
    // on save.
    return {
        {kBenutzerdaten, "Name", "Name / Firma", w.ben_name, nullptr},
        {kBenutzerdaten, "Adresse", "Adresse", w.ben_adress, nullptr},
        {kBenutzerdaten, "Land", "Land", nullptr, w.ben_cb_land},
        {kBenutzerdaten, "Plz", "Plz", w.ben_plz, nullptr},
        {kBenutzerdaten, "Ort", "Ort", w.ben_ort, nullptr},
        {kBenutzerdaten, "Inhaber", "Inhaber / Geschäftsführer", w.ben_inh, nullptr},
        {kBenutzerdaten, "Steuer-Nr", "Steuer-Nummer", w.ben_steuer, nullptr},
        {kBenutzerdaten, "Register", "Eintrag / Text (z.B. Handelsregister)", w.ben_handel, nullptr},
        {kBenutzerdaten, "Web", "Web", w.ben_web, nullptr},
        {kBenutzerdaten, "Telefon", "Telefon", w.ben_tel, nullptr},
        {kBenutzerdaten, "Fax", "Fax", w.ben_fax, nullptr},
        {kBenutzerdaten, "Handy", "Mobiltelefon", w.ben_mobil, nullptr},
        {kBenutzerdaten, "Email", "EMail - Adresse", w.ben_email, nullptr},
        {kBenutzerdaten, "Ustid", "Ust.IdNr.", w.ben_ust, nullptr},
        {kBankdaten, "Kontoinhaber", "Konto-Inhaber", w.ben_inhkto, nullptr},
        {kBankdaten, "Bank", "Bank", w.ben_bank, nullptr},
        {kBankdaten, "BLZ", "BLZ", w.ben_blz, nullptr},
        {kBankdaten, "Konto", "Konto-Nr.", w.ben_kto, nullptr},
        {kStandard, "Skonto", "Skonto", w.ben_skonto, nullptr},
        {kStandard, "Mwst", "Mwst", w.ben_mwst, nullptr},
        {kStandard, "Waehrung", "Währung", nullptr, w.ben_cb_waehrung},
        {kStandard, "Gruss", "Grußtext", nullptr, w.ben_cb_gruss},
        {kStandard, "Bearbeiter", "Bearbeiter", nullptr, w.ben_cb_sachbearb},
    };
}

// Section Checkboxen in the order of the table.
std::vector<CheckKey> checkKeys(const Tbenutzer& w)
{
    // These keys live in section Checkboxen, so they can repeat or differ from the text keys
    // ("Steuer" vs "Steuer-Nr") without clashing.
    return {
        {"Telefon", w.chk_tel},  {"Fax", w.chk_fax},     {"Handy", w.chk_mobil},       {"Email", w.chk_email},
        {"Inhaber", w.chk_inh},  {"Steuer", w.chk_steuer}, {"Handel", w.chk_handel},    {"Web", w.chk_web},
        {"Bankinhaber", w.chk_inhkto}, {"Bank", w.chk_bank}, {"BLZ", w.chk_blz},        {"Kto", w.chk_kto},
        {"Skonto", w.chk_skonto}, {"Mwst", w.chk_mwst},  {"Ustid", w.chk_ust},
    };
}

bool isStandardText(const TextKey& k)
{
    // Land is a combo too, but it sits in Benutzerdaten, so it is still read when the standard
    // texts are left out.
    return k.combo != nullptr && k.section == kStandard; // Waehrung, Gruss, Bearbeiter
}

QString textOf(const TextKey& k) { return k.edit ? k.edit->text() : k.combo->currentText(); }

// setEditText sets the combo's free text without selecting a list item, so a text that is not in
// the list is kept.
void setTextOf(const TextKey& k, const QString& text)
{
    if (k.edit)
        k.edit->setText(text);
    else
        k.combo->setEditText(text);
}

} // namespace

namespace workbench {

void readCompanyData(Tbenutzer& w, const QString& iniPath, bool withStandardTexts)
{
    // The file is opened only for reading here; nothing is written back.
    const platform::IniFile ini(iniPath);
    for (const TextKey& k : textKeys(w)) {
        if (!withStandardTexts && isStandardText(k))
            continue;
        // The control's own text is the default, so a missing key leaves the control as it was.
        setTextOf(k, ini.ReadString(k.section, QString::fromLatin1(k.key), textOf(k)));
    }
    // Each box is set as it is read, so the coupled bank switches carry each other along.
    for (const CheckKey& k : checkKeys(w))
        k.box->setChecked(ini.ReadBool(kCheckboxen, QString::fromLatin1(k.key), k.box->isChecked()));
}

void writeCompanyData(const Tbenutzer& w, const QString& iniPath)
{
    // Nothing is written while a field holds what a line of the file cannot: a line break would
    // make the rest of the value a line of its own, a character outside cp1252 would turn into "?".
    QList<platform::FieldText> fields;
    // Every one of the 23 text fields is checked, including the three standard combo texts.
    for (const TextKey& k : textKeys(w))
        fields.append({QString::fromUtf8(k.caption), textOf(k)});
    platform::requireStorableFields(fields, QStringLiteral("Die Benutzerdaten wurden nicht gespeichert."));
    platform::IniFile ini(iniPath);
    platform::IniBatch batch({&ini}); // the company data reaches the file whole or not at all
    for (const TextKey& k : textKeys(w))
        ini.WriteString(k.section, QString::fromLatin1(k.key), textOf(k));
    for (const CheckKey& k : checkKeys(w))
        ini.WriteBool(kCheckboxen, QString::fromLatin1(k.key), k.box->isChecked());
    // Reached only after all 38 keys went through the batch.
    batch.commit();
}

} // namespace workbench

// Lays out every control on Panel1 with absolute coordinates, sets the tab order, and then wires
// the handlers. Client and fixed size are both 540 by 418, so the window cannot be resized.
Tbenutzer::Tbenutzer(QWidget* parent) : platform::Form(QStringLiteral("benutzer"), QStringLiteral("Benutzerdaten"), parent)
{
    setBorderless(true);
    setClientSize(540, 418);
    setFixedSize(540, 418);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // The panel covers the whole client area and gives the borderless window its raised frame.
    Panel1->setGeometry(0, 0, 540, 418);

    auto label = [this](const char* name, const QString& caption, int x, int y) {
        auto* l = new QLabel(caption, Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        // Sizing after the caption is set makes the label exactly as wide as its text.
        l->adjustSize();
        return l;
    };
    auto groupLabel = [&](const char* name, const QString& caption, int x, int y) {
        QLabel* l = label(name, caption, x, y);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Sized again because the bold font widens the caption.
        l->adjustSize();
        return l;
    };
    auto edit = [this](const char* name, int x, int y, int width, const QColor& focusColor) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, width, 21);
        platform::setFocusColor(e, focusColor);
        return e;
    };
    auto combo = [this](const char* name, int x, int y, int width, const QStringList& items) {
        // Free text besides the list; typing never adds an item nor completes the text.
        auto* c = new platform::ComboBox(Panel1);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        // No item is selected and the text is empty, so a fresh window shows blank combo boxes
        // until the file is read.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setGeometry(x, y, width, 21);
        platform::setBackgroundColor(c, Qt::white);
        return c;
    };
    auto check = [this](const char* name, int x, int y) {
        auto* c = new QCheckBox(Panel1); // no caption
        c->setObjectName(QString::fromLatin1(name));
        // A 17-pixel box on a 21-pixel field row is moved down by (21 − 17) / 2 = 2 to sit
        // centred.
        c->setGeometry(x, y + 2, 17, 17);
        return c;
    };

    // Rows: a label above its field; the left column at x 8, the right one at x 274.
    constexpr int L = 8, R = 274, W = 230;
    // Rows are 38 pixels apart. Row 0 has its label at y 26 and its field at y 41; row 5's field
    // at 231 ends at 252, just above the group labels at 256.
    auto rowLabel = [](int row) { return 26 + row * 38; };
    auto rowField = [](int row) { return 41 + row * 38; };

    lbl_eingabe = groupLabel("lbl_eingabe", QStringLiteral("Eingabe Benutzerdaten:"), L, 6);

    lbl_name = label("lbl_name", QStringLiteral("Name / Firma :"), L, rowLabel(0));
    ben_name = edit("ben_name", L, rowField(0), W, kFieldColor);
    lbl_adress = label("lbl_adress", QStringLiteral("Adresse :"), L, rowLabel(1));
    ben_adress = edit("ben_adress", L, rowField(1), W, kFieldColor);
    lbl_land = label("lbl_land", QStringLiteral("Land :"), L, rowLabel(2));
    ben_cb_land = combo("ben_cb_land", L, rowField(2), 56,
                        {"A", "B", "CH", "D", "F", "GB", "I", "NL", "P", "R", "RUS", "USA"});
    lbl_plz = label("lbl_plz", QStringLiteral("Plz :"), L + 62, rowLabel(2));
    ben_plz = edit("ben_plz", L + 62, rowField(2), 50, kFieldColor);
    lbl_ort = label("lbl_ort", QStringLiteral("Ort :"), L + 118, rowLabel(2));
    // Land (56 wide at 8), Plz (50 wide at 70) and Ort (112 wide at 126) share one row and end at
    // 238 = L + W, like the full-width fields.
    ben_ort = edit("ben_ort", L + 118, rowField(2), W - 118, kFieldColor);
    lbl_inh = label("lbl_inh", QStringLiteral("Inhaber / Geschäftsführer :"), L, rowLabel(3));
    ben_inh = edit("ben_inh", L, rowField(3), W, kFieldColor);
    // At L + W + 4 = 242; the 17-pixel box ends at 259, before the right column at 274.
    chk_inh = check("chk_inh", L + W + 4, rowField(3));
    lbl_steuer = label("lbl_steuer", QStringLiteral("Steuer-Nummer :"), L, rowLabel(4));
    ben_steuer = edit("ben_steuer", L, rowField(4), W, kFieldColor);
    chk_steuer = check("chk_steuer", L + W + 4, rowField(4));
    lbl_handel = label("lbl_handel", QStringLiteral("Eintrag / Text (z.B. Handelsregister):"), L, rowLabel(5));
    ben_handel = edit("ben_handel", L, rowField(5), W, kFieldColor);
    chk_handel = check("chk_handel", L + W + 4, rowField(5));

    lbl_tel = label("lbl_tel", QStringLiteral("Telefon :"), R, rowLabel(0));
    ben_tel = edit("ben_tel", R, rowField(0), W, kFieldColor);
    chk_tel = check("chk_tel", R + W + 4, rowField(0));
    lbl_fax = label("lbl_fax", QStringLiteral("Fax :"), R, rowLabel(1));
    ben_fax = edit("ben_fax", R, rowField(1), W, kFieldColor);
    chk_fax = check("chk_fax", R + W + 4, rowField(1));
    lbl_mobil = label("lbl_mobil", QStringLiteral("Mobiltelefon :"), R, rowLabel(2));
    ben_mobil = edit("ben_mobil", R, rowField(2), W, kFieldColor);
    chk_mobil = check("chk_mobil", R + W + 4, rowField(2));
    lbl_email = label("lbl_email", QStringLiteral("EMail - Adresse :"), R, rowLabel(3));
    ben_email = edit("ben_email", R, rowField(3), W, kFieldColor);
    chk_email = check("chk_email", R + W + 4, rowField(3));
    lbl_web = label("lbl_web", QStringLiteral("Web :"), R, rowLabel(4));
    ben_web = edit("ben_web", R, rowField(4), W, kFieldColor);
    chk_web = check("chk_web", R + W + 4, rowField(4));
    lbl_ust = label("lbl_ust", QStringLiteral("Ust.IdNr. :"), R, rowLabel(5));
    ben_ust = edit("ben_ust", R, rowField(5), W, kFieldColor);
    chk_ust = check("chk_ust", R + W + 4, rowField(5));

    // Bank data (left) and standard data (right), under the two group labels.
    constexpr int groupY = 256;
    lbl_bankdaten = groupLabel("lbl_bankdaten", QStringLiteral("Bankdaten:"), L, groupY);
    lbl_standard = groupLabel("lbl_standard", QStringLiteral("Standard-Daten:"), R, groupY);
    auto lowLabel = [](int row) { return groupY + 18 + row * 38; };
    // The first lower row has its label at y 274 and its field at y 289; the third row's field is
    // at y 365.
    auto lowField = [](int row) { return groupY + 33 + row * 38; };

    lbl_inhkto = label("lbl_inhkto", QStringLiteral("Konto-Inhaber :"), L, lowLabel(0));
    ben_inhkto = edit("ben_inhkto", L, lowField(0), W, kBankColor);
    chk_inhkto = check("chk_inhkto", L + W + 4, lowField(0));
    lbl_bank = label("lbl_bank", QStringLiteral("Bank :"), L, lowLabel(1));
    ben_bank = edit("ben_bank", L, lowField(1), W, kBankColor);
    chk_bank = check("chk_bank", L + W + 4, lowField(1));
    lbl_blz = label("lbl_blz", QStringLiteral("BLZ :"), L, lowLabel(2));
    ben_blz = edit("ben_blz", L, lowField(2), 96, kBankColor);
    // BLZ is 96 wide, so its box at 108 sits in the 28-pixel gap before the Konto field at 132.
    chk_blz = check("chk_blz", L + 100, lowField(2));
    lbl_kto = label("lbl_kto", QStringLiteral("Konto-Nr.:"), L + 124, lowLabel(2));
    ben_kto = edit("ben_kto", L + 124, lowField(2), W - 124, kBankColor);
    chk_kto = check("chk_kto", L + W + 4, lowField(2));

    lbl_skonto = label("lbl_skonto", QStringLiteral("Skonto :"), R, lowLabel(0));
    ben_skonto = edit("ben_skonto", R, lowField(0), 50, kRateColor);
    // Three pixels lower than the field, to line up with the text inside it.
    lbl_skonto_proz = label("lbl_skonto_proz", QStringLiteral("%"), R + 54, lowField(0) + 3);
    chk_skonto = check("chk_skonto", R + 70, lowField(0));
    lbl_mwst = label("lbl_mwst", QStringLiteral("Mwst:"), R + 120, lowLabel(0));
    ben_mwst = edit("ben_mwst", R + 120, lowField(0), 50, kRateColor);
    lbl_mwst_proz = label("lbl_mwst_proz", QStringLiteral("%"), R + 174, lowField(0) + 3);
    chk_mwst = check("chk_mwst", R + 190, lowField(0));

    lbl_waehrung = label("lbl_waehrung", QStringLiteral("Währung:"), R, lowLabel(1));
    ben_cb_waehrung = combo("ben_cb_waehrung", R, lowField(1), 100,
                            {QStringLiteral("$"), QStringLiteral("€"), QStringLiteral("Dollar"),
                             QStringLiteral("Euro"), QStringLiteral("Yen")});
    lbl_sachbearb = label("lbl_sachbearb", QStringLiteral("Bearbeiter:"), R + 110, lowLabel(1));
    ben_cb_sachbearb = combo("ben_cb_sachbearb", R + 110, lowField(1), W - 110,
                             {QStringLiteral("Bearbeiter"), QStringLiteral("Buchhaltung"),
                              QStringLiteral("Geschäftsführer"), QStringLiteral("Geschäftsführung"),
                              QStringLiteral("Sachbearbeiter")});
    lbl_gruss = label("lbl_gruss", QStringLiteral("Grußtext:"), R, lowLabel(2));
    ben_cb_gruss = combo("ben_cb_gruss", R, lowField(2), W,
                         {QStringLiteral("Gruß"), QStringLiteral("Hochachtungsvoll"),
                          QStringLiteral("Mit freudlichen Gruß"), QStringLiteral("Mit freudlichen Grüssen")});

    // Buttons along the bottom and the small close button at the top right.
    btn_help_b = new QPushButton(QStringLiteral("?"), Panel1);
    btn_help_b->setObjectName(QStringLiteral("btn_help_b"));
    btn_help_b->setGeometry(L, 384, 25, 25);
    btn_help_b->setToolTip(QStringLiteral("Hilfe"));
    btn_ben_save = new QPushButton(QStringLiteral("Speichern"), Panel1);
    btn_ben_save->setObjectName(QStringLiteral("btn_ben_save"));
    // Save at 314 and close at 414, each 90 wide, so the close button ends at R + W = 504, flush
    // with the right-column fields.
    btn_ben_save->setGeometry(R + W - 190, 384, 90, 25);
    btn_ben_clo = new QPushButton(QStringLiteral("Schliessen"), Panel1);
    btn_ben_clo->setObjectName(QStringLiteral("btn_ben_clo"));
    btn_ben_clo->setGeometry(R + W - 90, 384, 90, 25);
    AdvRepeatButton4 = new QToolButton(Panel1);
    AdvRepeatButton4->setObjectName(QStringLiteral("AdvRepeatButton4"));
    AdvRepeatButton4->setText(QStringLiteral("X"));
    AdvRepeatButton4->setFocusPolicy(Qt::NoFocus); // the title's close button: Enter must not land on it
    AdvRepeatButton4->setToolTip(QStringLiteral("Schliessen"));
    // At x 516 it is 20 wide and ends at 536, leaving the same 4-pixel margin as its y of 4.
    AdvRepeatButton4->setGeometry(540 - 24, 4, 20, 20);
    for (QPushButton* b : {btn_help_b, btn_ben_save, btn_ben_clo})
        b->setAutoDefault(false); // Enter in a field saves nothing and closes nothing

    // Tab order: down the left column, then the right one, then the lower groups.
    QWidget* order[] = {ben_name, ben_adress, ben_cb_land, ben_plz, ben_ort, ben_inh, chk_inh,
                        ben_steuer, chk_steuer, ben_handel, chk_handel, ben_tel, chk_tel, ben_fax,
                        chk_fax, ben_mobil, chk_mobil, ben_email, chk_email, ben_web, chk_web,
                        ben_ust, chk_ust, ben_inhkto, chk_inhkto, ben_bank, chk_bank, ben_blz,
                        chk_blz, ben_kto, chk_kto, ben_skonto, chk_skonto, ben_mwst, chk_mwst,
                        ben_cb_waehrung, ben_cb_sachbearb, ben_cb_gruss, btn_ben_save, btn_ben_clo,
                        btn_help_b};
    // Chains each widget to the next: 41 widgets give 40 calls, and the help button comes last.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    using platform::connectHandler;
    // Every field is a value of one line of "benutzer.ini".
    platform::keepOnOneLine(this);

    connectHandler(btn_ben_save, &QPushButton::clicked, this, &Tbenutzer::btn_ben_saveClick);
    connectHandler(btn_ben_clo, &QPushButton::clicked, this, &Tbenutzer::btn_ben_cloClick);
    connectHandler(AdvRepeatButton4, &QToolButton::clicked, this, &Tbenutzer::AdvRepeatButton4Click);
    connectHandler(btn_help_b, &QPushButton::clicked, this, &Tbenutzer::btn_help_bClick);
    // Hooked to toggled rather than clicked, so the coupling also runs when readCompanyData calls
    // setChecked. While reading Bankinhaber, Bank, BLZ and Kto in that order, each later key
    // overrides the earlier ones: Bank = true, BLZ = false, Kto = true leaves all three checked.
    connectHandler(chk_bank, &QCheckBox::toggled, this, &Tbenutzer::chk_bankClick);
    connectHandler(chk_blz, &QCheckBox::toggled, this, &Tbenutzer::chk_blzClick);
    connectHandler(chk_kto, &QCheckBox::toggled, this, &Tbenutzer::chk_ktoClick);
    // The four combo boxes share one pair of handlers; each lambda passes its own box, so the
    // handler knows which box to colour.
    for (QComboBox* c : {ben_cb_land, ben_cb_waehrung, ben_cb_gruss, ben_cb_sachbearb}) {
        platform::onEnter(c, [this, c] { ben_cb_landEnter(c); });
        platform::onExit(c, [this, c] { ben_cb_landExit(c); });
    }
}

void Tbenutzer::showEvent(QShowEvent* event)
{
    // The base class handles the show first; the file is read afterwards.
    platform::Form::showEvent(event);
    // Only shows the program asks for reread the file, so reopening the window replaces the
    // controls with the file's values; shows the window system causes on its own do not.
    if (!event->spontaneous())
        platform::runHandler([this] { FormShow(); });
}

void Tbenutzer::FormShow()
{
    // true: the three standard combo texts are read as well.
    workbench::readCompanyData(*this, platform::programFile(kFileName), true);
}

void Tbenutzer::btn_ben_saveClick()
{
    workbench::writeCompanyData(*this, platform::programFile(kFileName));
    // kontavo is told only when it exists and only after the write returned.
    if (kontavo)
        kontavo->firmendatenGespeichert();
}

// Closes without writing; unsaved edits stay in the controls only until the next show rereads the
// file.
void Tbenutzer::btn_ben_cloClick() { close(); }

void Tbenutzer::AdvRepeatButton4Click() { close(); }

void Tbenutzer::btn_help_bClick() { platform::showHelpTopic(shared::kHelpBenutzerdaten); }

// setChecked sends toggled only on a real change, so the chain stops. Checking chk_bank checks
// chk_blz; its handler checks chk_kto; the repeated calls change nothing further.
void Tbenutzer::chk_bankClick()
{
    chk_blz->setChecked(chk_bank->isChecked());
    chk_kto->setChecked(chk_bank->isChecked());
}

void Tbenutzer::chk_blzClick()
{
    chk_bank->setChecked(chk_blz->isChecked());
    chk_kto->setChecked(chk_blz->isChecked());
}

void Tbenutzer::chk_ktoClick()
{
    chk_bank->setChecked(chk_kto->isChecked());
    chk_blz->setChecked(chk_kto->isChecked());
}

// Despite its name, this serves all four combo boxes through sender.
void Tbenutzer::ben_cb_landEnter(QComboBox* sender) { platform::setBackgroundColor(sender, kComboColor); }

void Tbenutzer::ben_cb_landExit(QComboBox* sender) { platform::setBackgroundColor(sender, Qt::white); }
