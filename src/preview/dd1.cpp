/*
 * Shows the printed pages of the measurement grid or of the line-item grid in one of two page
 * boxes, whichever the opener made visible before showing the window. On a show the program itself
 * makes, the window maximises and each visible box builds its pages anew from its grid. The print
 * button hands that box's pages to printJob, which offers a PDF export when no printer is
 * installed. Every way of closing passes through done into FormClose, which empties both boxes
 * and, when kontavo exists, sets both grids' column widths back to the fixed values scaled to the
 * screen.
 */
#include "preview/dd1.h"

#include "platform/dialogs.h"
#include "platform/gridpages.h"
#include "platform/handler.h"
#include "platform/pagebox.h"
#include "platform/stringgrid.h"
#include "preview/druckauftrag.h"
#include "workbench/r_rech.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TPagePreview* PagePreview = nullptr;

TPagePreview::TPagePreview(QWidget* parent) : platform::Form(QStringLiteral("PagePreview"), QStringLiteral("Vorschau"), parent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PaintBox1 = new platform::PageBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Both boxes start hidden; showEvent, shownBox and the print button all go by which one the
    // opener shows.
    PaintBox1->hide();
    layout->addWidget(PaintBox1, 1);
    PaintBox2 = new platform::PageBox(this);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->hide();
    layout->addWidget(PaintBox2, 1);
    layout->addStretch(0);

    AdvPanel1 = new QWidget(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(38);
    AdvPanel1->setAutoFillBackground(true);
    QPalette blue = AdvPanel1->palette();
    blue.setColor(QPalette::Window, QColor(168, 208, 255));
    AdvPanel1->setPalette(blue);
    auto* panel = new QHBoxLayout(AdvPanel1);
    panel->setContentsMargins(4, 2, 4, 2);
    btn_gridprint = new QToolButton(AdvPanel1);
    btn_gridprint->setObjectName(QStringLiteral("btn_gridprint"));
    btn_gridprint->setText(QStringLiteral("Drucken"));
    panel->addWidget(btn_gridprint);
    panel->addStretch(1);
    layout->addWidget(AdvPanel1);

    platform::connectHandler(btn_gridprint, &QToolButton::clicked, this, &TPagePreview::btn_gridprintClick);
}

void TPagePreview::showBox(platform::PageBox* box)
{
    box->show();
}

void TPagePreview::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring the window from
    // minimised, so only a show by the program maximises the window and lays out the pages again.
    if (event->spontaneous())
        return;
    setWindowState(windowState() | Qt::WindowMaximized);
    platform::runHandler([this] {
        // isVisibleTo(this) tests the box against the window rather than the screen, so it already
        // holds while the window is still being shown.
        if (PaintBox1->isVisibleTo(this))
            PaintBox1Paint();
        if (PaintBox2->isVisibleTo(this))
            PaintBox2Paint();
    });
}

void TPagePreview::PaintBox1Paint()
{
    // Each call replaces the box's page source with a new GridPages over the grid as it is now, so
    // edits made since the last showing appear. Unlike FormClose, this does not test kontavo for
    // null.
    PaintBox1->setPages(std::make_unique<platform::GridPages>(*kontavo->aufmass_grid));
}

void TPagePreview::PaintBox2Paint()
{
    PaintBox2->setPages(std::make_unique<platform::GridPages>(*kontavo->asg1_grid));
}

platform::PageBox* TPagePreview::shownBox() const
{
    // If both boxes are visible, the measurement sheet's box wins.
    if (PaintBox1->isVisibleTo(this))
        return PaintBox1;
    if (PaintBox2->isVisibleTo(this))
        return PaintBox2;
    return nullptr;
}

void TPagePreview::btn_gridprintClick()
{
    platform::PageBox* box = shownBox();
    // Nothing is printed when no box is visible or when the visible box has no pages yet.
    if (!box || !box->pages())
        return;
    const platform::PageSources sources = {box->pages()};
    // Every setPages in this file passes either a GridPages or null, and null was ruled out just
    // above.
    const QString title = static_cast<const platform::GridPages*>(box->pages())->title();
    // The empty printer name makes printJob ask with the print dialog. The lambda captures by
    // reference, which holds because printJob runs offerPdf before it returns.
    preview::printJob(title, sources, QString(), [&] {
        platform::SaveDialog dialog;
        dialog.Title = QStringLiteral("Seiten als *.Pdf speichern");
        dialog.Filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
        dialog.DefaultExt = QStringLiteral(".pdf");
        preview::exportPdf(dialog, title, sources);
    });
}

void TPagePreview::FormClose()
{
    PaintBox1->hide();
    // Dropping the page sources means the next showing builds fresh pages, and the print button
    // finds nothing to print until then.
    PaintBox1->setPages(nullptr);
    PaintBox2->hide();
    PaintBox2->setPages(nullptr);
    if (!kontavo)
        return;
    // The fixed widths as the window's scaling to the screen shows them, so that they keep their
    // proportion to the scaled fonts (the pages would cut the texts otherwise).
    platform::StringGrid* aufmass = kontavo->aufmass_grid;
    // The 12 and 6 column counts match the lengths of kAufmassWidths and kLineItemWidths.
    for (int col = 0; col < 12; ++col)
        aufmass->setColWidth(col, aufmass->scaledSize(kAufmassWidths[col]));
    platform::StringGrid* lineItems = kontavo->asg1_grid;
    for (int col = 0; col < 6; ++col)
        lineItems->setColWidth(col, lineItems->scaledSize(kLineItemWidths[col]));
}

void TPagePreview::done(int result)
{
    // Every way of closing (the close box, Escape, the close button) ends here.
    platform::runHandler([this] { FormClose(); });
    // FormClose runs before the base class closes the window, so the boxes are already empty when
    // it goes.
    platform::Form::done(result);
}
