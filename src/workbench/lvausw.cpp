/*
 * Fills a two-column list with the main window's main positions each time the window is shown. A
 * click hands the item's number and text to takeOver, which writes them into the current row of
 * asg1_grid and into the main window's position and description fields.
 */
#include "workbench/lvausw.h"

#include "platform/columnlistbox.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "workbench/lineitems.h"
#include "workbench/r_rech.h"

#include <QLineEdit>
#include <QVBoxLayout>

// Set by createWindows and reset by destroyWindows.
Tlv_h_auswahl* lv_h_auswahl = nullptr;

namespace {
// Whether the columns that carry a line (0, 1, 2, 4, 5) of a row all hold text.
bool lineColumnsComplete(const platform::StringGrid& grid, int row)
{
    // Column 3 is not checked.
    for (const int col : {0, 1, 2, 4, 5}) {
        if (grid.cell(col, row).isEmpty())
            return false;
    }
    return true;
}
} // namespace

Tlv_h_auswahl::Tlv_h_auswahl(QWidget* parent)
    : platform::Form(QStringLiteral("lv_h_auswahl"), QStringLiteral("LV-Hauptpositionen"), parent)
{
    setClientSize(323, 346);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    layout->addWidget(Panel1);

    ColLB_lv_h = new platform::ColumnListBox(this);
    ColLB_lv_h->setObjectName(QStringLiteral("ColLB_lv_h"));
    ColLB_lv_h->addColumn(100);
    ColLB_lv_h->addColumn(100);
    layout->addWidget(ColLB_lv_h, 1);

    platform::connectHandler(ColLB_lv_h, &platform::ColumnListBox::itemClicked, this,
                             &Tlv_h_auswahl::ColLB_lv_hClick);
}

void Tlv_h_auswahl::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Running FormShow after the base show means the list is refilled on every show, so changes
    // made in the main window since the last show appear.
    platform::runHandler([this] { FormShow(); });
}

void Tlv_h_auswahl::FormShow() { ColLB_lv_h->assign(*kontavo->clb_Lvhaupt); }

void Tlv_h_auswahl::ColLB_lv_hClick(int index)
{
    // The check keeps a stale or negative index from reaching texts().
    if (index < 0 || index >= ColLB_lv_h->count())
        return;
    takeOver(ColLB_lv_h->texts(index));
}

void Tlv_h_auswahl::takeOver(const QStringList& item)
{
    // value() gives an empty text for an item with fewer than two texts, so a short item fills
    // with empty text rather than failing.
    const QString number = item.value(0);
    const QString text = item.value(1);

    platform::StringGrid& grid = *kontavo->asg1_grid;
    QLineEdit* position = kontavo->lvPickHauptpos;
    QLineEdit* description = kontavo->lvPickBezeich;
    // A field that does not exist counts as empty, so the pair is then incomplete.
    const bool pairComplete =
        position && description && !position->text().isEmpty() && !description->text().isEmpty();

    const int row = grid.row();
    if (workbench::isItemRow(grid.model(), row)) {
        // A row that already holds part of a line keeps its texts, so a filled row is never
        // overwritten.
        if (workbench::lineColumnsEmpty(grid.model(), row)) {
            grid.setCell(0, row, number);
            grid.setCell(1, row, text);
        }
        // A complete line and a complete measurement pair leave nothing to fill: the window
        // stays open.
        if (lineColumnsComplete(grid, row) && pairComplete)
            return;
    }

    // Both fields are set together, even when one of them was already filled. Example: an empty
    // row with a complete pair gets columns 0 and 1, is still not complete (2, 4 and 5 are empty),
    // leaves the fields alone and closes.
    if (!pairComplete) {
        if (position)
            position->setText(number);
        if (description)
            description->setText(text);
    }
    // This is also reached for a header, footer or missing current row.
    close();
}
