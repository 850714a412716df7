/*
 * Builds and runs the two-mode letter window. The constructor lays both panels into one grid cell
 * and makes only the menu, the invoice check list and the two closing switches. makeLateControls
 * builds everything else, gives the tool bars' controls their window names and wires the handlers.
 * Showing and closing work together through m_closed: the first show after a close centres the
 * window and picks the mode from the caption, and done runs FormClose once and sets m_closed
 * again. Printing sends one of the editors through a print dialog.
 */
#include "letter/abschlus.h"

#include "platform/checkcombobox.h"

#include "letter/edittoolbar.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fields.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/richtext/richtexteditor.h"
#include "shared/helptopics.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

// Starts null; the header declares it extern so that other modules reach the window through this
// pointer.
Tabschl_brief* abschl_brief = nullptr;

namespace {

// Focus background of every data-panel edit made by dataEdit.
const QColor kSkyBlue(166, 202, 240);
// Normal background of the recipient, street and town edits of both modes; the sender edit stays
// white.
const QColor kAddressColor(255, 255, 196);
// Focus background of both date pickers.
const QColor kDateColor(227, 230, 157);
// Focus background of the invoice-date side edit of the letter panel.
const QColor kInvoiceDateColor(255, 255, 128);

// The combo boxes are set to sorted, so the order of these lists is not the order the user sees.
const QStringList kSalutations = {QStringLiteral("Sehr geehrte Damen und Herren"), QStringLiteral("Sehr geehrte Frau"),
                                  QStringLiteral("Sehr geehrte Herren"), QStringLiteral("Sehr geehrter Herr")};
const QStringList kGreetings = {QStringLiteral("Hochachtungsvoll"), QStringLiteral("Mit freudlichen Grüßen"),
                                QStringLiteral("Mit freundlichen Gruß")};
const QStringList kAuthors = {QStringLiteral("Bearbeiter"), QStringLiteral("Buchhaltung"),
                              QStringLiteral("Geschäftsführer"), QStringLiteral("Geschäftsführerin")};
const QStringList kSubjects = {QStringLiteral("1.Mahnung"), QStringLiteral("2.Mahnung"), QStringLiteral("Erinnerung"),
                               QStringLiteral("Information"), QStringLiteral("Mahnung"), QStringLiteral("Rechnung"),
                               QStringLiteral("Zahlungerinnerung")};
// The quick texts are long sentences, which is why cb_br_text gets a minimum contents length of
// 30.
const QStringList kQuickTexts = {
    QStringLiteral("Leider mußte ich feststellen ,das die letzte Rechnung noch nicht bezahlt wurde.Bitte überweisen Sie den offnen Betrag umgehend."),
    QStringLiteral("Leider mußten wir feststellen ,das die letzte Rechnung noch nicht bezahlt wurde.Bitte überweisen Sie den offnen Betrag umgehend."),
    QStringLiteral("Noch immer wurde unsere Rechnung von Ihnen nicht bezahlt.Bitte überweisen Sie den Rechnungsbetrag umgehend auf unser Konto!"),
    QStringLiteral("Wie Ihnen sicher entgangen ist,wurde die letzte Rechnung noch nicht beglichen.Wir bitten Sie höflichst dies zu tun."),
};

// Builds a sorted drop-down with the given items. It then clears the index and the text, so the
// field starts blank and no item is preselected.
platform::ComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new platform::ComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setSorted(true);
    box->setItems(items);
    box->setCurrentIndex(-1);
    box->setText(QString());
    return box;
}

// An edit of a data panel: sky blue while it has the focus, its own colour otherwise.
QLineEdit* dataEdit(QWidget* parent, const char* name, const QColor& normal = QColor(Qt::white))
{
    // The colour passed here is an invalid QColor; the look of the edit comes from the focus
    // colours set on the next line.
    QLineEdit* edit = platform::newTextField(parent, name, 42, QColor());
    platform::setFocusColor(edit, kSkyBlue, normal);
    return edit;
}

// Side edits of the figures column: plain edits with a minimum width and no focus colouring.
QLineEdit* sideEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(120);
    return edit;
}

platform::DatePicker* datePicker(QWidget* parent, const char* name)
{
    // Only the focus colour is given, so the picker keeps its default colour while it has no
    // focus.
    auto* picker = new platform::DatePicker(parent);
    picker->setObjectName(QLatin1String(name));
    platform::setFocusColor(picker, kDateColor);
    return picker;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Enter in a field or the text never presses a button of the window.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Amount fields are read-only: they show computed figures and are never typed into.
platform::FloatEdit* amount(QWidget* parent, const char* name)
{
    platform::FloatEdit* edit = platform::newAmountField(parent, name);
    edit->setReadOnly(true);
    edit->setMinimumWidth(110);
    return edit;
}

// Rich-text editor of one mode; the minimum size keeps it usable next to the fixed-width side
// column.
platform::RichTextEditor* newEditor(QWidget* parent, const char* name)
{
    auto* editor = new platform::RichTextEditor(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setMinimumSize(300, 200);
    return editor;
}

} // namespace

// The caption starts as "Abschluss", so unless it is changed before showing, selectMode picks the
// closing-invoice mode.
Tabschl_brief::Tabschl_brief(QWidget* parent)
    : platform::Form(QStringLiteral("abschl_brief"), QStringLiteral("Abschluss"), parent)
{
    // Zero margins and spacing let the menu bar and the panels fill the window edge to edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    QMenu* datei = MainMenu1->addMenu(QStringLiteral("Datei"));
    DateiLaden1 = datei->addAction(QStringLiteral("Datei Laden"));
    Dateispeichern1 = datei->addAction(QStringLiteral("Datei speichern"));
    Drucken1 = datei->addAction(QStringLiteral("Drucken"));
    Beenden1 = datei->addAction(QStringLiteral("Beenden"));
    DateiLaden1->setObjectName(QStringLiteral("DateiLaden1"));
    Dateispeichern1->setObjectName(QStringLiteral("Dateispeichern1"));
    Drucken1->setObjectName(QStringLiteral("Drucken1"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    outer->setMenuBar(MainMenu1);

    // Both panels sit in the same grid cell 0,0 on top of each other; selectMode keeps only one of
    // them visible and enabled.
    auto* stack = new QWidget(this);
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack, 1);
    pn_brief = new QWidget(stack);
    pn_brief->setObjectName(QStringLiteral("pn_brief"));
    pn_abschluss = new QWidget(stack);
    pn_abschluss->setObjectName(QStringLiteral("pn_abschluss"));
    grid->addWidget(pn_brief, 0, 0);
    grid->addWidget(pn_abschluss, 0, 0);
    // Both panels start disabled, so closingMode() is false until a show has picked a mode.
    pn_abschluss->setEnabled(false);
    pn_abschluss->hide();
    pn_brief->setEnabled(false);

    // The main window fills the invoice list and reads the closing switches before this window
    // is ever shown; the other controls are made when it is first shown.
    lbx_br_rechng = new platform::CheckComboBox(pn_brief);
    lbx_br_rechng->setObjectName(QStringLiteral("lbx_br_rechng"));
    // The drop-down check list shows at least 12 characters and up to 15 lines before it scrolls.
    lbx_br_rechng->setMinimumContentsLength(12);
    lbx_br_rechng->setMaxVisibleItems(15);
    // The switches are created with pn_abschluss as parent; buildClosingPanel later adds them as
    // row labels of the side form, which re-parents them.
    chk_ab_mwst = new platform::CheckBox(QStringLiteral("Mwst:"), pn_abschluss);
    chk_ab_mwst->setObjectName(QStringLiteral("chk_ab_mwst"));
    chk_ab_skonto = new platform::CheckBox(QStringLiteral("Skonto:"), pn_abschluss);
    chk_ab_skonto->setObjectName(QStringLiteral("chk_ab_skonto"));
    using platform::connectHandler;
    // Only "Beenden" is connected here; the other actions and buttons are connected in
    // makeLateControls, after their widgets exist.
    connectHandler(Beenden1, &QAction::triggered, this, &Tabschl_brief::Beenden1Click);
    resize(1200, 850);
}

// The panels must be built first: the alias assignments and the connections below read widgets
// that buildLetterPanel and buildClosingPanel create.
void Tabschl_brief::makeLateControls()
{
    buildLetterPanel();
    buildClosingPanel();

    // The tool bars' controls under their names in the window.
    cb_font = tb_brief->font;
    sp_fontsize = tb_brief->fontSize;
    btn_textfarbe = tb_brief->textColor;
    btn_hdgrundfarbe = tb_brief->background;
    btn_undo = tb_brief->undo;
    btn_redo = tb_brief->redo;
    btn_copy_cut = tb_brief->clipboard;
    btn_zoom = tb_brief->zoom;
    btn_fett = tb_brief->bold;
    btn_kursiv = tb_brief->italic;
    btn_underline = tb_brief->underline;
    btn_links = tb_brief->left;
    btn_mitte = tb_brief->centre;
    btn_rechts = tb_brief->right;
    btn_hoch = tb_brief->superscript;
    btn_tief = tb_brief->subscript;
    btn_zeilenabst = tb_brief->lineSpacing;
    btn_hdgrund = tb_brief->paragraphBackground;
    btn_bullet = tb_brief->bullet;
    btn_select = tb_brief->selectAll;
    btn_lsh = tb_brief->clearText;
    cb_font2 = tb_abschluss->font;
    cb_fontsize2 = tb_abschluss->fontSize;
    btn_textfarbe2 = tb_abschluss->textColor;
    cb_hdfarbe2 = tb_abschluss->background;
    btn_undo2 = tb_abschluss->undo;
    btn_redo2 = tb_abschluss->redo;
    btn_copypaste2 = tb_abschluss->clipboard;
    btn_ed_zoom = tb_abschluss->zoom;
    btn_fett2 = tb_abschluss->bold;
    btn_kursiv2 = tb_abschluss->italic;
    btn_underline2 = tb_abschluss->underline;
    btn_links2 = tb_abschluss->left;
    btn_mitte2 = tb_abschluss->centre;
    btn_rechts2 = tb_abschluss->right;
    btn_hoch2 = tb_abschluss->superscript;
    btn_tief2 = tb_abschluss->subscript;
    btn_zeilenabst2 = tb_abschluss->lineSpacing;
    btn_hdgrund2 = tb_abschluss->paragraphBackground;
    btn_bullet2 = tb_abschluss->bullet;
    btn_select2 = tb_abschluss->selectAll;
    btn_lsh2 = tb_abschluss->clearText;

    // The painters and merge-field answers capture this; the editors are children of the panels,
    // so Qt destroys them together with the window.
    re_edit1->setWatermarkPainter([this](QPainter& p, const platform::WatermarkContext& c) { re_edit1PaintWatermark(p, c); });
    re_edit2->setWatermarkPainter([this](QPainter& p, const platform::WatermarkContext& c) { re_edit2PaintWatermark(p, c); });
    re_edit1->setMergeFieldAnswer([this](const QString& name) { return re_edit1MailMergeGetText(name); });
    re_edit2->setMergeFieldAnswer([this](const QString& name) { return re_edit2MailMergeGetText(name); });

    // The letter's fields are lines of its data file; the closing invoice's go into one line of
    // its document each.
    platform::keepOnOneLine(this);

    using platform::connectHandler;
    // In each mode all four address edits share one change handler, so a change in any of them
    // redoes the same merge and repaint.
    for (QLineEdit* edit : {ed_br_absender, ed_br_empfang, ed_br_str, ed_br_ort})
        connectHandler(edit, &QLineEdit::textChanged, this, &Tabschl_brief::ed_br_addressChange);
    for (QLineEdit* edit : {ed_ab_absender, ed_ab_empfang, ed_ab_str, ed_ab_ort})
        connectHandler(edit, &QLineEdit::textChanged, this, &Tabschl_brief::ed_ab_addressChange);
    connectHandler(Drucken1, &QAction::triggered, this, &Tabschl_brief::Drucken1Click);
    connectHandler(btn_br_ende, &QPushButton::clicked, this, &Tabschl_brief::btn_br_endeClick);
    connectHandler(btn_help_br, &QPushButton::clicked, this, &Tabschl_brief::btn_help_brClick);
    connectHandler(btn_help_ab, &QPushButton::clicked, this, &Tabschl_brief::btn_help_abClick);
    connectHandler(btn_br_drucken, &QPushButton::clicked, this, &Tabschl_brief::btn_br_druckenClick);
    connectHandler(btn_ab_drucken, &QPushButton::clicked, this, &Tabschl_brief::btn_ab_druckenClick);
    // The remaining handler groups are connected last, once every widget of both panels exists.
    connectClosingHandlers();
    connectCompositionHandlers();
    connectFileHandlers();
}

// The editor is created before the tool bar because the tool bar is bound to it. The tool bar is
// added to the layout first and the editor later, in the body row.
void Tabschl_brief::buildLetterPanel()
{
    QWidget* p = pn_brief;
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(2, 2, 2, 2);
    re_edit1 = newEditor(p, "re_edit1");
    tb_brief = new EditorToolbar(EditorToolbar::Letter, re_edit1, p);
    layout->addWidget(tb_brief);

    auto* data = new QGroupBox(p);
    auto* form = new QGridLayout(data);
    cb_br_betreff = combo(data, "cb_br_betreff", kSubjects);
    ed_br_zusatz = dataEdit(data, "ed_br_zusatz");
    cb_br_anrede = combo(data, "cb_br_anrede", kSalutations);
    ed_br_anspr = dataEdit(data, "ed_br_anspr");
    ed_br_absender = dataEdit(data, "ed_br_absender");
    ed_br_empfang = dataEdit(data, "ed_br_empfang", kAddressColor);
    ed_br_str = dataEdit(data, "ed_br_str", kAddressColor);
    ed_br_ort = dataEdit(data, "ed_br_ort", kAddressColor);
    ed_br_datum = datePicker(data, "ed_br_datum");
    cb_br_gruss = combo(data, "cb_br_gruss", kGreetings);
    ed_br_verfasser = combo(data, "ed_br_verfasser", kAuthors);
    lbl_br_datumalt = new QLabel(data);
    lbl_br_datumalt->setObjectName(QStringLiteral("lbl_br_datumalt"));
    cb_br_text = combo(data, "cb_br_text", kQuickTexts);
    cb_br_text->setMinimumContentsLength(30);
    // Each logical column takes two grid columns, label then field; for example column 2 puts the
    // label in grid column 4 and the field in grid column 5.
    auto add = [form](int row, int column, const QString& label, QWidget* field, int span = 1) {
        form->addWidget(new QLabel(label), row, column * 2);
        form->addWidget(field, row, column * 2 + 1, 1, span);
    };
    add(0, 0, QStringLiteral("Absender:"), ed_br_absender);
    add(1, 0, QStringLiteral("Empfänger:"), ed_br_empfang);
    add(2, 0, QStringLiteral("Straße:"), ed_br_str);
    add(3, 0, QStringLiteral("PLZ / Ort:"), ed_br_ort);
    add(0, 1, QStringLiteral("Betreff:"), cb_br_betreff);
    add(1, 1, QStringLiteral("Zusatztext Betreff:"), ed_br_zusatz);
    add(2, 1, QStringLiteral("Anrede:"), cb_br_anrede);
    add(3, 1, QStringLiteral("Ansprech- partner:"), ed_br_anspr);
    add(0, 2, QStringLiteral("Datum:"), ed_br_datum);
    add(1, 2, QStringLiteral("Gruß:"), cb_br_gruss);
    add(2, 2, QStringLiteral("Verfasser / Name:"), ed_br_verfasser);
    add(3, 2, QStringLiteral("Brief vom:"), lbl_br_datumalt);
    // The quick-text row starts at grid column 1 and spans 5 grid columns, so it reaches across
    // all three logical columns.
    add(4, 0, QStringLiteral("Text Schnellauswahl:"), cb_br_text, 5);
    layout->addWidget(data);

    // The editor takes all stretch; the side column keeps a fixed width of 290 pixels.
    auto* body = new QHBoxLayout;
    body->addWidget(re_edit1, 1);
    auto* side = new QWidget(p);
    side->setFixedWidth(290);
    auto* sideLayout = new QFormLayout(side);
    ed_br_projekt = sideEdit(side, "ed_br_projekt");
    ed_br_knr = sideEdit(side, "ed_br_knr");
    ed_br_rechnr = sideEdit(side, "ed_br_rechnr");
    ed_br_rechdatum = sideEdit(side, "ed_br_rechdatum");
    ed_br_rechdatum->setToolTip(QStringLiteral("Im Text markieren ,per Doppelklick einfügen"));
    platform::setFocusColor(ed_br_rechdatum, kInvoiceDateColor);
    ed_br_summe = amount(side, "ed_br_summe");
    sideLayout->addRow(QStringLiteral("Projektname.:"), ed_br_projekt);
    sideLayout->addRow(QStringLiteral("Kunden-Nr.:"), ed_br_knr);
    sideLayout->addRow(QStringLiteral("Rechnungs-Nr.:"), ed_br_rechnr);
    sideLayout->addRow(QStringLiteral("Rechnungsdatum:"), ed_br_rechdatum);
    sideLayout->addRow(QStringLiteral("Rechnung-Summe:"), ed_br_summe);
    auto* listLabel = new QLabel(QStringLiteral("Bezahlte Rechnung mit Häkchen markieren:"), side);
    listLabel->setWordWrap(true);
    sideLayout->addRow(listLabel);
    AdvToolButton17 = button(side, "AdvToolButton17", QStringLiteral("Liste:"));
    // lbx_br_rechng was made in the constructor; adding it to this row re-parents it into the side
    // column next to its "Liste:" button.
    sideLayout->addRow(AdvToolButton17, lbx_br_rechng);
    btn_brief = button(side, "btn_brief", QStringLiteral("Alles zum Brief"));
    // The captions keep their leading spaces as given.
    btn_br_save = button(side, "btn_br_save", QStringLiteral("      Speichern"));
    btn_br_drucken = button(side, "btn_br_drucken", QStringLiteral("      Drucken"));
    btn_br_ende = button(side, "btn_br_ende", QStringLiteral("      Schliessen"));
    btn_help_br = button(side, "btn_help_br", QStringLiteral("?"));
    for (QPushButton* b : {btn_brief, btn_br_save, btn_br_drucken, btn_br_ende, btn_help_br})
        sideLayout->addRow(b);
    body->addWidget(side);
    layout->addLayout(body, 1);
}

// The same structure as the letter panel, with a wider side column of 400 pixels for the closing
// figures.
void Tabschl_brief::buildClosingPanel()
{
    QWidget* p = pn_abschluss;
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(2, 2, 2, 2);
    re_edit2 = newEditor(p, "re_edit2");
    tb_abschluss = new EditorToolbar(EditorToolbar::Closing, re_edit2, p);
    layout->addWidget(tb_abschluss);

    auto* data = new QGroupBox(p);
    auto* form = new QGridLayout(data);
    ed_ab_ueberschrift = dataEdit(data, "ed_ab_ueberschrift");
    // The closing title starts as "Schlussrechnung" and can be edited.
    ed_ab_ueberschrift->setText(QStringLiteral("Schlussrechnung"));
    ed_ab_zeitdatum = dataEdit(data, "ed_ab_zeitdatum");
    cb_ab_anrede = combo(data, "cb_ab_anrede", kSalutations);
    cb_ab_gruss = combo(data, "cb_ab_gruss", kGreetings);
    cb_ab_verfasser = combo(data, "cb_ab_verfasser", kAuthors);
    ed_ab_absender = dataEdit(data, "ed_ab_absender");
    ed_ab_empfang = dataEdit(data, "ed_ab_empfang", kAddressColor);
    ed_ab_str = dataEdit(data, "ed_ab_str", kAddressColor);
    ed_ab_ort = dataEdit(data, "ed_ab_ort", kAddressColor);
    ed_ab_datum = datePicker(data, "ed_ab_datum");
    auto add = [form](int row, int column, const QString& label, QWidget* field) {
        form->addWidget(new QLabel(label), row, column * 2);
        form->addWidget(field, row, column * 2 + 1);
    };
    add(0, 0, QStringLiteral("Absender:"), ed_ab_absender);
    add(1, 0, QStringLiteral("Empfänger:"), ed_ab_empfang);
    add(2, 0, QStringLiteral("Straße:"), ed_ab_str);
    add(3, 0, QStringLiteral("PLZ / Ort:"), ed_ab_ort);
    add(0, 1, QStringLiteral("Titel:"), ed_ab_ueberschrift);
    add(1, 1, QStringLiteral("Zeitraum:"), ed_ab_zeitdatum);
    add(2, 1, QStringLiteral("Anrede:"), cb_ab_anrede);
    add(3, 1, QStringLiteral("Datum:"), ed_ab_datum);
    add(0, 2, QStringLiteral("Gruß:"), cb_ab_gruss);
    add(1, 2, QStringLiteral("Verfasser / Name:"), cb_ab_verfasser);
    layout->addWidget(data);

    auto* body = new QHBoxLayout;
    body->addWidget(re_edit2, 1);
    auto* side = new QWidget(p);
    side->setFixedWidth(400);
    auto* sideLayout = new QFormLayout(side);
    // WrapLongRows moves a field below its label when a long label such as the remaining-services
    // one leaves no room beside it.
    sideLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    ed_ab_projekt = sideEdit(side, "ed_ab_projekt");
    ed_ab_knr = sideEdit(side, "ed_ab_knr");
    ed_ab_rechnr = sideEdit(side, "ed_ab_rechnr");
    sideLayout->addRow(QStringLiteral("Projektname.:"), ed_ab_projekt);
    sideLayout->addRow(QStringLiteral("Kunden-Nr.:"), ed_ab_knr);
    sideLayout->addRow(QStringLiteral("Rechnungs-Nr.:"), ed_ab_rechnr);
    ed_ab_netto = amount(side, "ed_ab_netto");
    ed_ab_mwst = amount(side, "ed_ab_mwst");
    ed_ab_skonto = amount(side, "ed_ab_skonto");
    ed_ab_brutto = amount(side, "ed_ab_brutto");
    ed_ab_az = amount(side, "ed_ab_az");
    chk_ab_einbehalt = new platform::CheckBox(QStringLiteral("Einbehalt / Gewährleistung"), side);
    chk_ab_einbehalt->setObjectName(QStringLiteral("chk_ab_einbehalt"));
    // Retention rate: two decimals, step 0.1, starting at 0; the range is left at the
    // QDoubleSpinBox default of 0 to 99.99.
    sp_ab_gewaehr = new QDoubleSpinBox(side);
    sp_ab_gewaehr->setObjectName(QStringLiteral("sp_ab_gewaehr"));
    sp_ab_gewaehr->setDecimals(2);
    sp_ab_gewaehr->setSingleStep(0.1);
    sp_ab_gewaehr->setValue(0);
    ed_ab_gewaehr = amount(side, "ed_ab_gewaehr");
    ed_ab_endsumme = amount(side, "ed_ab_endsumme");
    sideLayout->addRow(QStringLiteral("Netto-Summe:"), ed_ab_netto);
    // The VAT and cash-discount check boxes serve as the row labels of their amounts.
    sideLayout->addRow(chk_ab_mwst, ed_ab_mwst);
    sideLayout->addRow(chk_ab_skonto, ed_ab_skonto);
    sideLayout->addRow(QStringLiteral("Gesamt-Summe ,einschl. Mwst:"), ed_ab_brutto);
    sideLayout->addRow(QStringLiteral("Restleistungs- Summe ,einschl. erhaltener AZ:"), ed_ab_az);
    sideLayout->addRow(chk_ab_einbehalt);
    // In this row the spin box takes the label place and the computed retention amount the field
    // place.
    sideLayout->addRow(sp_ab_gewaehr, ed_ab_gewaehr);
    sideLayout->addRow(QStringLiteral("Schluß-Summe:"), ed_ab_endsumme);
    btn_zumbrief = button(side, "btn_zumbrief", QStringLiteral("In Rechnung übernehmen"));
    btn_ab_drucken = button(side, "btn_ab_drucken", QStringLiteral("Drucken"));
    btn_help_ab = button(side, "btn_help_ab", QStringLiteral("?"));
    for (QPushButton* b : {btn_zumbrief, btn_ab_drucken, btn_help_ab})
        sideLayout->addRow(b);
    body->addWidget(side);
    layout->addLayout(body, 1);
}

// Reads the enabled state that selectMode sets, not the caption, so it stays false until a show
// has selected the closing mode.
bool Tabschl_brief::closingMode() const { return pn_abschluss->isEnabled(); }

// The base class runs first. Only a show after construction or after done() (m_closed true)
// centres the window and sets up a mode; a show that follows a plain hide keeps the current state
// and the letter being written.
void Tabschl_brief::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    if (!m_closed)
        return;
    m_closed = false;
    // Centres on the available area; for example, an area of 1920 x 1040 has its centre at (959,
    // 519) and a 1200 x 850 rect has its centre at (599, 424), so the window moves to (360, 95).
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    selectMode();
}

// The mode follows the caption compared exactly with "Abschluss"; any other caption, including an
// empty one, gives the letter mode.
void Tabschl_brief::selectMode()
{
    // Both panels are set first, so that a set-up that stops half-way leaves a usable window.
    const bool closing = caption() == QLatin1String("Abschluss");
    pn_abschluss->setEnabled(closing);
    pn_abschluss->setVisible(closing);
    pn_brief->setEnabled(!closing);
    pn_brief->setVisible(!closing);
    // FormShow runs through platform::runHandler like the window's other handlers, after both
    // panels are already set.
    platform::runHandler([this] { FormShow(); });
}

// Compares the caption again, so it agrees with selectMode only while the caption is unchanged
// between the two calls.
void Tabschl_brief::FormShow()
{
    if (caption() == QLatin1String("Abschluss"))
        abschluss();
    else
        brief();
}

// Adds nothing to the base class; the closing work happens in done().
void Tabschl_brief::closeEvent(QCloseEvent* event) { platform::Form::closeEvent(event); }

void Tabschl_brief::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the window: the letter being written would be gone.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    platform::Form::keyPressEvent(event);
}

// The m_closed guard runs FormClose once per shown session, even if done is reached more than
// once. It also makes the next show rebuild the mode.
void Tabschl_brief::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        platform::runHandler([this] { FormClose(); });
    }
    platform::Form::done(result);
}

// The menu item and the letter button both close the window normally, which leads to done() and
// FormClose.
void Tabschl_brief::Beenden1Click() { close(); }
void Tabschl_brief::btn_br_endeClick() { close(); }
// Each help button opens the help topic of its own mode.
void Tabschl_brief::btn_help_brClick() { platform::showHelpTopic(shared::kHelpBriefverkehr); }
void Tabschl_brief::btn_help_abClick() { platform::showHelpTopic(shared::kHelpSchlussrechnung); }

namespace {
// jobTitle names the job in the print queue (and a PDF printed into a file).
void printEditor(platform::RichTextEditor* editor, const QString& jobTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    printer.setCreator(QStringLiteral("Kontavo"));
    platform::PrintDialog dialog;
    if (!dialog.execute(printer))
        return;
    editor->print(printer);
}
const QString kLetterJob = QStringLiteral("Brief");
const QString kClosingJob = QStringLiteral("Schlussrechnung");
} // namespace

// The menu prints the editor of the current mode; the panel buttons always print their own editor,
// whatever the mode.
void Tabschl_brief::Drucken1Click()
{
    if (closingMode())
        printEditor(re_edit2, kClosingJob);
    else
        printEditor(re_edit1, kLetterJob);
}
void Tabschl_brief::btn_br_druckenClick() { printEditor(re_edit1, kLetterJob); }
void Tabschl_brief::btn_ab_druckenClick() { printEditor(re_edit2, kClosingJob); }
