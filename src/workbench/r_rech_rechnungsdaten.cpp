// Page "Rechnungsdaten": invoice data, customer block and totals.
#include "workbench/r_rech.h"
#include "workbench/lineitems.h"
#include "shared/colors.h"

#include "platform/fields.h"

#include "letter/abschlus.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/keyboard.h"
#include "platform/stringgrid.h"
#include "workbench/benutz.h"
#include "workbench/totals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Reference to the shared colour, handed to each customer field through newTextField and to the
// country box through setEnterColor.
const QColor& kSkyBlue = shared::kColorSkyBlue;
// The rates of a new invoice while the company data hold none.
const QString kDefaultSkonto = QStringLiteral("2");
// Both defaults are also the start text of the two rate boxes, and raten_vorbelegen falls back to
// them when the company value is blank after trimming.
const QString kDefaultMwst = QStringLiteral("19");

// The page's controls as the fields of the totals computation.
class PageFields : public workbench::TotalFields {
public:
    // Holds only a reference to the window and is built on the stack for a single computation, so
    // it never outlives the controls it reads.
    explicit PageFields(Tkontavo& w) : m_w(w) {}

    // The two rates and the progress-payment sum map to their own controls, and the two company
    // rates come from the form benutzer, so reading them needs that form to exist. Every other
    // field is an amount looked up through amountEdit.
    QString text(workbench::TotalField field) const override
    {
        using F = workbench::TotalField;
        switch (field) {
        case F::SkPro: return m_w.sk_pro->text();
        case F::MwPro: return m_w.mw_pro->text();
        case F::AzSumme: return m_w.ed_azsumme->text();
        case F::BenSkonto: return benutzer->ben_skonto->text();
        case F::BenMwst: return benutzer->ben_mwst->text();
        default: return amountEdit(field)->text();
        }
    }

    // Writes each field to the same control that text reads it from, so a value written by the
    // totals computation is what the next read returns.
    void setText(workbench::TotalField field, const QString& text) override
    {
        using F = workbench::TotalField;
        switch (field) {
        case F::SkPro: m_w.sk_pro->setText(text); break;
        case F::MwPro: m_w.mw_pro->setText(text); break;
        case F::AzSumme: m_w.ed_azsumme->setText(text); break;
        case F::BenSkonto: benutzer->ben_skonto->setText(text); break;
        case F::BenMwst: benutzer->ben_mwst->setText(text); break;
        default: amountEdit(field)->setText(text); break;
        }
    }

private:
    // Only the eight amount fields are listed; any field not named here, including the ones text
    // and setText handle before reaching this, ends at ed_azsumme2.
    platform::FloatEdit* amountEdit(workbench::TotalField field) const
    {
        using F = workbench::TotalField;
        switch (field) {
        case F::Netto: return m_w.ed_netto;
        case F::Skonto: return m_w.ed_skonto;
        case F::Mwst: return m_w.ed_mwst;
        case F::Brutto: return m_w.ed_brutto;
        case F::ZwSumme: return m_w.ed_zwsumme;
        case F::EndSumme: return m_w.ed_endsumme;
        case F::EndSumme2: return m_w.ed_endsumme2;
        default: return m_w.ed_azsumme2;
        }
    }

    // Not owned; the window owns all the controls reached through it.
    Tkontavo& m_w;
};

// The parent takes ownership, so the caller keeps no pointer to the caption.
QLabel* label(const QString& caption, QWidget* parent)
{
    return new QLabel(caption, parent);
}

// Gives the edit an object name so it can be found by name. The edit is read-only and
// right-aligned because the totals computation fills it.
platform::FloatEdit* amountEdit(const char* name, QWidget* parent)
{
    auto* edit = new platform::FloatEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    // Computed: the tab key passes it by; a click (a double click opens the rates' amounts for
    // typing) still reaches it.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

// Sets the check box's object name and start state; used for chk_zeitraum and for every switch in
// the customer block.
platform::CheckBox* printSwitch(const char* name, bool checked, QWidget* parent)
{
    auto* box = new platform::CheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// start need not be one of items, because it is set as text. The width is capped at 60 pixels so
// the box stays a narrow rate column beside its amount.
platform::ComboBox* rateBox(const char* name, const QStringList& items, const QString& start, QWidget* parent)
{
    auto* box = new platform::ComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setItems(items);
    box->setText(start);
    box->setMaximumWidth(60);
    return box;
}

} // namespace

// ed_az, lbl_azmeldung, rechnung_lbl, btn_help_rd, ed_aznr and ed_azgesamt are placed here but not
// created here, so they must exist before this runs. createAzControls runs before either grid is
// filled.
void Tkontavo::createRechnungsdatenPage()
{
    QWidget* page = TabSheet3;
    auto* pageLayout = new QHBoxLayout(page);

    // --- invoice data and amounts (left) ---
    auto* left = new QVBoxLayout;
    // Both columns get stretch 1, so the left and right halves share the width equally.
    pageLayout->addLayout(left, 1);

    auto* data = new QGridLayout;
    left->addLayout(data);
    ed_projekt = new QLineEdit(page);
    ed_projekt->setObjectName(QStringLiteral("ed_projekt"));
    ed_rechnr = new QLineEdit(page);
    ed_rechnr->setObjectName(QStringLiteral("ed_rechnr"));
    ed_rechdatum = new platform::DatePicker(page);
    ed_rechdatum->setObjectName(QStringLiteral("ed_rechdatum"));
    ed_leistungzeit1 = new platform::DatePicker(page);
    ed_leistungzeit1->setObjectName(QStringLiteral("ed_leistungzeit1"));
    ed_leistungzeit2 = new platform::DatePicker(page);
    ed_leistungzeit2->setObjectName(QStringLiteral("ed_leistungzeit2"));
    chk_zeitraum = printSwitch("chk_zeitraum", true, page);
    // A date is shown whole also in the narrowest window, the one of an 800 x 600 screen.
    for (platform::DatePicker* date : {ed_rechdatum, ed_leistungzeit1, ed_leistungzeit2})
        date->lineEdit()->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 6);

    QWidget* azControls = createAzControls(page);

    data->addWidget(label(QStringLiteral("Projekt:"), page), 0, 0);
    // The project name spans columns 1 to 3, the full width of the number and date rows below it.
    data->addWidget(ed_projekt, 0, 1, 1, 3);
    data->addWidget(label(QStringLiteral("Rechnungs-Nr.:"), page), 1, 0);
    data->addWidget(ed_rechnr, 1, 1);
    data->addWidget(label(QStringLiteral("AZ-Nr.:"), page), 1, 2);
    data->addWidget(ed_az, 1, 3);
    data->addWidget(label(QStringLiteral("Rechnungsdatum"), page), 2, 0);
    data->addWidget(ed_rechdatum, 2, 1);
    data->addWidget(label(QStringLiteral("Leistungszeitraum"), page), 3, 0);
    data->addWidget(ed_leistungzeit1, 3, 1);
    data->addWidget(label(QStringLiteral("bis"), page), 3, 2);
    data->addWidget(ed_leistungzeit2, 3, 3);
    // The switch for the period sits in column 4 beside the end date and starts checked.
    data->addWidget(chk_zeitraum, 3, 4);

    auto* amounts = new QGridLayout;
    left->addSpacing(12);
    left->addLayout(amounts);
    ed_netto = amountEdit("ed_netto", page);
    // Starts at the default; raten_vorbelegen later puts in the company value when there is one.
    sk_pro = rateBox("sk_pro", {"2", "3", "4", "10", "12", "15"}, kDefaultSkonto, page);
    chk_skonto = new platform::CheckBox(QStringLiteral("Skonto:"), page);
    chk_skonto->setObjectName(QStringLiteral("chk_skonto"));
    chk_skonto->setCaptionLeft(true);
    ed_skonto = amountEdit("ed_skonto", page);
    // The empty last item lets the VAT rate be cleared from the list.
    mw_pro = rateBox("mw_pro", {"7", "16", "19", "20", ""}, kDefaultMwst, page);
    chk_mwst = new platform::CheckBox(QStringLiteral("Mwst:"), page);
    chk_mwst->setObjectName(QStringLiteral("chk_mwst"));
    chk_mwst->setCaptionLeft(true);
    ed_mwst = amountEdit("ed_mwst", page);
    ed_brutto = amountEdit("ed_brutto", page);
    ed_zwsumme = amountEdit("ed_zwsumme", page);
    // Hidden, but PageFields still maps ZwSumme to it, so the totals computation keeps writing it.
    ed_zwsumme->hide();
    ed_endsumme = amountEdit("ed_endsumme", page);
    ed_endsumme2 = amountEdit("ed_endsumme2", page);
    // Hidden like ed_zwsumme; still the target of EndSumme2.
    ed_endsumme2->hide();
    btn_neurechnen = new QPushButton(QStringLiteral("Neu Rechnen"), page);
    btn_neurechnen->setObjectName(QStringLiteral("btn_neurechnen"));

    // Each rate stands on the line above the amount it gives.
    amounts->addWidget(label(QStringLiteral("Netto-Summe:"), page), 0, 0);
    amounts->addWidget(ed_netto, 0, 1);
    amounts->addWidget(sk_pro, 0, 2);
    amounts->addWidget(label(QStringLiteral("%"), page), 0, 3);
    // Sits in the label column, right-aligned with its caption on the left, so it reads like the
    // "Netto-Summe:" label above it while staying a switch.
    amounts->addWidget(chk_skonto, 1, 0, Qt::AlignRight);
    amounts->addWidget(ed_skonto, 1, 1);
    amounts->addWidget(mw_pro, 1, 2);
    amounts->addWidget(label(QStringLiteral("%"), page), 1, 3);
    amounts->addWidget(chk_mwst, 2, 0, Qt::AlignRight);
    amounts->addWidget(ed_mwst, 2, 1);
    amounts->addWidget(label(QStringLiteral("Brutto-Summe:"), page), 3, 0);
    amounts->addWidget(ed_brutto, 3, 1);
    amounts->addWidget(label(QStringLiteral("Gesamt-Summe ,einschl. AZ:"), page), 4, 0);
    amounts->addWidget(ed_endsumme, 4, 1);
    amounts->addWidget(btn_neurechnen, 4, 2, 1, 2);
    // Column 4 holds no widget and takes all extra width, which keeps columns 0 to 3 at their
    // natural size.
    amounts->setColumnStretch(4, 1);

    left->addSpacing(12);
    // The label is created elsewhere and only placed here.
    left->addWidget(lbl_azmeldung);
    auto* heading = new QHBoxLayout;
    heading->addWidget(label(QStringLiteral("Hier Texteingabe Rechnungsüberschrift: "), page));
    heading->addWidget(rechnung_lbl, 1);
    left->addLayout(heading);
    // Pushes the help button's row to the bottom of the left column.
    left->addStretch(1);
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(btn_help_rd);
    left->addLayout(helpRow);

    // --- customer block and progress payments (right) ---
    auto* right = new QVBoxLayout;
    pageLayout->addLayout(right, 1);

    auto* kunden = new QGroupBox(QStringLiteral("Kundendaten"), page);
    kunden->setObjectName(QStringLiteral("gb_kunden"));
    auto* customer = new QGridLayout(kunden);
    right->addWidget(kunden);
    // Both customerEdit and the country row advance this counter, giving rows 0 to 4 for the
    // customer number through Adresse 2, row 5 for Land, and rows 6 and 7 for Plz and Ort.
    int row = 0;
    // Stores the new field and switch into the member pointers passed by reference. It then lays
    // out caption, field and switch in the current row and moves to the next row.
    const auto customerEdit = [&](QLineEdit*& edit, const char* name, const QString& caption, int limit,
                                  platform::CheckBox*& box, const char* boxName, bool checked) {
        edit = platform::newTextField(kunden, name, limit, kSkyBlue);
        box = printSwitch(boxName, checked, kunden);
        customer->addWidget(label(caption, kunden), row, 0);
        customer->addWidget(edit, row, 1);
        customer->addWidget(box, row, 2);
        ++row;
    };
    // Start states of the switches: customer number, Adresse 2 and Land start unchecked, and the
    // others start checked.
    customerEdit(ed_knr_rech, "ed_knr_rech", QStringLiteral("Kunden-Nr.:"), 6, chk_knr, "chk_knr", false);
    customerEdit(ed_firma1_rech, "ed_firma1_rech", QStringLiteral("Firma / Name :"), 42, chk_firma, "chk_firma", true);
    customerEdit(ed_firma2_rech, "ed_firma2_rech", QStringLiteral("Ansprechpartner / Vorname:"), 25, chk_firma2,
                 "chk_firma2", true);
    customerEdit(ed_adress_rech, "ed_adress_rech", QStringLiteral("Adresse / Strasse:"), 25, chk_adr1, "chk_adr1",
                 true);
    customerEdit(ed_adress2_rech, "ed_adress2_rech", QStringLiteral("Adresse 2 / Ansprechpartner:"), 25, chk_adr2,
                 "chk_adr2", false);

    cb_land_rech = new platform::ComboBox(kunden);
    cb_land_rech->setObjectName(QStringLiteral("cb_land_rech"));
    // The items are kept sorted, and the typing limit of 3 matches the longest item, "USA".
    cb_land_rech->setSorted(true);
    cb_land_rech->setItems({"A", "B", "CH", "D", "DK", "E", "F", "I", "L", "NL", "P", "PL", "S", "USA"});
    platform::setTypingLimit(cb_land_rech->lineEdit(), 3);
    cb_land_rech->setEnterColor(kSkyBlue);
    chk_land = printSwitch("chk_land", false, kunden);
    customer->addWidget(label(QStringLiteral("Land:"), kunden), row, 0);
    customer->addWidget(cb_land_rech, row, 1);
    customer->addWidget(chk_land, row, 2);
    ++row;

    customerEdit(ed_plz_rech, "ed_plz_rech", QStringLiteral("Plz:"), 5, chk_plz, "chk_plz", true);
    customerEdit(ed_ort_rech, "ed_ort_rech", QStringLiteral("Ort:"), 25, chk_ort, "chk_ort", true);

    auto* overview = new QHBoxLayout;
    overview->addWidget(label(QStringLiteral("AZ - Übersicht:"), page));
    overview->addWidget(ed_aznr);
    overview->addWidget(ed_azgesamt);
    right->addLayout(overview);
    // The progress-payment controls take all height left on the right side.
    right->addWidget(azControls, 1);

    // Tab goes through the page as it is laid out: the invoice data and amounts on the left, then
    // the customer block and the progress payments on the right.
    platform::setTabOrderByLayout(page);

    // --- handlers ---
    platform::connectHandler(btn_neurechnen, &QPushButton::clicked, this, &Tkontavo::btn_neurechnenClick);
    // Both switch clicks only bring the switches back into line with the company data; see
    // Checkbox_benutzer.
    chk_skonto->onClick([this] { chk_skontoClick(); });
    chk_mwst->onClick([this] { chk_mwstClick(); });
    // ed_skonto and ed_mwst can be typed in only between a double click and leaving the field; the
    // ClickFocus policy from amountEdit lets the click reach them.
    platform::onDoubleClick(ed_skonto, [this] { ed_skontoDblClick(); });
    platform::onExit(ed_skonto, [this] { ed_skontoExit(); });
    platform::onDoubleClick(ed_mwst, [this] { ed_mwstDblClick(); });
    platform::onExit(ed_mwst, [this] { ed_mwstExit(); });
}

void Tkontavo::TabSheet3Show()
{
    // The letter window's switches are undone at once: the switches end as the company data say.
    if (abschl_brief) {
        chk_mwst->setChecked(abschl_brief->chk_ab_mwst->isChecked());
        chk_skonto->setChecked(abschl_brief->chk_ab_skonto->isChecked());
    }
    rechnungssummen();
}

// The steps run in this order so that the net sum and the switches are current before the tax case
// is read from chk_skonto and chk_mwst and the totals are computed.
void Tkontavo::rechnungssummen()
{
    // The net sum as the footer of the line items holds it.
    ed_netto->setText(asg1_grid->cell(5, asg1_grid->rowCount() - 1));
    Checkbox_benutzer();
    updatesumme1();
    updatesumme2();
    PageFields fields(*this);
    workbench::computeTotals(fields, workbench::taxCase(chk_skonto->isChecked(), chk_mwst->isChecked()));
}

void Tkontavo::rechnungsdaten_zeigen()
{
    // When the page is already current, switching to it would change nothing, so the sums are
    // computed directly.
    if (PageControl1->currentWidget() == TabSheet3)
        rechnungssummen();
    else
        PageControl1->setCurrentWidget(TabSheet3);
}

// Unlike rechnungssummen, this leaves the net sum and the progress-payment sums as they stand and
// runs recompute over the current fields.
void Tkontavo::btn_neurechnenClick()
{
    Checkbox_benutzer();
    PageFields fields(*this);
    workbench::recompute(fields, workbench::taxCase(chk_skonto->isChecked(), chk_mwst->isChecked()));
}

// When benutzer is null, or a company rate is blank after trimming, the default is used; for
// example, a ben_mwst of "  " sets mw_pro to "19".
void Tkontavo::raten_vorbelegen()
{
    const QString skonto = benutzer ? benutzer->ben_skonto->text().trimmed() : QString();
    const QString mwst = benutzer ? benutzer->ben_mwst->text().trimmed() : QString();
    sk_pro->setText(skonto.isEmpty() ? kDefaultSkonto : skonto);
    mw_pro->setText(mwst.isEmpty() ? kDefaultMwst : mwst);
}

// Rows 0 and rowCount-1 are the header and footer, so only rows 1 to rowCount-2 are checked. With
// 2 rows none are checked and the rates are always preset; with 3 rows only row 1 is checked.
void Tkontavo::firmendatenGespeichert()
{
    const platform::GridModel& items = asg1_grid->model();
    for (int row = 1; row < items.rowCount() - 1; ++row)
        if (!workbench::lineColumnsEmpty(items, row))
            return; // the rates of an invoice under way stay as the user has them
    // The totals are recomputed only when the invoice page is showing.
    raten_vorbelegen();
    if (PageControl1->currentWidget() == TabSheet3)
        rechnungssummen();
}

void Tkontavo::Checkbox_benutzer()
{
    // Setting a switch raises its click, which comes back here: that nested call has nothing to do.
    if (m_switchesFollowing || !benutzer)
        return;
    // Restores the flag to false when the function leaves, even if setChecked raises.
    const QScopedValueRollback<bool> following(m_switchesFollowing, true);
    chk_skonto->setChecked(benutzer->chk_skonto->isChecked());
    chk_mwst->setChecked(benutzer->chk_mwst->isChecked());
}

void Tkontavo::chk_skontoClick() { Checkbox_benutzer(); }
void Tkontavo::chk_mwstClick() { Checkbox_benutzer(); }

void Tkontavo::ed_skontoDblClick() { ed_skonto->setReadOnly(false); }
void Tkontavo::ed_skontoExit() { ed_skonto->setReadOnly(true); }
void Tkontavo::ed_mwstDblClick() { ed_mwst->setReadOnly(false); }
void Tkontavo::ed_mwstExit() { ed_mwst->setReadOnly(true); }
