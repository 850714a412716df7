/*
 * Builds the invoice preview window and drives its two views: the invoice page, a read-only
 * PageDocument inside a PageEditorView, and the overview canvas gm2. Only one of the two panels is
 * visible at a time. btn_azClick swaps the panels together with btn_az's caption, and
 * overviewShown reads that caption to decide what btn_printClick prints, while the zoom handlers
 * act on whichever panel is visible. The printer list is read by FormCreate on the first show or
 * the first print, and every close passes through done, which puts the window back to the invoice
 * view.
 */
#include "preview/vorschau.h"

#include "designer/formbuild.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/handler.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/pagesource.h"
#include "platform/previewcanvas.h"
#include "preview/azdruck.h"
#include "preview/druckauftrag.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Global pointer to the preview window; it starts null.
Tprintvorschau* printvorschau = nullptr;

namespace {

// Caption of btn_az while the invoice page is shown. btn_azClick and overviewShown compare the
// button text with it, so the caption also serves as the record of which view is shown.
const QString kAzVorschau = QStringLiteral("AZ-Vorschau");

// Creates a text-only tool button owned by parent, with the given object name and caption.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The items are the kZoomValues as text, in the same order, so an item's index is also an index
// into kZoomValues. Index -1 makes the box show no entry until one is picked.
QComboBox* valueBox(QWidget* parent, const char* name, const QString& hint)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int value : Tprintvorschau::kZoomValues)
        box->addItem(QString::number(value));
    box->setCurrentIndex(-1);
    box->setToolTip(hint);
    return box;
}

// value / 25.4 dots per millimetre, in single precision.
double dotsPerMm(int value) { return double(float(value / 25.4)); }

} // namespace

// The printer box stays empty until FormCreate runs.
Tprintvorschau::Tprintvorschau(QWidget* parent) : platform::Form(QStringLiteral("printvorschau"), QStringLiteral("Vorschau"), parent)
{
    buildControls();
}

Tprintvorschau::~Tprintvorschau() = default;

// Stacks, from top to bottom, the tool bar, the invoice panel, the overview panel and the printer
// bar. Both panels get stretch 1, so whichever of them is visible fills the space between the two
// fixed-height bars.
void Tprintvorschau::buildControls()
{
    resize(696, 480);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    AdvPanel1 = new QWidget(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(39);
    auto* top = new QHBoxLayout(AdvPanel1);
    top->setContentsMargins(4, 2, 4, 2);
    btn_printclose = toolButton(AdvPanel1, "btn_printclose", QStringLiteral("Schliessen"));
    btn_print = toolButton(AdvPanel1, "btn_print", QStringLiteral("Drucken"));
    btn_az = toolButton(AdvPanel1, "btn_az", kAzVorschau);
    bt_zom_pl = toolButton(AdvPanel1, "bt_zom_pl", QStringLiteral("+"));
    bt_zom_pl->setToolTip(QStringLiteral("vergrößern"));
    bt_zom_min = toolButton(AdvPanel1, "bt_zom_min", QStringLiteral("-"));
    bt_zom_min->setToolTip(QStringLiteral("Verkleinern"));
    cb_zoom = valueBox(AdvPanel1, "cb_zoom", QStringLiteral("Zoom"));
    cb_zoom_render = valueBox(AdvPanel1, "cb_zoom_render", QStringLiteral("Zomm"));
    for (QWidget* w : {static_cast<QWidget*>(btn_printclose), static_cast<QWidget*>(btn_print),
                       static_cast<QWidget*>(btn_az)})
        top->addWidget(w);
    top->addSpacing(16);
    top->addWidget(bt_zom_pl);
    top->addWidget(bt_zom_min);
    top->addWidget(new QLabel(QStringLiteral("Zoom:"), AdvPanel1));
    top->addWidget(cb_zoom);
    top->addWidget(new QLabel(QStringLiteral("Bild Qualität:"), AdvPanel1));
    top->addWidget(cb_zoom_render);
    top->addStretch(1);
    layout->addWidget(AdvPanel1);

    pn_rechnung = new QWidget(this);
    pn_rechnung->setObjectName(QStringLiteral("pn_rechnung"));
    auto* pageLayout = new QVBoxLayout(pn_rechnung);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The document belongs to the window, not to the panel. It is read-only and in browse mode.
    dtp_2 = new platform::PageDocument(this);
    dtp_2->setObjectName(QStringLiteral("dtp_2"));
    dtp_2->setReadOnly(true);
    dtp_2->setViewMode(platform::PageDocument::ViewMode::Browse);
    // The page view with its rulers in millimetres.
    m_pageEditor = new platform::PageEditorView(pn_rechnung);
    m_pageEditor->corner()->setToolTip(QStringLiteral("millimeter"));
    // dtp_2View is the page view inside the editor, not a widget of its own; zoom steps and the
    // screen resolution are applied to it.
    dtp_2View = m_pageEditor->page();
    dtp_2View->setObjectName(QStringLiteral("dtp_2View"));
    dtp_2View->setGridSize(2);
    dtp_2View->setDocument(dtp_2);
    pageLayout->addWidget(m_pageEditor);
    layout->addWidget(pn_rechnung, 1);

    pn_az = new QWidget(this);
    pn_az->setObjectName(QStringLiteral("pn_az"));
    auto* azLayout = new QVBoxLayout(pn_az);
    azLayout->setContentsMargins(0, 0, 0, 0);
    // The overview's starting zoom of 60 matches none of the kZoomValues.
    gm2 = new platform::PreviewCanvas(pn_az);
    gm2->setObjectName(QStringLiteral("gm2"));
    gm2->setZoom(60);
    gm2->setMargins(QMarginsF(12.7, 7.0, 10.0, 7.0));
    azLayout->addWidget(gm2);
    layout->addWidget(pn_az, 1);
    // Hidden at the start, so the window opens on the invoice page, which matches btn_az's first
    // caption.
    pn_az->hide();

    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setFixedHeight(34);
    auto* bottom = new QHBoxLayout(AdvPanel2);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Drucker:"), AdvPanel2));
    cb_drucker = new platform::ComboBox(AdvPanel2);
    cb_drucker->setObjectName(QStringLiteral("cb_drucker"));
    cb_drucker->setMinimumWidth(121);
    cb_drucker->setToolTip(QStringLiteral("Zoom"));
    bottom->addWidget(cb_drucker);
    bottom->addStretch(1);
    layout->addWidget(AdvPanel2);

    // The close command of the timer: the window closes whenever "Drucken" is disabled. It looks
    // when the button's state changes instead of every millisecond.
    Timer_prn = new QTimer(this);
    Timer_prn->setObjectName(QStringLiteral("Timer_prn"));
    // QTimer::start restarts a running timer, so several enable changes in a row lead to a single
    // check once the event loop runs.
    Timer_prn->setSingleShot(true);
    Timer_prn->setInterval(1);
    // The window filters btn_print's events so that it sees the button's EnabledChange (see
    // eventFilter).
    btn_print->installEventFilter(this);

    platform::connectHandler(btn_printclose, &QToolButton::clicked, this, &Tprintvorschau::btn_printcloseClick);
    platform::connectHandler(btn_print, &QToolButton::clicked, this, &Tprintvorschau::btn_printClick);
    platform::connectHandler(btn_az, &QToolButton::clicked, this, &Tprintvorschau::btn_azClick);
    platform::connectHandler(bt_zom_pl, &QToolButton::clicked, this, &Tprintvorschau::bt_zom_plClick);
    platform::connectHandler(bt_zom_min, &QToolButton::clicked, this, &Tprintvorschau::bt_zom_minClick);
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. Because of this,
    // showZoomInBox can set the index without running cb_zoomChange again.
    platform::connectHandler(cb_zoom, qOverload<int>(&QComboBox::activated), this, &Tprintvorschau::cb_zoomChange);
    platform::connectHandler(cb_zoom_render, qOverload<int>(&QComboBox::activated), this,
                             &Tprintvorschau::cb_zoom_renderChange);
    platform::connectHandler(Timer_prn, &QTimer::timeout, this, &Tprintvorschau::Timer_prnTimer);
}

void Tprintvorschau::FormCreate()
{
    // If the print system returns no names, the box stays empty, and FormShow and btn_printClick
    // call this again the next time.
    m_printersRead = true;
    // The text is read before setItems replaces the items; the default printer is used only when
    // no name was set.
    const QString chosen = cb_drucker->text(); // a printer named before the box was filled stays
    cb_drucker->setItems(platform::PrintDialog::printerNames());
    cb_drucker->setText(chosen.isEmpty() ? GetDefaultPrinter() : chosen);
}

QString Tprintvorschau::GetDefaultPrinter() const { return platform::PrintDialog::defaultPrinterName(); }

// Only non-spontaneous show events, the ones the program itself causes, maximise the window and
// compose the page again. Spontaneous ones, such as the window system restoring a minimised
// window, leave the page as it is.
void Tprintvorschau::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    if (!event->spontaneous()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        platform::runHandler([this] { FormShow(); });
    }
}

void Tprintvorschau::FormShow()
{
    // A print system that had no printer to offer at the first show (not yet started, or the
    // printers added later) is asked again.
    if (!m_printersRead || cb_drucker->items().isEmpty())
        FormCreate();
    // Clearing first makes each show place the standard form on an empty page instead of adding to
    // the items from the last show.
    dtp_2->clearPage();
    dtp_standard_2();
}

void Tprintvorschau::dtp_standard_2()
{
    // The form file mstand.ini is taken from the program folder and read with the current window
    // values and the loader rules for the invoice page.
    const QStringList messages =
        designer::loadStandardForm(*dtp_2, platform::programFile(QStringLiteral("mstand.ini")),
                                   designer::FormValues::fromWindows(), nullptr, designer::LoaderRules::invoicePage());
    if (!messages.isEmpty())
        platform::MessageBox::show(messages.join(QLatin1Char('\n')));
}

void Tprintvorschau::az_druck()
{
    // The overview is redrawn each time it is opened, from the current values and the logo file
    // stlogo.bmp.
    preview::drawOverview(*gm2, preview::OverviewValues::fromWindows(), platform::programFile(QStringLiteral("stlogo.bmp")));
}

// True while btn_az carries any caption other than "AZ-Vorschau", which is "Zurück" after
// btn_azClick.
bool Tprintvorschau::overviewShown() const { return btn_az->text() != kAzVorschau; }

void Tprintvorschau::btn_azClick()
{
    // From the invoice page, this shows and redraws the overview. The way back turns the render
    // box on again, because cb_zoom_renderChange turns it off while the overview is shown.
    if (btn_az->text() == kAzVorschau) {
        pn_az->show();
        pn_rechnung->hide();
        btn_az->setText(QStringLiteral("Zurück"));
        az_druck();
    } else {
        pn_az->hide();
        pn_rechnung->show();
        btn_az->setText(kAzVorschau);
        cb_zoom_render->setEnabled(true);
    }
}

void Tprintvorschau::cb_zoomChange()
{
    const int index = cb_zoom->currentIndex();
    // An index of -1 (no entry) or anything past the five kZoomValues is ignored.
    if (index < 0 || index >= 5)
        return;
    // The same value means a percent zoom on the overview, but dots per millimetre on the invoice
    // page: item 300 gives 300 / 25.4 ≈ 11.81.
    if (pn_az->isVisibleTo(this))
        gm2->setZoom(kZoomValues[index]);
    else
        dtp_2View->setScreenDpm(dotsPerMm(kZoomValues[index]));
}

void Tprintvorschau::cb_zoom_renderChange()
{
    const int index = cb_zoom_render->currentIndex();
    // Indexes outside the five items are ignored, as in cb_zoomChange.
    if (index < 0 || index >= 5)
        return;
    // The render quality belongs to the invoice page; it rests while the overview is shown.
    if (pn_az->isVisibleTo(this)) {
        cb_zoom_render->setEnabled(false);
        return;
    }
    cb_zoom_render->setEnabled(true);
    // The render quality goes to the document, not the view, so it is separate from the screen
    // zoom that cb_zoomChange sets on dtp_2View.
    dtp_2->setRenderDpm(dotsPerMm(kZoomValues[index]));
}

void Tprintvorschau::bt_zom_plClick()
{
    if (pn_az->isVisibleTo(this))
        gm2->zoomIn();
    else
        dtp_2View->zoomIn();
    // After the step, the zoom box is updated to the entry that matches the new zoom, if any.
    showZoomInBox();
}

void Tprintvorschau::bt_zom_minClick()
{
    if (pn_az->isVisibleTo(this))
        gm2->zoomOut();
    else
        dtp_2View->zoomOut();
    // As with zoom in, the zoom box is updated after the step.
    showZoomInBox();
}

void Tprintvorschau::showZoomInBox()
{
    // The entry that names the zoom shown now (dots per inch of the page view, percent of the
    // overview); after a step of "+" or "-" mostly none, and the box is left empty.
    const double shown = pn_az->isVisibleTo(this) ? gm2->zoom() : dtp_2View->scale() * 25.4;
    // The values are at least 50 apart, so with a tolerance of 0.5 at most one entry matches. For
    // example, a page scale of 11.81 dots per millimetre times 25.4 gives 300, which picks entry
    // 3.
    int entry = -1;
    for (int i = 0; i < 5; ++i)
        if (std::abs(kZoomValues[i] - shown) < 0.5)
            entry = i;
    cb_zoom->setCurrentIndex(entry);
}

void Tprintvorschau::btn_printcloseClick() { close(); }

// Puts the window into the same state as btn_azClick's way back, ready for the next show. The zoom
// values and the printer choice are left unchanged.
void Tprintvorschau::FormClose()
{
    pn_rechnung->show();
    pn_az->hide();
    btn_az->setText(kAzVorschau);
    cb_zoom_render->setEnabled(true);
}

void Tprintvorschau::done(int result)
{
    // Every way of closing (the close box, Escape, the close button) ends here.
    platform::runHandler([this] { FormClose(); });
    // FormClose's reset runs before the base class ends the dialog.
    platform::Form::done(result);
}

void Tprintvorschau::Timer_prnTimer()
{
    // A disabled button closes only a visible window; while the window is hidden, the timeout does
    // nothing.
    if (!btn_print->isEnabled() && isVisible())
        close();
}

bool Tprintvorschau::eventFilter(QObject* watched, QEvent* event)
{
    // Here the change only starts the timer, and the check itself runs in Timer_prnTimer. Every
    // event, this one included, is then passed on to the base filter.
    if (watched == btn_print && event->type() == QEvent::EnabledChange)
        Timer_prn->start();
    return platform::Form::eventFilter(watched, event);
}

void Tprintvorschau::btn_printClick()
{
    // The printers are read on demand, as FormShow does, so that a print before the first show
    // still has a printer list.
    if (!m_printersRead || cb_drucker->items().isEmpty())
        FormCreate();
    // invoicePage, sources and job live only for the length of this call, and the PDF callback
    // captures them by reference.
    const platform::DocumentPageSource invoicePage(*dtp_2);
    const bool overview = overviewShown();
    // Exactly one page source is used: the canvas while the overview is shown, otherwise the
    // invoice page. The job name follows the same choice.
    const platform::PageSources sources = {overview ? static_cast<const platform::PageSource*>(gm2) : &invoicePage};
    const QString job = overview ? QStringLiteral("Abschlagszahlungen") : QStringLiteral("Rechnung");
    // The callback sets up a save dialog for a .pdf file and exports the same sources under the
    // same job name.
    preview::printJob(job, sources, cb_drucker->text(), [&] {
        platform::SaveDialog dialog;
        dialog.Title = QStringLiteral("Seite als *.Pdf speichern");
        dialog.Filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
        dialog.DefaultExt = QStringLiteral(".pdf");
        preview::exportPdf(dialog, job, sources);
    });
}
