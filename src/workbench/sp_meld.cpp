/*
 * A borderless dialog that offers two ways of saving the invoice held in the kontavo main window.
 * Both handlers first require a project name. They then fill fsave_open's labels and its choice,
 * let it propose a folder, show it modally and close themselves. The progress-payment path also
 * advances ed_az and lbl_sperre, and fills both progress-payment grids and their sums before it
 * records whether each grid grew. Showing the dialog disables that path while ed_az is below
 * lbl_sperre, and hiding it enables the path again.
 */
#include "workbench/sp_meld.h"
#include "shared/colors.h"

#include "shared/amounts.h"

#include "platform/errors.h"
#include "platform/folderlist.h"
#include "platform/handler.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "workbench/meld_2.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

Tsp_fenster* sp_fenster = nullptr;

namespace workbench {

// Example: "9" against "10" gives -1 because both are read as whole numbers, although text order
// would put "9" after "10". "abc" against "5" falls back to QString::compare, which compares by
// UTF-16 code units.
int compareAzNumbers(const QString& a, const QString& b)
{
    bool aWhole = false;
    bool bWhole = false;
    const qlonglong x = a.toLongLong(&aWhole);
    const qlonglong y = b.toLongLong(&bWhole);
    if (aWhole && bWhole)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a, b);
}

} // namespace workbench

namespace {

const QColor& kTitleBlue = shared::kColorTitleBlue;

// ed_az as a whole number, for the next number; a text that is none raises the conversion error.
int azNumber(const QString& text)
{
    const int n = shared::parseWholeNumber(text);
    // The largest int is taken as the failure mark of parseWholeNumber, so the text "2147483647"
    // also raises the error.
    if (n == std::numeric_limits<int>::max())
        throw platform::ConversionError(text, platform::ConversionError::Integer);
    return n;
}

} // namespace

Tsp_fenster::Tsp_fenster(QWidget* parent)
    : platform::Form(QStringLiteral("sp_fenster"), QStringLiteral("Rechnung speichern"), parent)
{
    // Without the system frame, the blue title bar below with its own close button takes the
    // frame's place.
    setBorderless(true);
    setClientSize(290, 128);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    pn_titel = new QWidget(this);
    pn_titel->setObjectName(QStringLiteral("pn_titel"));
    pn_titel->setAutoFillBackground(true);
    QPalette titlePalette = pn_titel->palette();
    titlePalette.setColor(QPalette::Window, kTitleBlue);
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titlePalette.setColor(QPalette::ButtonText, Qt::white); // the close button, readable on the blue
    pn_titel->setPalette(titlePalette);
    auto* titleRow = new QHBoxLayout(pn_titel);
    titleRow->setContentsMargins(6, 2, 2, 2);
    lbl_titel = new QLabel(QStringLiteral("Speichern"), pn_titel);
    lbl_titel->setObjectName(QStringLiteral("lbl_titel"));
    QFont titleFont = lbl_titel->font();
    titleFont.setBold(true);
    lbl_titel->setFont(titleFont);
    AdvRepeatButton4 = new QToolButton(pn_titel);
    AdvRepeatButton4->setObjectName(QStringLiteral("AdvRepeatButton4"));
    AdvRepeatButton4->setText(QStringLiteral("X"));
    AdvRepeatButton4->setFocusPolicy(Qt::NoFocus); // the title's close button: Enter must not land on it
    AdvRepeatButton4->setAutoRaise(true);
    titleRow->addWidget(lbl_titel, 1);
    titleRow->addWidget(AdvRepeatButton4);
    layout->addWidget(pn_titel);

    btn_sp_rech = new QPushButton(QStringLiteral("Als einfache Rechnung"), this);
    btn_sp_rech->setObjectName(QStringLiteral("btn_sp_rech"));
    btn_sp_az = new QPushButton(QStringLiteral("Rechnung als Abschlagszahlung (AZ)"), this);
    btn_sp_az->setObjectName(QStringLiteral("btn_sp_az"));
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(16, 4, 16, 0);
    buttons->addWidget(btn_sp_rech);
    buttons->addWidget(btn_sp_az);
    layout->addLayout(buttons);
    layout->addStretch(1);

    lbl_ed_file = new QLabel(this);
    lbl_ed_file->setObjectName(QStringLiteral("lbl_ed_file"));
    // Never shown; both handlers write the proposed file name into it.
    lbl_ed_file->hide();

    platform::connectHandler(btn_sp_rech, &QPushButton::clicked, this, &Tsp_fenster::btn_sp_rechClick);
    platform::connectHandler(btn_sp_az, &QPushButton::clicked, this, &Tsp_fenster::btn_sp_azClick);
    platform::connectHandler(AdvRepeatButton4, &QToolButton::clicked, this, &Tsp_fenster::AdvRepeatButton4Click);
}

void Tsp_fenster::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // FormShow runs only after the base class has handled the event.
    platform::runHandler([this] { FormShow(); });
}

void Tsp_fenster::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    // Re-enabling on every hide means each later show starts with the progress-payment button
    // enabled, however the window was closed.
    platform::runHandler([this] { FormClose(); });
}

void Tsp_fenster::FormShow()
{
    // Example: ed_az "2" and lbl_sperre "3" give -1, so the button is disabled. Equal numbers
    // leave it enabled.
    if (workbench::compareAzNumbers(kontavo->ed_az->text(), kontavo->lbl_sperre->text()) < 0)
        btn_sp_az->setEnabled(false);
}

void Tsp_fenster::FormClose() { btn_sp_az->setEnabled(true); }

void Tsp_fenster::AdvRepeatButton4Click() { close(); }

bool Tsp_fenster::projectNamed()
{
    if (!kontavo->ed_projekt->text().isEmpty())
        return true;
    meld2->lbl_meld_zeile1->setText(QStringLiteral("Bitte geben Sie erst ein"));
    meld2->lbl_meld_zeile2->setText(QStringLiteral("Projektnamen ein !"));
    // The message window is modal, so the handler returns only after the user has dismissed it.
    meld2->showModal();
    return false;
}

void Tsp_fenster::btn_sp_rechClick()
{
    if (!projectNamed())
        return;
    const QString name = kontavo->ed_projekt->text();
    lbl_ed_file->setText(name);
    fsave_open->lbl_vergleich->setText(name);
    fsave_open->lbl_az_alt->setText(kontavo->ed_az->text());
    // Unlike btn_sp_azClick, the first flag is false. The two grid flags are false because this
    // path adds no grid rows.
    fsave_open->choice = Tfsave_open::Choice{false, kontavo->ed_az->text(), false, false};
    // No folder hint is passed here, whereas the progress-payment path passes the status bar's
    // third panel.
    fsave_open->ordnerVorschlagen();
    fsave_open->showModal();
    // This runs only after the modal save window returns, so the save window reads the values set
    // above before this dialog hides.
    close();
}

void Tsp_fenster::btn_sp_azClick()
{
    if (!projectNamed())
        return;
    Tkontavo& w = *kontavo;
    const QString project = w.ed_projekt->text();
    const QString az = w.ed_az->text();
    QString name;
    // This is a text comparison: "1" and "12" are above "0", while "0" and "" are not. "-1" also
    // lands in the else branch because '-' sorts before '0'. A non-numeric text such as "x" sorts
    // above "0", so azNumber raises.
    if (QString::compare(az, QStringLiteral("0")) > 0) {
        // A number of 1 or more: the next one. A number that is no whole number stops here,
        // before anything changes.
        const int next = azNumber(az) + 1;
        fsave_open->lbl_az_alt->setText(az);
        // Example: ed_az "3" and project "Bad" give next 4, the name "4.AZ_Bad", and "4" in ed_az
        // and lbl_sperre.
        name = QString::number(next) + QStringLiteral(".AZ_") + project;
        w.ed_az->setText(QString::number(next));
        w.lbl_sperre->setText(QString::number(next));
    } else {
        // "0", or empty: "Abbrechen" gives back exactly this, not a number left from an earlier save.
        fsave_open->lbl_az_alt->setText(az);
        name = QStringLiteral("1.AZ_") + project;
        w.ed_az->setText(QStringLiteral("1"));
    }
    lbl_ed_file->setText(name);
    fsave_open->lbl_vergleich->setText(name);

    // The progress payment loaded (the one just closed) is carried into both grids.
    const int rows1 = w.az_grid->rowCount();
    w.az_dateneinf();
    w.updatesumme1();
    const int rows2 = w.az_grid2->rowCount();
    w.az_dateneinf2();
    w.updatesumme2();
    // After this line, lbl_sperre always equals the new ed_az, including "1" from the else branch.
    w.lbl_sperre->setText(w.ed_az->text());
    fsave_open->choice = Tfsave_open::Choice{true, w.ed_az->text(), w.az_grid->rowCount() > rows1,
                                             w.az_grid2->rowCount() > rows2};

    // Offer the loaded invoice's folder, else the one last used, else that of the invoice opened last.
    fsave_open->ordnerVorschlagen(w.StatusBar1->panelText(2));
    // Like the plain path, it closes only after the modal save window returns.
    fsave_open->showModal();
    close();
}
