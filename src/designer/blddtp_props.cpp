// The logo designer's property commands: fonts, colours, widths, rotation, the text effects and
// the corners, each on the first or the last selected shape of the page.
#include "designer/blddtp.h"

#include "designer/designertables.h"
#include "designer/dtpfrm.h"
#include "platform/dialogs.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/controls.h"
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

using platform::PageShape;

namespace {

// Gives null both for a null shape and for a shape of another kind, so one test in each handler
// covers both an empty selection and a wrong kind.
template <class T>
T* as(PageShape* shape)
{
    return dynamic_cast<T*>(shape);
}

// A plain text or a special text: the targets of the font commands.
platform::TextBaseShape* fontTarget(PageShape* shape) { return as<platform::TextBaseShape>(shape); }

} // namespace

PageShape* Tlogo::firstSelected() const
{
    // The head of the page's selected list; an empty list gives null, so every handler can test
    // the result alone.
    const QList<PageShape*> selected = dtp_bild->selectedShapes();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

PageShape* Tlogo::lastSelected() const { return dtp_bild->lastSelectedShape(); }

void Tlogo::change(PageShape* shape, const std::function<void()>& apply)
{
    // A null shape is ignored; otherwise the page runs apply as one undo step for this shape.
    if (shape)
        dtp_bild->changeShapes({shape}, apply);
}

int Tlogo::chosenColor(designer::ColourSelector* selector, int item)
{
    // Ordinary entries are mapped by the selector; only the more-colours entry opens the dialog.
    if (item != designer::kMoreColours)
        return selector->choose(item);
    // The window's own colour dialog, asked once for one choice.
    ColorDialog2->Color = selector->color;
    // A cancelled dialog keeps the selector's colour, and the caller still applies that unchanged
    // colour as a change.
    if (ColorDialog2->execute())
        selector->color = ColorDialog2->Color;
    return selector->color;
}

// ---- text ------------------------------------------------------------------------------------

void Tlogo::FontboxSelect()
{
    if (auto* text = fontTarget(firstSelected()))
        change(text, [&] { text->setFontName(Fontbox->currentText()); });
}

void Tlogo::cb_fontsizeSelect()
{
    auto* text = fontTarget(firstSelected());
    bool ok = false;
    const int points = cb_fontsize->currentText().toInt(&ok);
    // The size must parse as a positive whole number: "12" sets 12 points, while "0" or a
    // non-number changes nothing.
    if (text && ok && points > 0)
        change(text, [&] { text->setFontSize(points); });
}

void Tlogo::textColor2Select(int item)
{
    auto* text = fontTarget(firstSelected());
    // The target is checked before the colour is chosen, so with no text selected the colour
    // dialog never opens.
    if (!text)
        return;
    const int color = chosenColor(textColor2, item);
    change(text, [&] { text->setFontColor(color); });
}

void Tlogo::btn_fettClick()
{
    if (auto* text = fontTarget(firstSelected()))
        change(text, [&] { text->setFontStyle(platform::FontStyleFlag::Bold); });
}

void Tlogo::btn_kursivClick()
{
    if (auto* text = fontTarget(firstSelected()))
        change(text, [&] { text->setFontStyle(platform::FontStyleFlag::Italic); });
}

void Tlogo::btn_underlineClick()
{
    // Unlike bold and italic, underline acts on the last selected shape and only on a plain text,
    // not on a special text.
    if (auto* text = as<platform::TextShape>(lastSelected()))
        change(text, [&] { text->setFontStyle(platform::FontStyleFlag::Underline); });
}

namespace {
void align(Tlogo& window, platform::TextAlignment alignment)
{
    auto* text = dynamic_cast<platform::TextShape*>(window.lastSelected());
    if (!text)
        return;
    // Auto size is switched off and the alignment set inside one change, so a single undo restores
    // both.
    window.dtp_bild->changeShapes({text}, [&] {
        text->setAutoSize(false);
        text->setAlignment(alignment);
    });
}
} // namespace

void Tlogo::btn_textlinksClick() { align(*this, platform::TextAlignment::Left); }

void Tlogo::btn_textmitteClick() { align(*this, platform::TextAlignment::Center); }

void Tlogo::btn_textrechtsClick() { align(*this, platform::TextAlignment::Right); }

// ---- outline, fill, widths -------------------------------------------------------------------

void Tlogo::linecolorSelect(int item)
{
    auto* line = as<platform::LineShape>(lastSelected());
    // The line colour reaches the last selected line and the first selected polygon; either may be
    // missing, but not both.
    auto* polygon = as<platform::PolygonShape>(firstSelected());
    if (!line && !polygon)
        return;
    const int color = chosenColor(linecolor, item);
    QList<PageShape*> shapes;
    // Both pointers can be one shape, for example a single selected line, so it goes into the list
    // only once.
    for (PageShape* s : {static_cast<PageShape*>(line), static_cast<PageShape*>(polygon)}) {
        if (s && !shapes.contains(s))
            shapes << s;
    }
    dtp_bild->changeShapes(shapes, [&] {
        for (PageShape* s : shapes) {
            auto* p = static_cast<platform::PolygonShape*>(s);
            p->setOutlineColor(color);
            // A line is drawn in its line colour: the outline colour alone would not show.
            if (as<platform::LineShape>(s))
                p->setFillColor(color);
        }
    });
}

void Tlogo::fullfarbeSelect(int item)
{
    auto* polygon = as<platform::PolygonShape>(firstSelected());
    if (!polygon)
        return;
    const int color = chosenColor(fullfarbe, item);
    change(polygon, [&] {
        // Choosing a fill colour also turns the fill on, so it shows even on a shape that had
        // none.
        polygon->setUseFill(true);
        polygon->setFillColor(color);
        if (as<platform::LineShape>(polygon))
            polygon->setOutlineColor(color);
    });
}

void Tlogo::trb_alphaChange()
{
    auto* polygon = as<platform::PolygonShape>(firstSelected());
    if (!polygon)
        return;
    // While the slider is dragged, the whole drag is one step (begun when it was pressed).
    if (trb_alpha->isSliderDown() && dtp_bild->changeInProgress())
        polygon->setFillAlpha(trb_alpha->value());
    else
        change(polygon, [&] { polygon->setFillAlpha(trb_alpha->value()); });
}

void Tlogo::trb_alphaPressed()
{
    // With no polygon first, no change is begun, and the drag's values then go through change()
    // one by one, where the null check stops them.
    if (auto* polygon = as<platform::PolygonShape>(firstSelected()))
        dtp_bild->beginChange({polygon});
}

void Tlogo::trb_alphaReleased()
{
    // Ends the change only if one is open, so a release after a press with no polygon does
    // nothing.
    if (dtp_bild->changeInProgress())
        dtp_bild->endChange();
}

double Tlogo::penWidthOfEntry(int entry)
{
    // The widths the captions state, in points.
    static const double points[] = {0.25, 0.5, 0.75, 1, 1.5, 2.25, 3, 4.5, 6, 3, 4.5, 4.5, 6};
    // A negative index or one from 13 upward gives -1, which cb_penbreiteSelect takes as "no
    // width".
    if (entry < 0 || entry >= int(std::size(points)))
        return -1;
    return points[entry] * 25.4 / 72.0;
}

void Tlogo::cb_penbreiteSelect()
{
    const double width = penWidthOfEntry(cb_penbreite->currentIndex());
    if (width < 0)
        return;
    auto* polygon = as<platform::PolygonShape>(firstSelected());
    auto* line = as<platform::LineShape>(lastSelected());
    QList<PageShape*> shapes;
    // As with the line colour, one shape that is both first and last selected is listed once.
    for (PageShape* s : {static_cast<PageShape*>(polygon), static_cast<PageShape*>(line)}) {
        if (s && !shapes.contains(s))
            shapes << s;
    }
    if (shapes.isEmpty())
        return;
    // When that one shape is both a polygon and a line, both the outline width and the line width
    // are set.
    dtp_bild->changeShapes(shapes, [&] {
        if (polygon)
            polygon->setOutlineWidth(float(width));
        if (line)
            line->setLineWidth(float(width));
    });
}

void Tlogo::sp_penChange()
{
    if (auto* polygon = as<platform::PolygonShape>(firstSelected()))
        change(polygon, [&] { polygon->setOutlineWidth(float(sp_pen->value())); });
}

// ---- rotation --------------------------------------------------------------------------------

void Tlogo::sp_gradChange()
{
    if (PageShape* shape = lastSelected())
        change(shape, [&] { shape->setDocAngle(float(sp_grad->value())); });
}

void Tlogo::cb_gradChange()
{
    const std::optional<float> angle = designer::rotationEntryAngle(cb_grad->currentIndex());
    PageShape* shape = lastSelected();
    // An entry with no angle, such as index -1, changes nothing.
    if (shape && angle)
        change(shape, [&] { shape->setDocAngle(*angle); });
}

// ---- panels and text effects -----------------------------------------------------------------

void Tlogo::dtp_bildSelectionChanged()
{
    PageShape* shape = firstSelected();
    // Special texts are tested first; plain shapes hide both panels.
    if (as<platform::PolygonText>(shape)) {
        showPanel(pn_shape, true);
        showPanel(pn_shape2, false);
    } else if (as<platform::RoundRectShape>(shape)) {
        showPanel(pn_shape2, true);
        showPanel(pn_shape, false);
    } else if (as<platform::EllipseShape>(shape) || as<platform::RectangleShape>(shape) || as<platform::TextShape>(shape)
               || as<platform::BitmapShape>(shape) || as<platform::LineShape>(shape)) {
        showPanel(pn_shape, false);
        showPanel(pn_shape2, false);
    }
    // a group, an own shape or no selection: both panels stay as they are
}

void Tlogo::dtp_bildDblClick()
{
    auto* text = fontTarget(lastSelected());
    // A double click is ignored while the view still has an insertion pending.
    if (!text || dtp_bildView->insertionPending())
        return;
    platform::TextDialog dialog;
    dialog.Caption = QStringLiteral("Text ändern");
    dialog.Prompt = QStringLiteral("Text:");
    dialog.Text = text->text();
    if (dialog.execute())
        change(text, [&] { text->setText(dialog.Text); });
}

void Tlogo::ed_shapetextExit()
{
    // Special texts only; the edit's whole text replaces the shape's text when the edit is left.
    if (auto* text = as<platform::PolygonText>(firstSelected()))
        change(text, [&] { text->setText(ed_shapetext->text()); });
}

void Tlogo::sp_kurveChange()
{
    if (auto* curved = as<platform::CurvedText>(firstSelected()))
        change(curved, [&] { curved->setCurveAngle(float(sp_kurve->value())); });
}

namespace {
// Sets one value of the horizontal or the vertical wave of the first selected wavy text.
void changeWave(Tlogo& window, bool vertical, const std::function<void(platform::Wave&)>& set)
{
    // Reads the chosen wave, changes one value and writes the wave back, all inside one undo step.
    auto* wavy = dynamic_cast<platform::WavyText*>(window.firstSelected());
    if (!wavy)
        return;
    window.dtp_bild->changeShapes({wavy}, [&] {
        platform::Wave wave = vertical ? wavy->waveY() : wavy->waveX();
        set(wave);
        vertical ? wavy->setWaveY(wave) : wavy->setWaveX(wave);
    });
}
} // namespace

void Tlogo::sp_wavy_LChange()
{
    // chk_wl picks which wave the length goes to: checked means the vertical wave.
    changeWave(*this, chk_wl->isChecked(), [this](platform::Wave& w) { w.waveLength = float(sp_wavy_L->value()); });
}

void Tlogo::sp_wavy_amChange()
{
    // chk_wa picks the wave for the amplitude in the same way, independent of chk_wl.
    changeWave(*this, chk_wa->isChecked(), [this](platform::Wave& w) { w.amplitude = float(sp_wavy_am->value()); });
}

void Tlogo::sp_widthChange()
{
    // Corner width and height act only on a rounded rectangle that is first in the selection.
    if (auto* rect = as<platform::RoundRectShape>(firstSelected()))
        change(rect, [&] { rect->setCornerWidth(float(sp_width->value())); });
}

void Tlogo::sp_heightChange()
{
    if (auto* rect = as<platform::RoundRectShape>(firstSelected()))
        change(rect, [&] { rect->setCornerHeight(float(sp_height->value())); });
}
