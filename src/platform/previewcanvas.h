#pragma once
// A print-preview canvas: pages of drawing commands in millimetres from the top-left corner of the
// paper (x to the right, y downwards), shown at a zoom in percent of their real size. The drawing
// is recorded, not rasterised, so the same commands paint the screen at any zoom, the printer and
// a PDF file (the canvas is a PageSource).
//
//     canvas.clear();                       // one empty A4 page
//     canvas.beginUpdate();                 // no repaint until endUpdate()
//     canvas.setFont("Arial", FontStyleFlag::Bold, 7);
//     canvas.setPenWidth(1);
//     canvas.line(10, 276, 206, 276);
//     canvas.textOut(16, 278, "Bank:");     // top-left corner of the first character at (16, 278)
//     canvas.textOutRight(200, 278, text);  // the text ends at x 200
//     canvas.endUpdate();
//
// Fonts: a size in points, turned into device units where it is painted (no painter scaled to
// millimetres, so sizes come out true at every zoom). Pen width: in units of a 96-dpi pixel
// (0.2646 mm), never thinner than one device pixel. Margins: drawn as dotted silver lines on the
// screen only.
#include "platform/pagesource.h"
#include "platform/page/textfont.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace platform {

struct PreviewCommand {
    enum Kind { Line, Text, Bitmap };
    Kind kind = Line;
    QPointF from;            // Line: start; Text: the anchor (left or right end, top of the text)
    QPointF to;              // Line: end
    QRectF rect;             // Bitmap: the rectangle the picture is stretched into
    QString text;            // Text
    bool rightEdge = false;  // Text: from.x() is where the text ends
    QString fontName;        // Text: the font current when it was drawn
    double fontSize = 0;     // points
    FontStyle fontStyle;
    double penWidth = 1;     // Line
    QImage image;            // Bitmap
};

struct PreviewPage {
    std::vector<PreviewCommand> commands;
};

// Paints the commands of a page (no background).
void paintPreviewPage(QPainter& painter, const PreviewPage& page, const PaintContext& context);

class PreviewCanvas : public QAbstractScrollArea, public PageSource {
    Q_OBJECT
public:
    // The zoom is held between these percentages.
    static constexpr double kMinZoom = 5;
    static constexpr double kMaxZoom = 400;
    // Zoom in and out go to the next larger or smaller of these steps (then held in range).
    static constexpr std::array<int, 15> kZoomSteps = {7, 10, 14, 20, 30, 45, 60, 80, 120, 170, 250, 350, 500, 650, 800};
    // The zoom that zoom in (in = true) or zoom out gives from a zoom; a zoom with no step
    // beyond it in that direction stays as it is.
    static double steppedZoom(double zoom, bool in);

    explicit PreviewCanvas(QWidget* parent = nullptr);

    // ---- pages -------------------------------------------------------------------------------
    // Discards every page and starts one empty page of the paper size.
    void clear();
    // Starts a further page and makes it the one drawn on.
    void newPage();
    int pageCount() const override { return int(m_pages.size()); }
    const PreviewPage& page(int index) const { return m_pages.at(size_t(index)); }
    // The paper in millimetres (A4 portrait, 210 x 297, at the start); applies to every page.
    QSizeF paperSize() const { return m_paper; }
    void setPaperSize(const QSizeF& millimetres);
    QSizeF pageSize(int) const override { return m_paper; }
    void paintPage(int index, QPainter& painter, const PaintContext& context) const override;

    // ---- drawing state -----------------------------------------------------------------------
    void setFont(const QString& name, FontStyle style, double points);
    void setFontName(const QString& name) { m_fontName = name; }
    void setFontStyle(FontStyle style) { m_fontStyle = style; }
    void setFontSize(double points) { m_fontSize = points; }
    QString fontName() const { return m_fontName; }
    FontStyle fontStyle() const { return m_fontStyle; }
    double fontSize() const { return m_fontSize; }
    void setPenWidth(double width) { m_penWidth = width; }
    double penWidth() const { return m_penWidth; }

    // ---- drawing on the last page ------------------------------------------------------------
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }
    void line(double x1, double y1, double x2, double y2);
    void textOut(double x, double y, const QString& text);
    void textOutRight(double x, double y, const QString& text);
    // The picture stretched into the rectangle from (left, top) to (right, bottom).
    void stretchDraw(const QRectF& rect, const QImage& image);

    // ---- view --------------------------------------------------------------------------------
    double zoom() const { return m_zoom; }
    // Sets the zoom in percent, held between kMinZoom and kMaxZoom.
    void setZoom(double percent);
    void zoomIn() { setZoom(steppedZoom(m_zoom, true)); }
    void zoomOut() { setZoom(steppedZoom(m_zoom, false)); }
    // Margins in millimetres, drawn as dotted silver lines on each page.
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF& millimetres);
    // Screen dots per millimetre at the current zoom.
    double screenScale() const;

signals:
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addCommand(PreviewCommand command);
    PreviewCommand textCommand(double x, double y, const QString& text, bool rightEdge) const;
    void layoutChanged();
    QSize contentSize() const;

    std::vector<PreviewPage> m_pages;
    QSizeF m_paper{210, 297};
    QString m_fontName = QStringLiteral("Arial");
    FontStyle m_fontStyle;
    double m_fontSize = 10;
    double m_penWidth = 1;
    int m_updateDepth = 0;
    double m_zoom = 100;
    QMarginsF m_margins;
};

} // namespace platform
