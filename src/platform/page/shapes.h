#pragma once
// The shapes of a page document. Positions and sizes are millimetres from the top-left corner of
// the page, held as single-precision numbers (a value set as 12.4 reads back as the float nearest
// to it). Colours are Windows colour values (see wincolor.h).
//
// Class tree (callers test kinds with dynamic_cast):
//
//   PageShape
//     TextBaseShape           (text and font)
//       TextShape             (plain text)
//       PolygonText           (the text's outline, bent; see polygontext.h)
//         CurvedText, WavyText, ProjectiveText
//     PolygonShape            (fill and outline)
//       RectangleShape
//       EllipseShape
//       RoundRectShape        (not a RectangleShape)
//       LineShape             (a line is a polygon shape; it draws in its fill colour)
//     BitmapShape
//     GroupShape              (owns its children)
//
// A shape belongs to at most one page or group. Each property change of a shape on a page tells
// the page's document, which repaints its views. New shapes: visible, not rotated, 40 x 30 mm
// (text shapes take the size of their text, lines are 40 x 0 mm). Text shapes measure with the
// system's fonts, so they need a QGuiApplication.
#include "platform/page/textfont.h"

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QJsonObject;
class QPainter;
class QPainterPath;

namespace platform {

class Page;
class GroupShape;

// Where and at what scale a page is painted: page millimetres to painter units.
struct PaintContext {
    double dotsPerMm = 1.0; // painter units per millimetre
    QPointF origin;         // the page's top-left corner in painter units

    double toDevice(double mm) const { return mm * dotsPerMm; }
    QPointF toDevice(const QPointF& mm) const { return origin + mm * dotsPerMm; }
    QRectF toDevice(const QRectF& mm) const
    {
        return QRectF(toDevice(mm.topLeft()), mm.size() * dotsPerMm);
    }
};

class PageShape {
public:
    PageShape();
    virtual ~PageShape();
    PageShape(const PageShape&) = delete;
    PageShape& operator=(const PageShape&) = delete;

    // A number unique among all shapes of the program run; it never changes.
    quint64 id() const { return m_id; }

    QString name() const { return m_name; }
    void setName(const QString& name);

    float docLeft() const { return m_left; }
    float docTop() const { return m_top; }
    float docWidth() const { return m_width; }
    float docHeight() const { return m_height; }
    virtual void setDocLeft(float mm);
    virtual void setDocTop(float mm);
    virtual void setDocWidth(float mm);
    virtual void setDocHeight(float mm);
    QRectF docRect() const { return QRectF(m_left, m_top, m_width, m_height); }

    // Rotation in degrees, counter-clockwise, about the centre of the shape's box.
    float docAngle() const { return m_angle; }
    void setDocAngle(float degrees);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Selection is set through the document (PageDocument::select and the like).
    bool isSelected() const { return m_selected; }

    // The page the shape lies on; null for a shape inside a group or on no page.
    Page* page() const { return m_page; }
    GroupShape* parentGroup() const { return m_group; }

    // The kind name under which document files store the shape (the registry in shapekinds.h);
    // empty for a shape that is not stored (drawing records of the PDF writer).
    virtual QString kind() const { return QString(); }
    // All properties of the shape as a property object of the document file (documentfile.txt),
    // and back. Reading applies the properties present and keeps the others; a group reads its
    // children into the children it has when their kinds match, else it makes them anew. Without
    // withPicture a bitmap leaves its pixels out (undo records keep the pixels in the shape).
    virtual void writeProperties(QJsonObject& out, bool withPicture = true) const;
    virtual void readProperties(const QJsonObject& in);

    // Draws the shape into rect, its unrotated box in painter units; the painter is already turned
    // by the shape's angle about the centre of rect. The base class draws nothing; a class of its
    // own derives from PageShape (or a subclass) and draws its figure here.
    virtual void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const;

    // How far the drawing may reach beyond the shape's box on each side, in millimetres (thick
    // outlines, pens centred on the edge, glyphs that overhang their box). A view that repaints a
    // changed shape repaints its box widened by these margins, before and after the change.
    virtual QMarginsF drawingMargins() const;

protected:
    // Tells the document (through the page or the group) that the shape has changed.
    void notifyChanged();
    // Stores the box as it is, without the rules of subclasses.
    void storeRect(float left, float top, float width, float height);

private:
    friend class Page;
    friend class GroupShape;
    friend class PageDocument;

    quint64 m_id;
    QString m_name;
    float m_left = 0, m_top = 0, m_width = 40, m_height = 30;
    float m_angle = 0;
    bool m_visible = true;
    bool m_selected = false;
    Page* m_page = nullptr;
    GroupShape* m_group = nullptr;
};

// A text in one font. The font size is kept as a height in millimetres in single precision;
// points are converted on every access (points x 25.4 / 72 and back), so 12 points read back as
// 11.999999. With auto-size on (the default) the box takes the size of the text and setting
// width or height has no effect; with it off the text is drawn in the box it is given.
// Defaults: no text, "Arial" 12 points, no style flags, black, left, auto-size on.
class TextBaseShape : public PageShape {
public:
    QString text() const { return m_text; }
    void setText(const QString& text);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    // Font size in points.
    float fontSize() const;
    void setFontSize(double points);
    // Font height in millimetres.
    float fontHeight() const { return m_fontHeight; }
    void setFontHeight(float mm);
    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle style);
    int fontColor() const { return m_fontColor; }
    void setFontColor(int winColor);
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment alignment);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    void setDocWidth(float mm) override;
    void setDocHeight(float mm) override;

    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;
    QMarginsF drawingMargins() const override;

protected:
    TextBaseShape();
    // The text or its font changed: with auto-size on the box takes the natural size.
    void textChanged();
    // The size in millimetres the text takes when auto-sized.
    virtual QSizeF naturalSize() const;

private:
    QString m_text;
    QString m_fontName = QStringLiteral("Arial");
    float m_fontHeight;
    FontStyle m_fontStyle;
    int m_fontColor = 0;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_autoSize = true;
};

// A plain text: its lines aligned left, right or centred in the box.
class TextShape : public TextBaseShape {
public:
    TextShape();

    QString kind() const override;
    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;
};

// A closed figure with a fill and an outline, drawn centred on the edge of the figure. An outline
// width of 0 draws no outline; any other is drawn at least one painter unit wide. Defaults: fill
// on, white, opaque; outline black, 0.5 mm.
class PolygonShape : public PageShape {
public:
    bool useFill() const { return m_useFill; }
    void setUseFill(bool on);
    int fillColor() const { return m_fillColor; }
    void setFillColor(int winColor);
    // Opacity of the fill, 0 (clear) to 255 (opaque).
    int fillAlpha() const { return m_fillAlpha; }
    void setFillAlpha(int alpha);
    int outlineColor() const { return m_outlineColor; }
    void setOutlineColor(int winColor);
    // Outline width in millimetres.
    float outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(float mm);

    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;
    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;
    QMarginsF drawingMargins() const override;

protected:
    PolygonShape() = default;
    // The figure in rect (painter units).
    virtual QPainterPath figure(const QRectF& rect, const PaintContext& context) const = 0;

private:
    bool m_useFill = true;
    int m_fillColor = 0xFFFFFF;
    int m_fillAlpha = 255;
    int m_outlineColor = 0;
    float m_outlineWidth = 0.5f;
};

class RectangleShape : public PolygonShape {
public:
    QString kind() const override;

protected:
    QPainterPath figure(const QRectF& rect, const PaintContext& context) const override;
};

class EllipseShape : public PolygonShape {
public:
    QString kind() const override;

protected:
    QPainterPath figure(const QRectF& rect, const PaintContext& context) const override;
};

// A rectangle with rounded corners; each corner is a quarter of an ellipse CornerWidth wide and
// CornerHeight high (millimetres, default 5 each, at most the box's size).
class RoundRectShape : public PolygonShape {
public:
    float cornerWidth() const { return m_cornerWidth; }
    void setCornerWidth(float mm);
    float cornerHeight() const { return m_cornerHeight; }
    void setCornerHeight(float mm);

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;

protected:
    QPainterPath figure(const QRectF& rect, const PaintContext& context) const override;

private:
    float m_cornerWidth = 5;
    float m_cornerHeight = 5;
};

// A straight line from the box's top-left corner (DocLeft, DocTop) to (DocLeft + DocWidth,
// DocTop + DocHeight); a height of 0 gives a horizontal line, a negative height a rising one. It
// is drawn in its fill colour, LineWidth millimetres wide (at least one painter unit), with flat
// ends; fill switch and outline play no part in drawing it. Defaults: 40 x 0 mm, fill colour
// black, line width 0.5 mm.
class LineShape : public PolygonShape {
public:
    LineShape();

    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float mm);

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;
    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;
    QMarginsF drawingMargins() const override;

protected:
    QPainterPath figure(const QRectF& rect, const PaintContext& context) const override;

private:
    float m_lineWidth = 0.5f;
};

// A picture stretched into the box. Without a picture it draws nothing.
class BitmapShape : public PageShape {
public:
    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // Loads the picture from a file. A missing file raises KontavoError "File does not exist: "
    // with the path; a file that is no regular picture file of a sane size raises the picture
    // reader's error (readPictureFile()). On an error the shape keeps the picture it had.
    void loadFromFile(const QString& path);
    // The file the picture was last loaded from (empty after setPicture()).
    QString fileName() const { return m_fileName; }

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;
    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;

private:
    QImage m_picture;
    QString m_fileName;
    // The picture scaled down to the size it was last drawn at (drawing a large picture into a
    // small box straight away skips most of its pixels and breaks thin strokes up).
    mutable QImage m_scaled;
};

// Shapes grouped into one. The children keep their page positions; the group's box is the
// bounding box of its children (an empty group has an empty box at 0, 0). Moving the group moves
// its children; resizing it scales the children's boxes about the group's top-left corner. The
// group's angle turns the children together about the group's centre.
class GroupShape : public PageShape {
public:
    GroupShape();
    ~GroupShape() override;

    int childCount() const { return int(m_children.size()); }
    // The child at index, null outside the range.
    PageShape* child(int index) const;
    // Appends a shape behind the existing children and takes it over; returns it.
    template <class T>
    T* addChild(std::unique_ptr<T> shape)
    {
        T* raw = shape.get();
        appendChild(std::unique_ptr<PageShape>(std::move(shape)));
        return raw;
    }
    // Takes a child out of the group and hands it to the caller (null outside the range).
    std::unique_ptr<PageShape> takeChild(int index);

    void setDocLeft(float mm) override;
    void setDocTop(float mm) override;
    void setDocWidth(float mm) override;
    void setDocHeight(float mm) override;

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;
    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;
    QMarginsF drawingMargins() const override;

private:
    friend class PageShape;
    void appendChild(std::unique_ptr<PageShape> shape);
    void childChanged();
    void fitToChildren();

    std::vector<std::unique_ptr<PageShape>> m_children;
    bool m_adjusting = false;
};

} // namespace platform
