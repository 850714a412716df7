// The properties of each shape kind as property objects of the document file (documentfile.txt).
// Undo records use them too, so a property read back restores the shape exactly: numbers are
// stored as the double of the single-precision value, which converts back without loss.
#include "platform/page/polygontext.h"
#include "platform/page/shapekinds.h"
#include "platform/page/shapes.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>

namespace platform {

namespace {

// The same key is used to write a shape's kind and to compare the kinds of stored children with
// those of a group's existing children.
const QString kKind = QStringLiteral("kind");

float readFloat(const QJsonObject& in, const char* key, float current)
{
    const QJsonValue v = in.value(QLatin1String(key));
    // Only a JSON number replaces the value; a missing key or another type keeps the current one.
    // That is how reading applies the properties present and keeps the rest.
    return v.isDouble() ? float(v.toDouble()) : current;
}

int readInt(const QJsonObject& in, const char* key, int current)
{
    const QJsonValue v = in.value(QLatin1String(key));
    // QJsonValue::toInt returns the fallback for a number that is not a whole number, so a stored
    // 2.5 keeps the current value.
    return v.isDouble() ? v.toInt(current) : current;
}

bool readBool(const QJsonObject& in, const char* key, bool current)
{
    const QJsonValue v = in.value(QLatin1String(key));
    // Only a JSON true or false counts; a stored 0 or 1 keeps the current value.
    return v.isBool() ? v.toBool() : current;
}

QString readString(const QJsonObject& in, const char* key, const QString& current)
{
    const QJsonValue v = in.value(QLatin1String(key));
    return v.isString() ? v.toString() : current;
}

void put(QJsonObject& out, const char* key, const QJsonValue& value) { out.insert(QLatin1String(key), value); }

} // namespace

// ---- every shape -------------------------------------------------------------------------------

void PageShape::writeProperties(QJsonObject& out, bool) const
{
    // A shape whose kind is empty is written without "kind", and shapeFromProperties cannot make
    // it anew.
    if (!kind().isEmpty())
        out.insert(kKind, kind());
    put(out, "name", m_name);
    put(out, "left", double(m_left));
    put(out, "top", double(m_top));
    put(out, "width", double(m_width));
    put(out, "height", double(m_height));
    put(out, "angle", double(m_angle));
    put(out, "visible", m_visible);
}

void PageShape::readProperties(const QJsonObject& in)
{
    setName(readString(in, "name", name()));
    setDocLeft(readFloat(in, "left", docLeft()));
    setDocTop(readFloat(in, "top", docTop()));
    // Width and height go through the virtual setters. A text shape with auto-size on ignores
    // them, and a group moves or scales its children, which is why those classes prepare or skip
    // these calls.
    setDocWidth(readFloat(in, "width", docWidth()));
    setDocHeight(readFloat(in, "height", docHeight()));
    setDocAngle(readFloat(in, "angle", docAngle()));
    setVisible(readBool(in, "visible", isVisible()));
}

// ---- text --------------------------------------------------------------------------------------

QString TextShape::kind() const { return QStringLiteral("text"); }

void TextBaseShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PageShape::writeProperties(out, withPicture);
    put(out, "text", m_text);
    put(out, "fontName", m_fontName);
    put(out, "fontHeight", double(m_fontHeight));
    put(out, "fontStyle", int(m_fontStyle));
    put(out, "fontColor", m_fontColor);
    put(out, "alignment", int(m_alignment));
    put(out, "autoSize", m_autoSize);
}

void TextBaseShape::readProperties(const QJsonObject& in)
{
    // The box is taken as stored; auto-size then measures the same text in the same font again.
    const bool autoSizeAfter = readBool(in, "autoSize", m_autoSize);
    // The stored flag is read before this call because setAutoSize(false) overwrites m_autoSize,
    // which is the fallback when the object has no "autoSize". With auto-size off, the base read
    // below can set the stored width and height.
    setAutoSize(false);
    PageShape::readProperties(in);
    setText(readString(in, "text", m_text));
    setFontName(readString(in, "fontName", m_fontName));
    setFontHeight(readFloat(in, "fontHeight", m_fontHeight));
    setFontStyle(FontStyle::fromInt(readInt(in, "fontStyle", int(m_fontStyle))));
    setFontColor(readInt(in, "fontColor", m_fontColor));
    const int alignment = readInt(in, "alignment", int(m_alignment));
    // An alignment stored outside 0 to 2 becomes Left, while a missing key keeps the current
    // alignment. For example, 7 gives Left.
    setAlignment(alignment >= 0 && alignment <= 2 ? TextAlignment(alignment) : TextAlignment::Left);
    // Switching auto-size back on calls textChanged, which replaces the box just read with the
    // measured size. If the flag stays off, the stored box stays.
    setAutoSize(autoSizeAfter);
}

// ---- special texts -----------------------------------------------------------------------------

QString CurvedText::kind() const { return QStringLiteral("curvedtext"); }

void CurvedText::writeProperties(QJsonObject& out, bool withPicture) const
{
    TextBaseShape::writeProperties(out, withPicture);
    put(out, "curveAngle", double(m_curveAngle));
}

void CurvedText::readProperties(const QJsonObject& in)
{
    TextBaseShape::readProperties(in);
    setCurveAngle(readFloat(in, "curveAngle", m_curveAngle));
}

QString WavyText::kind() const { return QStringLiteral("wavytext"); }

void WavyText::writeProperties(QJsonObject& out, bool withPicture) const
{
    TextBaseShape::writeProperties(out, withPicture);
    put(out, "waveXLength", double(m_waveX.waveLength));
    put(out, "waveXAmplitude", double(m_waveX.amplitude));
    put(out, "waveYLength", double(m_waveY.waveLength));
    put(out, "waveYAmplitude", double(m_waveY.amplitude));
}

void WavyText::readProperties(const QJsonObject& in)
{
    TextBaseShape::readProperties(in);
    // Each component of a wave falls back to its own current value, so an object with only
    // "waveXAmplitude" changes just that number.
    setWaveX({readFloat(in, "waveXLength", m_waveX.waveLength), readFloat(in, "waveXAmplitude", m_waveX.amplitude)});
    setWaveY({readFloat(in, "waveYLength", m_waveY.waveLength), readFloat(in, "waveYAmplitude", m_waveY.amplitude)});
}

QString ProjectiveText::kind() const { return QStringLiteral("projectivetext"); }

void ProjectiveText::writeProperties(QJsonObject& out, bool withPicture) const
{
    TextBaseShape::writeProperties(out, withPicture);
    QJsonArray corners;
    // The corners are flattened into x, y pairs in corner order, eight numbers for four corners,
    // which is the layout readProperties expects.
    for (const QPointF& c : m_corners)
        corners << c.x() << c.y();
    put(out, "corners", corners);
}

void ProjectiveText::readProperties(const QJsonObject& in)
{
    TextBaseShape::readProperties(in);
    const QJsonArray values = in.value(QStringLiteral("corners")).toArray();
    // With any other count, the corners stay as they were; the text properties above have already
    // been applied.
    if (values.size() != 8)
        return;
    Corners corners;
    for (int i = 0; i < 4; ++i) {
        // A single entry that is not a number leaves all four corners as they were, so the corners
        // are never partly replaced.
        if (!values[2 * i].isDouble() || !values[2 * i + 1].isDouble())
            return;
        corners[size_t(i)] = QPointF(values[2 * i].toDouble(), values[2 * i + 1].toDouble());
    }
    setCorners(corners);
}

// ---- polygons ----------------------------------------------------------------------------------

void PolygonShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PageShape::writeProperties(out, withPicture);
    put(out, "useFill", m_useFill);
    put(out, "fillColor", m_fillColor);
    // Alpha is written as a plain integer. On reading, setFillAlpha clamps it, so a file holding
    // 300 reads back as 255.
    put(out, "fillAlpha", m_fillAlpha);
    put(out, "outlineColor", m_outlineColor);
    put(out, "outlineWidth", double(m_outlineWidth));
}

void PolygonShape::readProperties(const QJsonObject& in)
{
    PageShape::readProperties(in);
    setUseFill(readBool(in, "useFill", m_useFill));
    setFillColor(readInt(in, "fillColor", m_fillColor));
    setFillAlpha(readInt(in, "fillAlpha", m_fillAlpha));
    setOutlineColor(readInt(in, "outlineColor", m_outlineColor));
    // setOutlineWidth turns a negative width into 0, so a stored -1 reads as no outline.
    setOutlineWidth(readFloat(in, "outlineWidth", m_outlineWidth));
}

QString RectangleShape::kind() const { return QStringLiteral("rectangle"); }
QString EllipseShape::kind() const { return QStringLiteral("ellipse"); }
QString RoundRectShape::kind() const { return QStringLiteral("roundrect"); }

void RoundRectShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PolygonShape::writeProperties(out, withPicture);
    put(out, "cornerWidth", double(m_cornerWidth));
    put(out, "cornerHeight", double(m_cornerHeight));
}

void RoundRectShape::readProperties(const QJsonObject& in)
{
    PolygonShape::readProperties(in);
    // Negative corner sizes read as 0 through the setters.
    setCornerWidth(readFloat(in, "cornerWidth", m_cornerWidth));
    setCornerHeight(readFloat(in, "cornerHeight", m_cornerHeight));
}

QString LineShape::kind() const { return QStringLiteral("line"); }

void LineShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PolygonShape::writeProperties(out, withPicture);
    put(out, "lineWidth", double(m_lineWidth));
}

void LineShape::readProperties(const QJsonObject& in)
{
    PolygonShape::readProperties(in);
    // A negative line width reads as 0 through setLineWidth.
    setLineWidth(readFloat(in, "lineWidth", m_lineWidth));
}

// ---- pictures ----------------------------------------------------------------------------------

QString BitmapShape::kind() const { return QStringLiteral("bitmap"); }

void BitmapShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PageShape::writeProperties(out, withPicture);
    put(out, "fileName", m_fileName);
    // Pixels are written only when asked for and when there is a picture: as PNG bytes in base64
    // text. Without them, readProperties keeps the pixels the shape already holds.
    if (withPicture && !m_picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        m_picture.save(&buffer, "PNG");
        put(out, "picture", QString::fromLatin1(png.toBase64()));
    }
}

void BitmapShape::readProperties(const QJsonObject& in)
{
    PageShape::readProperties(in);
    const QJsonValue picture = in.value(QStringLiteral("picture"));
    // The pixels are replaced only when the text decodes to a PNG; otherwise the old picture
    // stays. Clearing m_scaled makes paint scale again from the new pixels.
    if (picture.isString()) {
        QImage image;
        if (image.loadFromData(QByteArray::fromBase64(picture.toString().toLatin1()), "PNG")) {
            m_picture = image;
            m_scaled = QImage();
        }
    }
    // The picture and file name are assigned directly, not through setters, so this single
    // notification reports both.
    m_fileName = readString(in, "fileName", m_fileName);
    notifyChanged();
}

// ---- groups ------------------------------------------------------------------------------------

QString GroupShape::kind() const { return QStringLiteral("group"); }

void GroupShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PageShape::writeProperties(out, withPicture);
    QJsonArray children;
    for (const auto& c : m_children) {
        QJsonObject child;
        c->writeProperties(child, withPicture);
        children.append(child);
    }
    put(out, "children", children);
}

void GroupShape::readProperties(const QJsonObject& in)
{
    // The group's box follows its children; only name, angle and visibility are its own.
    setName(readString(in, "name", name()));
    setDocAngle(readFloat(in, "angle", docAngle()));
    setVisible(readBool(in, "visible", isVisible()));
    const QJsonValue value = in.value(QStringLiteral("children"));
    // Without a children array, the method returns here and the box is not refitted.
    if (!value.isArray())
        return;
    const QJsonArray children = value.toArray();
    // When count and kinds match in order, the existing child objects read their properties in
    // place and keep their ids. Otherwise all children are made anew with new ids.
    bool same = children.size() == qsizetype(m_children.size());
    for (qsizetype i = 0; same && i < children.size(); ++i)
        same = children[i].toObject().value(kKind).toString() == m_children[size_t(i)]->kind();
    // While this flag is set, each child's change and each append skips the refit in childChanged,
    // so the group refits and notifies once, at the end.
    m_adjusting = true;
    if (same) {
        for (qsizetype i = 0; i < children.size(); ++i)
            m_children[size_t(i)]->readProperties(children[i].toObject());
    } else {
        m_children.clear();
        for (const QJsonValue& child : children) {
            // A child whose kind no factory knows is dropped.
            if (std::unique_ptr<PageShape> shape = shapeFromProperties(child.toObject()))
                appendChild(std::move(shape));
        }
    }
    m_adjusting = false;
    childChanged();
}

} // namespace platform
