/*
 * Implements the setters of the shapes and the chain that reports their changes. A setter stores
 * its value through assign and notifies only when the value differs. notifyChanged hands a change
 * to the owning group, which fits its box to its children and notifies in turn, until a shape on a
 * page has its document emit shapeChanged and changed. While auto-size is on, text shapes measure
 * their box again after a change to the text, the font or the auto-size switch. Groups move and
 * scale their children with m_adjusting set, so that they refit only once.
 */
#include "platform/page/shapes.h"

#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/picturefile.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Atomic, so shapes made on different threads still get different numbers; the first shape gets 1.
std::atomic<quint64> g_nextShapeId{1};

// Sets a member and reports whether it changed.
template <class T>
bool assign(T& member, const T& value)
{
    // Values are compared exactly, floats included, so setting the value a member already has
    // sends no notification.
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// ---- PageShape -------------------------------------------------------------------------------

PageShape::PageShape() : m_id(g_nextShapeId++) {}

PageShape::~PageShape() = default;

void PageShape::setName(const QString& name)
{
    if (assign(m_name, name))
        notifyChanged();
}

void PageShape::setDocLeft(float mm)
{
    if (assign(m_left, mm))
        notifyChanged();
}

void PageShape::setDocTop(float mm)
{
    if (assign(m_top, mm))
        notifyChanged();
}

void PageShape::setDocWidth(float mm)
{
    if (assign(m_width, mm))
        notifyChanged();
}

void PageShape::setDocHeight(float mm)
{
    if (assign(m_height, mm))
        notifyChanged();
}

void PageShape::setDocAngle(float degrees)
{
    if (assign(m_angle, degrees))
        notifyChanged();
}

void PageShape::setVisible(bool visible)
{
    if (assign(m_visible, visible))
        notifyChanged();
}

void PageShape::paint(QPainter&, const QRectF&, const PaintContext&) const {}

void PageShape::notifyChanged()
{
    // A grouped shape reports only to its group, which then emits for itself. A shape with neither
    // group nor page reports nothing. Nothing is emitted while the document is being destroyed.
    if (m_group)
        m_group->childChanged();
    else if (m_page && !m_page->document()->m_destroying) {
        emit m_page->document()->shapeChanged(this);
        emit m_page->document()->changed();
    }
}

void PageShape::storeRect(float left, float top, float width, float height)
{
    // Does not go through the virtual setters and does not notify; callers send the notification
    // themselves afterwards.
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

// ---- TextShape -------------------------------------------------------------------------------

TextBaseShape::TextBaseShape() : m_fontHeight(float(12 * 25.4 / 72)) {}

// With auto-size on, the new shape takes the measured size of its empty text in the default font
// instead of the 40 x 30 mm default.
TextShape::TextShape() { textChanged(); }

float TextBaseShape::fontSize() const { return float(double(m_fontHeight) * 72.0 / 25.4); }

void TextBaseShape::setFontSize(double points) { setFontHeight(float(points * 25.4 / 72.0)); }

void TextBaseShape::setText(const QString& text)
{
    if (assign(m_text, text))
        textChanged();
}

void TextBaseShape::setFontName(const QString& name)
{
    if (assign(m_fontName, name))
        textChanged();
}

void TextBaseShape::setFontHeight(float mm)
{
    if (assign(m_fontHeight, mm))
        textChanged();
}

void TextBaseShape::setFontStyle(FontStyle style)
{
    if (assign(m_fontStyle, style))
        textChanged();
}

void TextBaseShape::setFontColor(int winColor)
{
    // Colour and alignment do not change the text's size, so they only notify.
    if (assign(m_fontColor, winColor))
        notifyChanged();
}

void TextBaseShape::setAlignment(TextAlignment alignment)
{
    if (assign(m_alignment, alignment))
        notifyChanged();
}

void TextBaseShape::setAutoSize(bool on)
{
    // Turning auto-size on resizes the box at once. Turning it off keeps the current size, because
    // textChanged then only notifies.
    if (assign(m_autoSize, on))
        textChanged();
}

void TextBaseShape::setDocWidth(float mm)
{
    // While auto-size is on, a new width is silently ignored; TextBaseShape::readProperties
    // switches auto-size off first so that a stored box is taken.
    if (!m_autoSize)
        PageShape::setDocWidth(mm);
}

void TextBaseShape::setDocHeight(float mm)
{
    if (!m_autoSize)
        PageShape::setDocHeight(mm);
}

QSizeF TextBaseShape::naturalSize() const
{
    return measureText(m_text, m_fontName, m_fontHeight, m_fontStyle);
}

void TextBaseShape::textChanged()
{
    if (m_autoSize) {
        const QSizeF size = naturalSize();
        // Left and top stay; only the size follows the text.
        storeRect(docLeft(), docTop(), float(size.width()), float(size.height()));
    }
    notifyChanged();
}

// ---- PolygonShape and its kinds --------------------------------------------------------------

void PolygonShape::setUseFill(bool on)
{
    if (assign(m_useFill, on))
        notifyChanged();
}

void PolygonShape::setFillColor(int winColor)
{
    if (assign(m_fillColor, winColor))
        notifyChanged();
}

void PolygonShape::setFillAlpha(int alpha)
{
    // The clamped value is what gets compared. For example, setting 300 when the alpha is already
    // 255 changes nothing and sends nothing.
    if (assign(m_fillAlpha, std::clamp(alpha, 0, 255)))
        notifyChanged();
}

void PolygonShape::setOutlineColor(int winColor)
{
    if (assign(m_outlineColor, winColor))
        notifyChanged();
}

void PolygonShape::setOutlineWidth(float mm)
{
    // A negative width becomes 0, which draws no outline.
    if (assign(m_outlineWidth, std::max(mm, 0.0f)))
        notifyChanged();
}

void RoundRectShape::setCornerWidth(float mm)
{
    if (assign(m_cornerWidth, std::max(mm, 0.0f)))
        notifyChanged();
}

void RoundRectShape::setCornerHeight(float mm)
{
    if (assign(m_cornerHeight, std::max(mm, 0.0f)))
        notifyChanged();
}

LineShape::LineShape()
{
    // The shape has no page or group yet, so these setters notify nobody. The fill colour goes
    // from white to black because a line is drawn in its fill colour, and a height of 0 makes the
    // line horizontal.
    setFillColor(0);
    setDocHeight(0);
}

void LineShape::setLineWidth(float mm)
{
    if (assign(m_lineWidth, std::max(mm, 0.0f)))
        notifyChanged();
}

// ---- BitmapShape -----------------------------------------------------------------------------

void BitmapShape::setPicture(const QImage& picture)
{
    // The picture is not compared with the old one, so every call notifies, and the file name is
    // cleared.
    m_picture = picture;
    m_scaled = QImage();
    m_fileName.clear();
    notifyChanged();
}

void BitmapShape::loadFromFile(const QString& path)
{
    // Only a name that leads to nothing is "missing"; a folder, a pipe, a device or a huge file in
    // its place is refused by the picture reader with its own message.
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw KontavoError(QStringLiteral("File does not exist: %1").arg(path));
    // readPictureFile may throw; because the result goes into a local first, the members change
    // only after a successful read.
    QImage picture = readPictureFile(path);
    m_picture = std::move(picture);
    m_scaled = QImage();
    m_fileName = path;
    notifyChanged();
}

// ---- GroupShape ------------------------------------------------------------------------------

GroupShape::GroupShape() { storeRect(0, 0, 0, 0); }

GroupShape::~GroupShape() = default;

PageShape* GroupShape::child(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

void GroupShape::appendChild(std::unique_ptr<PageShape> shape)
{
    if (!shape)
        return;
    // An adopted child loses its selection mark and from then on reports its changes to this
    // group.
    shape->m_selected = false;
    shape->m_group = this;
    m_children.push_back(std::move(shape));
    childChanged();
}

std::unique_ptr<PageShape> GroupShape::takeChild(int index)
{
    // child() also serves as the range check.
    if (!child(index))
        return nullptr;
    std::unique_ptr<PageShape> shape = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    // The removed shape keeps its box and stops reporting to this group; the group then refits to
    // the remaining children.
    shape->m_group = nullptr;
    childChanged();
    return shape;
}

void GroupShape::childChanged()
{
    // While the group moves, scales or reads its children, each of their changes comes back here.
    // Skipping them gives one refit at the end instead of one for each child.
    if (m_adjusting)
        return;
    fitToChildren();
    notifyChanged();
}

void GroupShape::fitToChildren()
{
    if (m_children.empty()) {
        storeRect(0, 0, 0, 0);
        return;
    }
    QRectF box;
    for (const auto& c : m_children) {
        // Normalised so that a line with a negative height counts with its true extent. For
        // example, top 10 with height -4 covers 6 to 10.
        const QRectF r = c->docRect().normalized();
        box = box.isNull() ? r : box.united(r);
    }
    storeRect(float(box.left()), float(box.top()), float(box.width()), float(box.height()));
}

void GroupShape::setDocLeft(float mm)
{
    const float dx = mm - docLeft();
    if (dx == 0)
        return;
    m_adjusting = true;
    for (const auto& c : m_children)
        c->setDocLeft(c->docLeft() + dx);
    m_adjusting = false;
    childChanged();
}

void GroupShape::setDocTop(float mm)
{
    const float dy = mm - docTop();
    if (dy == 0)
        return;
    m_adjusting = true;
    for (const auto& c : m_children)
        c->setDocTop(c->docTop() + dy);
    m_adjusting = false;
    childChanged();
}

void GroupShape::setDocWidth(float mm)
{
    // A group with no width cannot be scaled, so the call does nothing. For example, with left 10
    // and width 20, setting 40 gives a factor of 2, and a child at left 15 with width 5 moves to
    // left 20 with width 10.
    if (docWidth() <= 0 || mm == docWidth())
        return;
    const float left = docLeft(), factor = mm / docWidth();
    m_adjusting = true;
    for (const auto& c : m_children) {
        c->setDocLeft(left + (c->docLeft() - left) * factor);
        // A text child with auto-size on ignores the new width: it moves but keeps its size, so
        // the refitted box may differ from the width asked for.
        c->setDocWidth(c->docWidth() * factor);
    }
    m_adjusting = false;
    childChanged();
}

void GroupShape::setDocHeight(float mm)
{
    // A group with no height cannot be scaled, so the call does nothing. Children are scaled about
    // the group's top edge, in the same way as for width.
    if (docHeight() <= 0 || mm == docHeight())
        return;
    const float top = docTop(), factor = mm / docHeight();
    m_adjusting = true;
    for (const auto& c : m_children) {
        c->setDocTop(top + (c->docTop() - top) * factor);
        c->setDocHeight(c->docHeight() * factor);
    }
    m_adjusting = false;
    childChanged();
}

} // namespace platform
