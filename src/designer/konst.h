#pragma once
// The logo designer's own shapes: a triangle, a pentagon and a straight line, drawn with the
// painter's pen and brush at whole pixels instead of the page's vector drawing. They share one
// base, TmyCustomShape, that carries the pen and brush and widens the drawing margins by the pen.
//
// Geometry: the shape's box maps to the pixels L (left), T (top), R (right) and B (bottom) of the
// device, W = R - L and H = B - T; "div 2" is integer division toward zero and Round rounds halves
// to the even neighbour.
//   triangle: polygon (L, B - 1), (R - 1, B - 1), ((L + R) div 2, T)
//   pentagon: polygon (L + Round(W x 0.22), B - 1), (L + Round(W x 0.78), B - 1),
//             (R - 1, T + Round(H x 0.45)), ((L + R) div 2, T), (L, T + Round(H x 0.45))
//   line:     from (L, T) to (R, B), the end point left out
#include "platform/page/shapes.h"

#include <QMarginsF>
#include <QPolygon>

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside the frame.
// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward
// diagonal, 6 cross, 7 diagonal cross.
class TmyCustomShape : public platform::PageShape {
public:
    TmyCustomShape();

    qint32 PenWidth = 1;            // pixels
    quint8 BrushStyle = 0;          // solid
    int PenColor = 0;               // Windows colour value, black
    int BrushColor = 0x00FFFF;      // RGB(255, 255, 0), yellow
    quint8 PenStyle = 0;            // solid

    // How far the drawing may reach beyond the box on each side, in millimetres:
    // (PenWidth + 1) / 0.5 on every side.
    QMarginsF ComputeCurbs() const;
    // The page views repaint a moved or changed shape with these margins.
    QMarginsF drawingMargins() const override { return ComputeCurbs(); }

    // Sets the painter's pen and brush from the fields, switches antialiasing off and has the
    // subclass draw its figure at whole pixels.
    void paint(QPainter& painter, const QRectF& rect, const platform::PaintContext& context) const override;

    // The whole-pixel box of a box in painter units: L, T, R, B.
    static QRect pixelBox(const QRectF& rect);

    // Design files hold the own shapes with their pen and brush.
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;

protected:
    // Draws the figure in the whole-pixel box (left L, top T, right R, bottom B; QRect's own
    // right() and bottom() are not used). The base draws nothing.
    virtual void PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const;
};

class TmyTriangleShape : public TmyCustomShape {
public:
    QString kind() const override;
    static QPolygon points(int L, int T, int R, int B);

protected:
    void PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const override;
};

class TmyPentagonShape : public TmyCustomShape {
public:
    QString kind() const override;
    static QPolygon points(int L, int T, int R, int B);

protected:
    void PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const override;
};

class TmyLineShape : public TmyCustomShape {
public:
    QString kind() const override;

protected:
    void PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const override;
};

// Registers the own shapes with the page documents' shape kinds, so that design files holding
// them load back. Called by the logo designer when it is created; more calls change nothing.
void registerOwnShapeKinds();
