/*
 * Customer list window: thirteen fields in a form beside a multi-select column list, which is read
 * from "kdndat.dat" in the program folder on every show and written back on close. The controls
 * are built in makeLateControls, not in the constructor, so that must have run before the window
 * is shown, since FormShow uses the list. Adding turns the field texts into one list row, deleting
 * drops the selected rows, and clicking a row fills the fields and copies its first eight texts to
 * the global form's invoice fields. A failed read sets m_loadFailed, and closing then keeps the
 * unreadable file, either untouched or renamed aside before writing.
 */
#include "workbench/kdn.h"
#include "shared/colors.h"

#include "platform/fields.h"

#include "platform/application.h"
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "workbench/lvfiles.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>

Tkunden* kunden = nullptr;

namespace {
const QString kFileName = QStringLiteral("kdndat.dat");
// Background that the fields get while they have focus; cb_land gets it by hand in cb_landEnter.
const QColor& kFocusColor = shared::kColorSkyBlue;
// One per field: fieldTexts yields this many texts in a fixed order, and the list gets this many
// columns.
constexpr int kFieldCount = 13;

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

// Only the frame is set up here; every control comes from makeLateControls.
Tkunden::Tkunden(QWidget* parent) : platform::Form(QStringLiteral("kunden"), QStringLiteral("Kunden - Liste"), parent)
{
    setBorderless(true);
    setClientSize(480, 366);
}

void Tkunden::makeLateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(palette);
    auto* buttons = new QHBoxLayout(Panel1);
    btn_kdn_hinzu = button(Panel1, "btn_kdn_hinzu", QStringLiteral("In Kundenliste zufügen"));
    btn_kdn_del = button(Panel1, "btn_kdn_del", QStringLiteral("Aus Kundenliste löschen"));
    btn_kdn_abbr = button(Panel1, "btn_kdn_abbr", QStringLiteral("Schliessen"));
    AdvRepeatButton4 = new QToolButton(Panel1);
    AdvRepeatButton4->setObjectName(QStringLiteral("AdvRepeatButton4"));
    AdvRepeatButton4->setText(QStringLiteral("X"));
    AdvRepeatButton4->setFocusPolicy(Qt::NoFocus); // the title's close button: Enter must not land on it
    AdvRepeatButton4->setAutoRaise(true);
    buttons->addWidget(btn_kdn_hinzu);
    buttons->addWidget(btn_kdn_del);
    buttons->addWidget(btn_kdn_abbr);
    buttons->addStretch(1);
    buttons->addWidget(AdvRepeatButton4, 0, Qt::AlignTop);
    layout->addWidget(Panel1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(body, 1);

    auto* form = new QFormLayout;
    ed_knr = platform::newTextField(this, "ed_knr", 6, kFocusColor);
    ed_firma1 = platform::newTextField(this, "ed_firma1", 42, kFocusColor);
    ed_firma2 = platform::newTextField(this, "ed_firma2", 25, kFocusColor);
    ed_adress = platform::newTextField(this, "ed_adress", 25, kFocusColor);
    ed_adress2 = platform::newTextField(this, "ed_adress2", 25, kFocusColor);
    cb_land = new platform::ComboBox(this);
    cb_land->setObjectName(QStringLiteral("cb_land"));
    cb_land->setSorted(true);
    cb_land->setItems({"A", "B", "CH", "D", "DK", "E", "F", "I", "L", "NL", "P", "PL", "S", "USA"});
    // Three characters, the length of the longest code in the list, "USA".
    platform::setTypingLimit(cb_land->lineEdit(), 3);
    ed_plz = platform::newTextField(this, "ed_plz", 5, kFocusColor);
    ed_ort = platform::newTextField(this, "ed_ort", 25, kFocusColor);
    ed_tel = platform::newTextField(this, "ed_tel", 20, kFocusColor);
    ed_handy = platform::newTextField(this, "ed_handy", 0, kFocusColor);
    ed_fax = platform::newTextField(this, "ed_fax", 0, kFocusColor);
    ed_email = platform::newTextField(this, "ed_email", 0, kFocusColor);
    ed_web = platform::newTextField(this, "ed_web", 0, kFocusColor);
    form->addRow(QStringLiteral("Kunden-Nr.:"), ed_knr);
    form->addRow(QStringLiteral("Firma / Name :"), ed_firma1);
    form->addRow(QStringLiteral("Ansprechpartner / Vorname:"), ed_firma2);
    form->addRow(QStringLiteral("Adresse / Strasse:"), ed_adress);
    form->addRow(QStringLiteral("Adresse 2 / Ansprechpartner:"), ed_adress2);
    form->addRow(QStringLiteral("Land:"), cb_land);
    form->addRow(QStringLiteral("Plz:"), ed_plz);
    form->addRow(QStringLiteral("Ort:"), ed_ort);
    form->addRow(QStringLiteral("Telefon:"), ed_tel);
    form->addRow(QStringLiteral("Mobil:"), ed_handy);
    form->addRow(QStringLiteral("Fax:"), ed_fax);
    form->addRow(QStringLiteral("Email:"), ed_email);
    form->addRow(QStringLiteral("Web:"), ed_web);
    // Wide enough for a company name; the window grows with its fields.
    platform::setMinimumTextWidth({ed_firma1, ed_firma2, ed_adress, ed_adress2, ed_ort, ed_email, ed_web}, 34);
    body->addLayout(form);

    auto* listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(QStringLiteral("Kunden-Liste"), this));
    ColumnLB_kdn = new platform::ColumnListBox(this);
    ColumnLB_kdn->setObjectName(QStringLiteral("ColumnLB_kdn"));
    ColumnLB_kdn->setMultiSelect(true);
    // Only the first three columns (number, name, contact) get these values; the loop below adds
    // the rest, so each row has one column per field.
    ColumnLB_kdn->addColumn(45);
    ColumnLB_kdn->addColumn(235, shared::kColorTextColumn);
    ColumnLB_kdn->addColumn(100);
    for (int i = 3; i < kFieldCount; ++i)
        ColumnLB_kdn->addColumn(0);
    listBox->addWidget(ColumnLB_kdn, 1);
    body->addLayout(listBox, 1);
    // Number and name of the customers shown whole beside the fields: the window grows as needed.
    platform::setMinimumTextWidth({ColumnLB_kdn}, 40);
    // The size hint wins where the fields and list need more room, but never below the size set in
    // the constructor.
    resize(sizeHint().expandedTo(QSize(480, 366)));

    platform::keepOnOneLine(this); // a customer is one line of "kdndat.dat"
    platform::connectHandler(btn_kdn_hinzu, &QPushButton::clicked, this, &Tkunden::btn_kdn_hinzuClick);
    platform::connectHandler(btn_kdn_del, &QPushButton::clicked, this, &Tkunden::btn_kdn_delClick);
    platform::connectHandler(btn_kdn_abbr, &QPushButton::clicked, this, &Tkunden::btn_kdn_abbrClick);
    platform::connectHandler(AdvRepeatButton4, &QToolButton::clicked, this, &Tkunden::AdvRepeatButton4Click);
    platform::connectHandler(ColumnLB_kdn, &platform::ColumnListBox::itemClicked, this, &Tkunden::ColumnLB_kdnClick);
    // Leaving the list or the last field sends focus back to the number field (see
    // focusMovedWithin).
    platform::onExit(ColumnLB_kdn, [this] { ColumnLB_kdnExit(); });
    platform::onExit(ed_web, [this] { ed_webExit(); });
    // The country box starts white; cb_landEnter and cb_landExit swap its color as the text fields
    // do on their own.
    platform::setBackgroundColor(cb_land, Qt::white);
    platform::onEnter(cb_land, [this] { cb_landEnter(); });
    platform::onExit(cb_land, [this] { cb_landExit(); });
}

void Tkunden::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // FormShow can throw the message for an unreadable list; it runs through runHandler rather
    // than letting that leave showEvent.
    platform::runHandler([this] { FormShow(); });
}

void Tkunden::done(int result)
{
    bool stored = false;
    // stored is set only once FormClose has returned without throwing, including its early return
    // after the user declines saving.
    platform::runHandler([&] {
        FormClose();
        stored = true;
    });
    // If FormClose threw, for example because the rename failed, the window stays open and the
    // list is not lost.
    if (stored)
        Form::done(result);
}

void Tkunden::FormShow()
{
    // Cleared first so that each show holds only what the file holds, and a failed read leaves the
    // list empty.
    ColumnLB_kdn->clear();
    m_loadFailed = false;
    const QString path = platform::programFile(kFileName);
    // Before the first customer is stored there is no file: that is an empty list.
    if (!QFileInfo::exists(path))
        return;
    // Only this error type sets the flag; any other exception from the read leaves m_loadFailed
    // false.
    try {
        workbench::readColumnListFile(path, *ColumnLB_kdn);
    } catch (const platform::KontavoError&) {
        m_loadFailed = true;
        throw platform::KontavoError(
            QStringLiteral("Die Kundenliste \"%1\" kann nicht gelesen werden.\r"
                           "Die Liste bleibt leer, und die Datei wird beim Schliessen nicht überschrieben.")
                .arg(path));
    }
}

// ".alt", ".alt2", ...
QString Tkunden::keptName(const QString& path)
{
    // Takes the first free name: with "kdndat.dat.alt" taken, it tries "kdndat.dat.alt2", then
    // "alt3". isSymLink also counts a broken link as taken, since exists() is false for one.
    QString name = path + QStringLiteral(".alt");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + QStringLiteral(".alt") + QString::number(n);
    return name;
}

void Tkunden::FormClose()
{
    const QString path = platform::programFile(kFileName);
    if (m_loadFailed) {
        // What the list holds now is not what the file holds: the file is kept, unless the user
        // wants the customers typed since stored; then it is kept under another name.
        const QString kept = keptName(path);
        // An empty list has nothing worth storing, so it is treated like declining: the file stays
        // as it is.
        if (ColumnLB_kdn->count() == 0 ||
            !platform::MessageBox::confirm(
                QStringLiteral("Die Datei \"%1\" konnte beim Öffnen nicht gelesen werden.\r"
                               "Soll die Liste mit den eingegebenen Kunden gespeichert werden? "
                               "Die alte Datei wird als \"%2\" aufbewahrt.")
                    .arg(path, QFileInfo(kept).fileName()))) {
            platform::MessageBox::show(
                QStringLiteral("Die Kundenliste wurde nicht gespeichert, weil die Datei \"%1\" beim Öffnen "
                               "nicht gelesen werden konnte.")
                    .arg(path));
            // Returns without throwing, so done() still closes the window and the customers typed
            // since opening are dropped.
            return;
        }
        // The old file is moved aside before the write, so writing can never overwrite it.
        if (!QFile::rename(path, kept))
            throw platform::KontavoError(
                QStringLiteral("Die Datei \"%1\" kann nicht in \"%2\" umbenannt werden. Die Kundenliste wurde nicht "
                               "gespeichert.")
                    .arg(path, kept));
        // From here on the list counts as the file's content; a later close writes without asking.
        m_loadFailed = false;
    }
    workbench::writeColumnListFile(path, *ColumnLB_kdn);
}

// Texts the file cannot hold are refused with a message; the fields keep them.
void Tkunden::btn_kdn_hinzuClick()
{
    const QStringList texts = fieldTexts();
    workbench::requireStorableTexts(texts);
    ColumnLB_kdn->addItem(texts);
    // Reached only when requireStorableTexts did not throw, so refused texts stay in the fields.
    clearFields();
}

void Tkunden::btn_kdn_delClick()
{
    // Runs from the end so removals do not shift rows still to be checked: with rows 1 and 2
    // selected, a forward pass would remove 1, move old row 2 to index 1 and then skip it.
    for (int i = ColumnLB_kdn->count() - 1; i >= 0; --i) {
        if (ColumnLB_kdn->isSelected(i))
            ColumnLB_kdn->removeItem(i);
    }
    clearFields();
}

void Tkunden::btn_kdn_abbrClick() { close(); }

void Tkunden::AdvRepeatButton4Click() { close(); }

void Tkunden::ColumnLB_kdnClick(int index)
{
    // Ignores clicks that name no row, such as a click below the last one.
    if (index < 0 || index >= ColumnLB_kdn->count())
        return;
    const QStringList texts = ColumnLB_kdn->texts(index);
    setFieldTexts(texts);
    // The list keeps showing number and name from the left, however long the name.
    ColumnLB_kdn->horizontalScrollBar()->setValue(0);
    // Only the first eight texts go to the invoice; phone, mobile, fax, email and web stay in this
    // window. value() gives an empty text for a short row.
    kontavo->ed_knr_rech->setText(texts.value(0));
    kontavo->ed_firma1_rech->setText(texts.value(1));
    kontavo->ed_firma2_rech->setText(texts.value(2));
    kontavo->ed_adress_rech->setText(texts.value(3));
    kontavo->ed_adress2_rech->setText(texts.value(4));
    kontavo->cb_land_rech->setText(texts.value(5));
    kontavo->ed_plz_rech->setText(texts.value(6));
    kontavo->ed_ort_rech->setText(texts.value(7));
    // A name longer than its field is shown from its start.
    for (QLineEdit* field : {kontavo->ed_knr_rech, kontavo->ed_firma1_rech, kontavo->ed_firma2_rech,
                             kontavo->ed_adress_rech, kontavo->ed_adress2_rech, kontavo->ed_plz_rech,
                             kontavo->ed_ort_rech})
        field->setCursorPosition(0);
}

namespace {
// Whether the focus has just moved to another control of window (and not to another window or a
// popup, and not away because the window closes).
bool focusMovedWithin(const QWidget* window)
{
    // The widget that has focus now, which is null when no widget of the application has it.
    const QWidget* now = QApplication::focusWidget();
    return window->isVisible() && now && now->window() == window;
}
} // namespace

void Tkunden::ColumnLB_kdnExit()
{
    // Focus that moved on within this window goes back to the number field, so tabbing past the
    // list starts the next entry; leaving for another window does not pull it back.
    if (focusMovedWithin(this))
        ed_knr->setFocus();
}

void Tkunden::ed_webExit()
{
    if (focusMovedWithin(this))
        ed_knr->setFocus();
}

// The country box is a combo box and is colored by hand, the same way the text fields are colored
// while focused.
void Tkunden::cb_landEnter() { platform::setBackgroundColor(cb_land, kFocusColor); }

void Tkunden::cb_landExit() { platform::setBackgroundColor(cb_land, Qt::white); }

QStringList Tkunden::fieldTexts() const
{
    // This order is the column order of the list and of each line of the file; setFieldTexts reads
    // the same indexes back.
    return {ed_knr->text(),  ed_firma1->text(), ed_firma2->text(), ed_adress->text(), ed_adress2->text(),
            cb_land->text(), ed_plz->text(),    ed_ort->text(),    ed_tel->text(),    ed_handy->text(),
            ed_fax->text(),  ed_email->text(),  ed_web->text()};
}

void Tkunden::setFieldTexts(const QStringList& texts)
{
    // value() yields an empty text for any index the list lacks, so a shorter list clears the
    // remaining fields.
    ed_knr->setText(texts.value(0));
    ed_firma1->setText(texts.value(1));
    ed_firma2->setText(texts.value(2));
    ed_adress->setText(texts.value(3));
    ed_adress2->setText(texts.value(4));
    cb_land->setText(texts.value(5));
    ed_plz->setText(texts.value(6));
    ed_ort->setText(texts.value(7));
    ed_tel->setText(texts.value(8));
    ed_handy->setText(texts.value(9));
    ed_fax->setText(texts.value(10));
    ed_email->setText(texts.value(11));
    ed_web->setText(texts.value(12));
}

// An empty list clears all thirteen fields through value()'s empty default.
void Tkunden::clearFields() { setFieldTexts({}); }
