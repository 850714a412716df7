// The form designer's field list, shape list, drawing tools and property commands.
#include "designer/designertables.h"
#include "designer/dtpfrm.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"

#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

using platform::PageShape;

namespace {

// Role under which each shape-list entry stores its shape's id. shapeOfEntry and entryOfShape
// match entries to shapes through it.
constexpr int kShapeIdRole = Qt::UserRole;

} // namespace

// ---- field list --------------------------------------------------------------------------------

void Tfrmdtp::dtp_ShapeCount()
{
    // Only clears the page selection. The field and list commands call it before selecting their
    // own shapes.
    dtp_1->clearSelection();
}

void Tfrmdtp::dtp_AShapeLeer()
{
    // Acts only when the last selected shape is a text shape. An empty text also gets placeholder
    // text, while a non-empty one keeps its text and only changes colour.
    auto* text = dynamic_cast<platform::TextShape*>(dtp_1->lastSelectedShape());
    if (!text)
        return;
    text->setFontColor(255);
    if (text->text().isEmpty())
        text->setText(QStringLiteral("Keine Daten"));
}

void Tfrmdtp::slb_1SubItemClick(int section, int entry)
{
    const auto& sections = designer::fieldSections();
    // Out-of-range indexes are ignored before the field table is read.
    if (section < 0 || section >= sections.size() || entry < 0 || entry >= sections[section].entries.size())
        return;
    const designer::FieldEntry& field = sections[section].entries[entry];
    dtp_ShapeCount();
    const QString name = QString::fromLatin1(field.shapeName);
    const platform::Page& page = *dtp_1->currentPage();
    // Every shape carrying the field's name is selected, so none, one or several can end up
    // selected. The marking then applies to whichever shape the page reports as last selected.
    for (int i = 0; i < page.shapeCount(); ++i) {
        if (page.shape(i)->name() == name)
            dtp_1->select(page.shape(i));
    }
    if (field.marks)
        dtp_AShapeLeer();
}

// ---- drawing tools and the shape list ----------------------------------------------------------

void Tfrmdtp::useTool(std::unique_ptr<PageShape> shape, const QString& kindWord)
{
    // The name and the entry number come from the shape count before the new shape is handed over.
    // With three shapes on the page, the new one is named "AText3".
    const int number = dtp_1->shapeCount();
    shape->setName(QStringLiteral("AText") + QString::number(number));
    // The id is read before the move, because shape is empty afterwards.
    const quint64 id = shape->id();
    // The view holds the shape as pending until it is placed. refreshShapeList keeps the new entry
    // visible while its id matches the pending one.
    dtp_1View->handOver(std::move(shape));
    // Each entry stands for its shape by the shape's id, whatever the shape is named later.
    auto* entry = new QListWidgetItem(designer::toolEntryText(kindWord, number), lb_shape);
    entry->setData(kShapeIdRole, id);
    lb_shape->clearSelection();
    entry->setSelected(true);
    lb_shape->setCurrentItem(entry);
    refreshShapeList();
}

void Tfrmdtp::listDrawnShapes()
{
    // Does nothing until the controls exist.
    if (!controlsMade())
        return;
    const platform::Page& page = *dtp_1->currentPage();
    for (int n = 0; n < page.shapeCount(); ++n) {
        PageShape* shape = page.shape(n);
        // Page items and shapes that already have an entry are skipped, so calling this again
        // after a load adds entries only for new drawn shapes.
        if (pageItemOf(shape) >= 0 || entryOfShape(shape))
            continue;
        QString kindWord;
        if (dynamic_cast<platform::TextShape*>(shape))
            kindWord = QStringLiteral("Text_");
        else if (dynamic_cast<platform::LineShape*>(shape))
            kindWord = QStringLiteral("Linie_");
        else if (dynamic_cast<platform::RectangleShape*>(shape))
            kindWord = QStringLiteral("Rechteck_");
        else if (dynamic_cast<platform::EllipseShape*>(shape))
            kindWord = QStringLiteral("Kreis_");
        else
            continue; // pictures have no entry
        // The number in the entry text is the shape's position on the page, not the section it is
        // later written to.
        auto* entry = new QListWidgetItem(designer::toolEntryText(kindWord, n), lb_shape);
        entry->setData(kShapeIdRole, shape->id());
    }
    refreshShapeList();
}

void Tfrmdtp::bt_textClick()
{
    auto text = std::make_unique<platform::TextShape>();
    text->setFontColor(0);
    text->setFontName(QStringLiteral("arial"));
    text->setFontStyle(platform::FontStyleFlag::Bold);
    text->setFontSize(11);
    text->setAutoSize(true);
    useTool(std::move(text), QStringLiteral("Text_"));
}

void Tfrmdtp::bt_lineClick()
{
    auto line = std::make_unique<platform::LineShape>();
    line->setUseFill(true);
    line->setFillColor(0);
    line->setLineWidth(1);
    line->setDocHeight(0);
    useTool(std::move(line), QStringLiteral("Linie_"));
}

void Tfrmdtp::bt_rectClick()
{
    auto rect = std::make_unique<platform::RectangleShape>();
    rect->setUseFill(true);
    rect->setFillColor(platform::winRgb(255, 255, 0));
    useTool(std::move(rect), QStringLiteral("Rechteck_"));
}

void Tfrmdtp::bt_kreisClick()
{
    auto ellipse = std::make_unique<platform::EllipseShape>();
    ellipse->setUseFill(true);
    ellipse->setFillColor(platform::winRgb(255, 255, 255));
    useTool(std::move(ellipse), QStringLiteral("Kreis_"));
}

void Tfrmdtp::bt_bildClick()
{
    platform::OpenPictureDialog dialog;
    dialog.Title = QStringLiteral("Bild Öffnen");
    if (!dialog.execute())
        return;
    // Pictures bypass useTool: they get no generated name and no list entry, matching
    // listDrawnShapes, which lists no pictures either.
    auto picture = std::make_unique<platform::BitmapShape>();
    picture->loadFromFile(dialog.FileName); // an unreadable picture ends the command here
    dtp_1View->handOver(std::move(picture));
}

PageShape* Tfrmdtp::shapeOfEntry(const QListWidgetItem* entry) const
{
    // Returns null for a null entry. Otherwise it returns whatever the page finds for the stored
    // id; refreshShapeList and p_delClick treat a null result as the shape no longer being on the
    // page.
    return entry ? dtp_1->currentPage()->shapeById(entry->data(kShapeIdRole).toULongLong()) : nullptr;
}

QListWidgetItem* Tfrmdtp::entryOfShape(const PageShape* shape) const
{
    if (!shape)
        return nullptr;
    // Linear search over all entries by stored id; returns null when the shape has no entry.
    for (int i = 0; i < lb_shape->count(); ++i) {
        QListWidgetItem* entry = lb_shape->item(i);
        if (entry->data(kShapeIdRole).toULongLong() == shape->id())
            return entry;
    }
    return nullptr;
}

void Tfrmdtp::refreshShapeList()
{
    m_refreshQueued = false;
    // An entry whose shape is off the page is hidden while an undo or redo may bring the shape
    // back, and removed once nothing can; a shape still waiting to be placed keeps its entry.
    const bool mayReturn = dtp_1->canUndo() || dtp_1->canRedo();
    // Walks from the last row down because takeItem shifts the rows after a removed entry. Walking
    // upward would skip the entry that follows each removal.
    for (int i = lb_shape->count() - 1; i >= 0; --i) {
        QListWidgetItem* entry = lb_shape->item(i);
        const bool onPage = shapeOfEntry(entry) != nullptr;
        const bool waiting = dtp_1View->pendingShapeId() == entry->data(kShapeIdRole).toULongLong();
        if (onPage || waiting)
            entry->setHidden(false);
        else if (mayReturn)
            entry->setHidden(true);
        else
            delete lb_shape->takeItem(i);
    }
}

void Tfrmdtp::lb_shapeClick()
{
    // The page selection is rebuilt from the list: it is cleared, then the shape of each selected
    // entry is selected.
    dtp_ShapeCount();
    for (QListWidgetItem* entry : lb_shape->selectedItems())
        dtp_1->select(shapeOfEntry(entry));
}

void Tfrmdtp::lb_shapeDblClick() { p_delClick(); }

void Tfrmdtp::p_delClick()
{
    // Every selected entry and its shape once; the page's own selection plays no part.
    const QList<QListWidgetItem*> entries = lb_shape->selectedItems();
    QList<PageShape*> shapes;
    for (QListWidgetItem* entry : entries) {
        if (PageShape* shape = shapeOfEntry(entry))
            shapes.append(shape);
    }
    // All shapes go to a single deleteShapes call. Afterwards only entries whose shapes are really
    // gone are removed, and each entry's row is looked up again because every removal shifts the
    // rows.
    dtp_1->deleteShapes(shapes);
    for (QListWidgetItem* entry : entries) {
        if (!shapeOfEntry(entry))
            delete lb_shape->takeItem(lb_shape->row(entry));
    }
}

// ---- property commands -------------------------------------------------------------------------

platform::TextShape* Tfrmdtp::lastText() const
{
    // Returns null when nothing is selected or the last selected shape is not a text shape; the
    // property commands then change nothing.
    return dynamic_cast<platform::TextShape*>(dtp_1->lastSelectedShape());
}

platform::PolygonShape* Tfrmdtp::lastPolygon() const
{
    return dynamic_cast<platform::PolygonShape*>(dtp_1->lastSelectedShape());
}

void Tfrmdtp::changeLast(PageShape* shape, const std::function<void()>& change)
{
    // Every property command goes through changeShapes for one shape, and a null shape makes the
    // command do nothing.
    if (shape)
        dtp_1->changeShapes({shape}, change);
}

void Tfrmdtp::FontboxSelect()
{
    platform::TextShape* text = lastText();
    changeLast(text, [&] { text->setFontName(Fontbox->text()); });
}

void Tfrmdtp::cb_fontsizeSelect()
{
    platform::TextShape* text = lastText();
    changeLast(text, [&] { text->setFontSize(cb_fontsize->currentText().toInt()); });
}

void Tfrmdtp::btn_styleSelect(int entry)
{
    platform::TextShape* text = lastText();
    if (entry < 0 || entry >= designer::styleEntries().size())
        return;
    changeLast(text, [&] { text->setFontStyle(designer::styleEntries()[entry].style); });
}

void Tfrmdtp::btn_textinksClick()
{
    platform::TextShape* text = lastText();
    changeLast(text, [&] {
        // All three alignment commands also turn auto-size off within the same change.
        text->setAutoSize(false);
        text->setAlignment(platform::TextAlignment::Left);
    });
}

void Tfrmdtp::btn_textmitteClick()
{
    platform::TextShape* text = lastText();
    changeLast(text, [&] {
        text->setAutoSize(false);
        text->setAlignment(platform::TextAlignment::Center);
    });
}

void Tfrmdtp::btn_textrechtsClick()
{
    platform::TextShape* text = lastText();
    changeLast(text, [&] {
        text->setAutoSize(false);
        text->setAlignment(platform::TextAlignment::Right);
    });
}

void Tfrmdtp::textColor2Select(int entry)
{
    // The colour is chosen before the text is looked up, so the choice happens even when no text
    // shape is selected.
    const int colour = textColor2->choose(entry);
    platform::TextShape* text = lastText();
    changeLast(text, [&] { text->setFontColor(colour); });
}

void Tfrmdtp::fullfarbeSelect(int entry)
{
    const int colour = fullfarbe->choose(entry);
    platform::PolygonShape* polygon = lastPolygon();
    changeLast(polygon, [&] { polygon->setFillColor(colour); });
}

void Tfrmdtp::linecolorSelect(int entry)
{
    platform::PolygonShape* polygon = lastPolygon();
    if (!polygon) {
        // Without a polygon the colour choice is still made, but no shape changes.
        linecolor->choose(entry);
        return;
    }
    // A line takes the colour as outline and as the colour it is drawn in; one choice asks the
    // colour dialog once.
    const int colour = linecolor->choose(entry);
    dtp_1->changeShapes({polygon}, [&] {
        polygon->setOutlineColor(colour);
        if (dynamic_cast<platform::LineShape*>(polygon))
            polygon->setFillColor(colour);
    });
}

void Tfrmdtp::cb_penbreite1Select()
{
    const int entry = cb_penbreite1->currentIndex();
    platform::PolygonShape* polygon = lastPolygon();
    if (!polygon || entry < 0 || entry >= designer::penWidths().size())
        return;
    // The chosen width goes to the outline, and a line shape also takes it as its line width.
    const float width = designer::penWidths()[entry].width;
    dtp_1->changeShapes({polygon}, [&] {
        polygon->setOutlineWidth(width);
        if (auto* line = dynamic_cast<platform::LineShape*>(polygon))
            line->setLineWidth(width);
    });
}

void Tfrmdtp::cb_gradChange()
{
    const int entry = cb_grad->currentIndex();
    if (entry < 0)
        return;
    // Entries that give no angle leave the shape unchanged.
    if (const std::optional<float> angle = designer::rotationEntryAngle(entry)) {
        PageShape* shape = dtp_1->lastSelectedShape();
        changeLast(shape, [&] { shape->setDocAngle(*angle); });
    }
}

void Tfrmdtp::sp_gradChange()
{
    PageShape* shape = dtp_1->lastSelectedShape();
    changeLast(shape, [&] { shape->setDocAngle(float(sp_grad->value())); });
}

void Tfrmdtp::cb_zoomChange()
{
    // The text of the chosen entry gives the screen scale, and no chosen entry means no change.
    // cb_zoom_renderChange does the same for the document's render scale.
    if (cb_zoom->currentIndex() >= 0)
        dtp_1View->setScreenDpm(designer::entryDotsPerMm(cb_zoom->currentText()));
}

void Tfrmdtp::cb_zoom_renderChange()
{
    if (cb_zoom_render->currentIndex() >= 0)
        dtp_1->setRenderDpm(designer::entryDotsPerMm(cb_zoom_render->currentText()));
}

void Tfrmdtp::bt_zom_minClick() { dtp_1View->zoomOut(); }

void Tfrmdtp::p_rueckClick() { dtp_1->undo(); }
void Tfrmdtp::Wieder1Click() { dtp_1->redo(); }

void Tfrmdtp::p_groupClick() { dtp_1->groupSelection(); }
void Tfrmdtp::p_ungroupClick() { dtp_1->ungroupSelection(); }

void Tfrmdtp::p_vordergClick() { dtp_1->bringToFront(); }
void Tfrmdtp::p_hintergClick() { dtp_1->sendToBack(); }
void Tfrmdtp::EinSchrittvor1Click() { dtp_1->stepForward(); }
void Tfrmdtp::EinSchrittzurck1Click() { dtp_1->stepBackward(); }
void Tfrmdtp::p_allemarkierenClick() { dtp_1->selectAll(); }
