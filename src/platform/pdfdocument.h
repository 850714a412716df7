#pragma once
// A PDF document drawn in millimetres from the top-left corner of the page (y grows downwards), as
// the line-item PDF export uses it. What is drawn becomes shapes on the pages of a page document,
// and saveToFile() writes the whole file through the one page painter (page/pagepainter.h), the
// same that paints the designer's view, previews and printed pages. A long document is better
// written while it is drawn (beginFile() ... finishFile()): then only the page being drawn is
// held.
//
// State (applies to what is drawn after it is set, on any page, and carries over new pages):
//   text size 12 pt, text alignment left, font family "Arial" (fontconfig maps it to Liberation
//   Sans), line colour black, line width 0.2 mm, fill colour black, page size "A4" (210 x 297 mm).
// The document starts with one page; newPage() appends a page of the current page's size.
//
// Drawing a table over several pages (what a grid export does):
//
//     platform::PdfDocument pdf;
//     pdf.setPageSize(QStringLiteral("A4"));
//     pdf.setTextSize(8);
//     pdf.setTextAlign(platform::PdfDocument::Align::Right);
//     double y = 10;
//     for (const Row& row : rows) {
//         if (y + row.height > pdf.pageHeight() - 20) { pdf.newPage(); y = 10; }
//         double x = 10;
//         for (const Cell& cell : row.cells) {
//             pdf.setFillColor(cell.fill);
//             pdf.drawBox(x, y, cell.width, row.height, platform::PdfDocument::Box::FilledOutlined);
//             pdf.drawTextBox(x, y, cell.width, row.height, cell.text);
//             x += cell.width;
//         }
//         y += row.height;
//     }
//     pdf.saveToFile(fileName);   // throws FileOpenError / InOutError
//
// The same written page by page (pdf.beginFile(fileName) before drawing, pdf.finishFile() at the
// end); returning early without finishFile() leaves no file.
#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

class PageDocument;

class PdfDocument {
public:
    // Horizontal alignment of drawText() and drawTextBox().
    enum class Align { Left, Center, Right };
    // What drawBox() paints: the outline with the line colour and width, the inside with the fill
    // colour, or both.
    enum class Box { Outlined, Filled, FilledOutlined };
    // Vertical position of the lines in a text box (the library's option 0 is Top).
    enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // ---- pages -------------------------------------------------------------------------------
    // Sets the size of the current page by name: "A0" ... "A10", "B0" ... "B10" (ISO), "C5E",
    // "DLE", "Letter", "Legal", "Executive" (7.25 x 10.5 in), "Tabloid" (11 x 17 in), "Ledger"
    // (17 x 11 in), "Folio"; case does not matter. Each size keeps its own orientation (all upright
    // but Ledger). An unknown name leaves the size as it is and returns false.
    bool setPageSize(const QString& name);
    // The page size a name stands for; an invalid QPageSize for an unknown name.
    static QPageSize pageSizeForName(const QString& name);
    // Width and height of the current page in millimetres.
    double pageWidth() const;
    double pageHeight() const;
    // Appends a page of the current page's size and makes it current.
    void newPage();
    int pageCount() const;
    // 1-based number of the current page (the last one appended).
    int currentPage() const;

    // ---- state -------------------------------------------------------------------------------
    void setTextSize(double points);
    double textSize() const { return m_textSize; }
    void setTextAlign(Align align);
    Align textAlign() const { return m_align; }
    void setFontFamily(const QString& family);
    QString fontFamily() const { return m_family; }
    // Colours as red, green and blue fractions from 0 to 1 (values outside are clamped), or as
    // QColor.
    void setLineColor(double red, double green, double blue);
    void setLineColor(const QColor& color);
    QColor lineColor() const { return m_lineColor; }
    // Line width in millimetres; 0 draws the thinnest line the viewer can show.
    void setLineWidth(double millimetres);
    double lineWidth() const { return m_lineWidth; }
    void setFillColor(double red, double green, double blue);
    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fillColor; }

    // ---- drawing on the current page (all positions and sizes in millimetres) -----------------
    // A rectangle; the outline is centred on the rectangle's edges.
    void drawBox(double left, double top, double width, double height, Box box);
    // Text in the rectangle: line breaks in the text (CR LF, LF or CR) start new lines, and lines
    // longer than the width break at blanks (a word longer than the width breaks between
    // letters; a no-break space never breaks). Lines are aligned by the text alignment between
    // the left and right edge and stacked from the top (or centred / at the bottom, see VAlign).
    // Black text; nothing of it shows outside the rectangle.
    void drawTextBox(double left, double top, double width, double height, const QString& text,
                     VAlign valign = VAlign::Top);
    // Text whose baseline lies at y; x is its left end, its centre or its right end by the text
    // alignment. Line breaks in the text start further lines one line spacing lower. Black text.
    void drawText(double x, double y, const QString& text);

    // ---- measuring with the current font and text size (millimetres) ---------------------------
    double textWidth(const QString& text) const;
    // Distance between the baselines of two lines of a text box.
    double lineSpacing() const;
    // The lines drawTextBox() makes of a text in a box of the given width.
    QStringList wrapText(const QString& text, double width) const;

    // ---- output ------------------------------------------------------------------------------
    // Writes the whole document to the file (replacing it). A file that cannot be created raises
    // FileOpenError, a failed write InOutError; an old file of that name stays whole then.
    void saveToFile(const QString& fileName) const;

    // Writing while drawing: from beginFile() on, each page goes into the file as soon as the next
    // one is begun (newPage()) and what was drawn on it is dropped, so that a long document never
    // lies in memory whole. finishFile() writes the last page and puts the file in place; it
    // throws like saveToFile(). A document that ends before finishFile() (an error, a cancelled
    // export) leaves no file under the name and an older file of that name whole.
    void beginFile(const QString& fileName);
    void finishFile();

    // The pages as drawn, one page of the document per PDF page (while writing: the current page).
    const PageDocument& pages() const { return *m_document; }

private:
    struct Output;
    void writeCurrentPage();

    template <class Shape>
    void addToCurrentPage(std::unique_ptr<Shape> shape);
    QFont currentFont() const;

    std::unique_ptr<Output> m_output; // set while writing
    std::unique_ptr<PageDocument> m_document;
    std::vector<QPageSize> m_sizes; // one per page
    double m_textSize = 12;
    Align m_align = Align::Left;
    QString m_family = QStringLiteral("Arial");
    QColor m_lineColor = Qt::black;
    double m_lineWidth = 0.2;
    QColor m_fillColor = Qt::black;
};

} // namespace platform
