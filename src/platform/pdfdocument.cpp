#include "platform/pdfdocument.h"

#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/textink.h"
#include "platform/safefile.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace platform {

namespace {

// Device units of the writer: 1/1200 inch. The painter is never scaled; millimetres are converted
// here, so that fonts are resolved at the device's real size (a painter scaled to 1 unit = 1 mm
// gives fonts about 13 % too large, see ARCHITECTURE.md).
constexpr int kResolution = 1200;

constexpr double kDotsPerMm = kResolution / 25.4;
double toDevice(double mm) { return mm * kDotsPerMm; }
double toMm(double device) { return device / kDotsPerMm; }

// The font of a text size in points for a device on which one millimetre is dotsPerMm units;
// measuring and painting both take it from here.
QFont makeFont(const QString& family, double points, double dotsPerMm, const QPaintDevice* device)
{
    // A table asks for the same font cell after cell: the last one made is kept, so that its
    // resolved glyphs are found again at once.
    struct Made {
        QString family;
        double points = 0, dotsPerMm = 0;
        int dpi = 0;
        QFont font;
    };
    static Made last;
    const int dpi = device ? device->logicalDpiY() : 0;
    if (last.family == family && last.points == points && last.dotsPerMm == dotsPerMm && last.dpi == dpi
        && !last.family.isNull())
        return last.font;
    QFont font = pageFont(family, points * 25.4 / 72.0, FontStyle(), dotsPerMm, device);
    font.setStyleStrategy(QFont::PreferOutline);
    // Bound to the device's resolution, so that the metrics, layouts and painter given this font
    // and device share it with its resolved glyphs instead of resolving them anew each time.
    if (device)
        font = QFont(font, device);
    last = Made{family, points, dotsPerMm, dpi, font};
    return font;
}

QColor colorFromFractions(double red, double green, double blue)
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(clamp(red)), float(clamp(green)), float(clamp(blue)));
}

// A writer that is only asked for its resolution, so that measuring matches drawing.
class MeasuringDevice {
public:
    MeasuringDevice() : m_writer(&m_buffer) { m_writer.setResolution(kResolution); }
    const QPaintDevice* device() const { return &m_writer; }

private:
    QBuffer m_buffer;
    QPdfWriter m_writer;
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// A paragraph (a text without line breaks) shaped once: the advance of any part of it is read
// from that one shaping, and its lines are drawn from the same glyphs.
class ShapedParagraph {
public:
    ShapedParagraph(const QString& text, const QFont& font, QPaintDevice* device)
        : m_text(text), m_layout(text, font, device)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true); // keeps the shaped glyphs for drawing
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }
    const QString& text() const { return m_text; }
    // The pen position before the character at pos (pos = size(): after the last one).
    double x(qsizetype pos) const { return m_line.isValid() ? m_line.cursorToX(int(pos)) : 0; }
    double advance(qsizetype from, qsizetype to) const { return x(to) - x(from); }
    // Draws the characters [from, from + length) with the start of their baseline at origin.
    void draw(QPainter& painter, qsizetype from, qsizetype length, const QPointF& origin) const
    {
        if (length <= 0 || !m_line.isValid())
            return;
        const QPointF shift(origin.x() - x(from), origin.y() - m_line.y() - m_line.ascent());
        if (from == 0 && length == text().size()) {
            m_layout.draw(&painter, shift);
            return;
        }
        for (const QGlyphRun& run : m_line.glyphRuns(int(from), int(length)))
            painter.drawGlyphRun(QPointF(shift.x(), shift.y()), run);
    }

private:
    QString m_text;
    QTextLayout m_layout;
    QTextLine m_line;
};

// One line of a wrapped text: characters [from, from + length) of paragraph para.
struct LineSpan {
    int para = 0;
    qsizetype from = 0, length = 0;
};

// Breaks one paragraph into lines no wider than width (device units). Breaks fall between a word
// and the blanks before the next word; the blanks at a break are dropped. A word wider than the
// line breaks between letters (at least one per line).
void wrapParagraph(const ShapedParagraph& shaped, int para, double width, std::vector<LineSpan>& out)
{
    const QString& text = shaped.text();
    const qsizetype n = text.size();
    const double limit = width + 1e-6;
    const auto fits = [&](qsizetype from, qsizetype to) { return shaped.advance(from, to) <= limit; };
    const auto trimmedEnd = [&](qsizetype from, qsizetype to) {
        while (to > from && isBlank(text.at(to - 1)))
            --to;
        return to;
    };
    const auto addLine = [&](qsizetype from, qsizetype to) { out.push_back({para, from, to - from}); };
    // Most paragraphs fit whole.
    if (fits(0, n)) {
        addLine(0, trimmedEnd(0, n));
        return;
    }
    const size_t before = out.size();
    std::unique_ptr<QTextBoundaryFinder> graphemes; // made when a word has to break
    qsizetype lineFrom = 0, lineTo = 0;             // the line so far
    qsizetype i = 0;
    while (i < n) {
        // Next segment: the blanks before a word and the word.
        qsizetype j = i;
        while (j < n && isBlank(text.at(j)))
            ++j;
        while (j < n && !isBlank(text.at(j)))
            ++j;
        qsizetype segFrom = i;
        i = j;
        if (lineTo == lineFrom)
            lineFrom = lineTo = segFrom;
        if (fits(lineFrom, j)) {
            lineTo = j;
            continue;
        }
        if (trimmedEnd(lineFrom, lineTo) > lineFrom) {
            addLine(lineFrom, trimmedEnd(lineFrom, lineTo));
            while (segFrom < j && isBlank(text.at(segFrom)))
                ++segFrom;
            lineFrom = lineTo = segFrom;
            if (segFrom == j)
                continue;
            if (fits(segFrom, j)) {
                lineTo = j;
                continue;
            }
        } else {
            segFrom = lineFrom; // only blanks so far: they stay in front of the word
        }
        // The segment alone is wider than the line: break it between letters.
        if (!graphemes)
            graphemes = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Grapheme, text);
        while (segFrom < j) {
            if (fits(segFrom, j)) {
                lineFrom = segFrom;
                lineTo = j;
                break;
            }
            graphemes->setPosition(segFrom);
            qsizetype take = graphemes->toNextBoundary(); // at least one letter
            if (take <= segFrom || take > j)
                take = segFrom + 1;
            for (qsizetype next = graphemes->toNextBoundary(); next > 0 && next < j; next = graphemes->toNextBoundary()) {
                if (!fits(segFrom, next))
                    break;
                take = next;
            }
            addLine(segFrom, take);
            segFrom = take;
            lineFrom = lineTo = segFrom;
        }
    }
    const qsizetype end = trimmedEnd(lineFrom, lineTo);
    if (end > lineFrom || out.size() == before)
        addLine(lineFrom, end);
}

// A text box's text: its paragraphs, each shaped once, and the lines they break into.
struct WrappedText {
    std::vector<std::unique_ptr<ShapedParagraph>> paragraphs;
    std::vector<LineSpan> lines;

    WrappedText(const QString& text, const QFont& font, QPaintDevice* device, double width)
    {
        if (text.isEmpty())
            return;
        const bool breaks = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
        const QStringList paras = breaks ? splitTextLines(text) : QStringList{text};
        for (const QString& para : paras) {
            paragraphs.push_back(std::make_unique<ShapedParagraph>(para, font, device));
            wrapParagraph(*paragraphs.back(), int(paragraphs.size() - 1), width, lines);
        }
    }
    QString lineText(const LineSpan& line) const
    {
        return paragraphs[size_t(line.para)]->text().mid(line.from, line.length);
    }
    double lineWidth(const LineSpan& line) const
    {
        return paragraphs[size_t(line.para)]->advance(line.from, line.from + line.length);
    }
};

const QPaintDevice* measuringDevice()
{
    // Kept for the whole run (never destroyed after the application object).
    static const MeasuringDevice* device = new MeasuringDevice;
    return device->device();
}

double alignedX(PdfDocument::Align align, double left, double right, double lineWidth)
{
    switch (align) {
    case PdfDocument::Align::Left:
        return left;
    case PdfDocument::Align::Center:
        return left + (right - left - lineWidth) / 2;
    case PdfDocument::Align::Right:
        return right - lineWidth;
    }
    return left;
}

// Black text in font; the painter's font and pen are changed only where they differ (text takes only
// the pen's colour).
void setTextState(QPainter& painter, const QFont& font)
{
    if (painter.font() != font)
        painter.setFont(font);
    const QPen& pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.color() != Qt::black || pen.brush().style() != Qt::SolidPattern)
        painter.setPen(Qt::black);
}

// What was drawn keeps its rectangle in double precision (the page shapes' boxes are single
// precision) and paints from it, so that the PDF holds the positions exactly as given.
class PdfShape : public PageShape {
public:
    void setBox(const QRectF& mm)
    {
        m_mm = mm;
        setDocLeft(float(mm.left()));
        setDocTop(float(mm.top()));
        setDocWidth(float(mm.width()));
        setDocHeight(float(mm.height()));
    }

protected:
    QRectF box(const PaintContext& context) const { return context.toDevice(m_mm); }

private:
    QRectF m_mm;
};

// What was drawn, with the state it was drawn in. Each kind paints itself at any scale through the
// page painter's context.
struct DrawState {
    PdfDocument::Align align;
    QString family;
    double textSize;
    QColor lineColor;
    double lineWidth;
    QColor fillColor;
};

DrawState stateOf(const PdfDocument& pdf)
{
    return DrawState{pdf.textAlign(), pdf.fontFamily(), pdf.textSize(), pdf.lineColor(), pdf.lineWidth(),
                     pdf.fillColor()};
}

class PdfBoxShape : public PdfShape {
public:
    PdfBoxShape(DrawState state, PdfDocument::Box box) : m_state(std::move(state)), m_box(box) {}
    void paint(QPainter& painter, const QRectF&, const PaintContext& context) const override
    {
        const QRectF rect = box(context);
        const bool outlined = m_box != PdfDocument::Box::Filled;
        const bool filled = m_box != PdfDocument::Box::Outlined;
        // A table sets the same pen and brush box after box: a PDF writer records each change.
        const QPen pen = outlined ? QPen(m_state.lineColor, context.toDevice(m_state.lineWidth), Qt::SolidLine,
                                         Qt::SquareCap, Qt::MiterJoin)
                                  : QPen(Qt::NoPen);
        if (painter.pen() != pen)
            painter.setPen(pen);
        const QBrush brush = filled ? QBrush(m_state.fillColor) : QBrush(Qt::NoBrush);
        if (painter.brush() != brush)
            painter.setBrush(brush);
        painter.drawRect(rect);
    }

private:
    DrawState m_state;
    PdfDocument::Box m_box;
};

class PdfTextBoxShape : public PdfShape {
public:
    PdfTextBoxShape(DrawState state, QString text, PdfDocument::VAlign valign)
        : m_state(std::move(state)), m_text(std::move(text)), m_valign(valign) {}
    void paint(QPainter& painter, const QRectF&, const PaintContext& context) const override
    {
        const QRectF r = box(context);
        if (m_text.isEmpty() || r.width() <= 0 || r.height() <= 0)
            return;
        const QFont font = makeFont(m_state.family, m_state.textSize, context.dotsPerMm, painter.device());
        const QFontMetricsF fm(font, painter.device());
        const WrappedText wrapped(m_text, font, painter.device(), r.width());
        if (wrapped.lines.empty())
            return;
        const double block = double(wrapped.lines.size() - 1) * fm.lineSpacing() + fm.height();
        double top = r.top();
        if (m_valign == PdfDocument::VAlign::Middle)
            top += (r.height() - block) / 2;
        else if (m_valign == PdfDocument::VAlign::Bottom)
            top += r.height() - block;
        // Where each line starts; the box clips the text only where some of its ink would fall
        // outside (a clip costs a graphics state of its own in the file).
        std::vector<QPointF> origins;
        origins.reserve(wrapped.lines.size());
        bool inside = true;
        double baseline = top + fm.ascent();
        for (const LineSpan& line : wrapped.lines) {
            const double lineWidth = wrapped.lineWidth(line);
            origins.emplace_back(alignedX(m_state.align, r.left(), r.right(), lineWidth), baseline);
            if (inside && !inkInside(wrapped.lineText(line), font, fm, origins.back(), lineWidth, r))
                inside = false;
            baseline += fm.lineSpacing();
        }
        if (!inside) {
            painter.save();
            painter.setClipRect(r);
        }
        setTextState(painter, font);
        for (size_t i = 0; i < wrapped.lines.size(); ++i) {
            const LineSpan& line = wrapped.lines[i];
            wrapped.paragraphs[size_t(line.para)]->draw(painter, line.from, line.length, origins[i]);
        }
        if (!inside)
            painter.restore();
    }

private:
    DrawState m_state;
    QString m_text;
    PdfDocument::VAlign m_valign;
};

// A text whose box's top-left corner is the point (x, baseline).
class PdfTextShape : public PdfShape {
public:
    PdfTextShape(DrawState state, QString text) : m_state(std::move(state)), m_text(std::move(text)) {}
    void paint(QPainter& painter, const QRectF&, const PaintContext& context) const override
    {
        const QRectF r = box(context);
        const QFont font = makeFont(m_state.family, m_state.textSize, context.dotsPerMm, painter.device());
        const QFontMetricsF fm(font, painter.device());
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double x = r.left();
        double baseline = r.top();
        for (const QString& line : splitTextLines(m_text)) {
            const double w = fm.horizontalAdvance(line);
            painter.drawText(QPointF(alignedX(m_state.align, x, x, w), baseline), line);
            baseline += fm.lineSpacing();
        }
    }

private:
    DrawState m_state;
    QString m_text;
};

} // namespace

PdfDocument::PdfDocument() : m_document(std::make_unique<PageDocument>())
{
    m_sizes.push_back(QPageSize(QPageSize::A4));
    m_document->currentPage()->setSize(210, 297);
}

// The file a document is written into while it is drawn.
struct PdfDocument::Output {
    explicit Output(const QString& fileName) : file(fileName), writer(file.device())
    {
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Kontavo"));
    }
    ~Output()
    {
        if (painter.isActive())
            painter.end();
    }
    SafeFile file;
    QPdfWriter writer;
    QPainter painter;
    int written = 0;
};

PdfDocument::~PdfDocument() = default;

void PdfDocument::beginFile(const QString& fileName)
{
    m_output = std::make_unique<Output>(fileName);
}

void PdfDocument::writeCurrentPage()
{
    Output& out = *m_output;
    Page& page = *m_document->page(m_document->pageCount() - 1);
    out.writer.setPageLayout(pageLayout(page));
    if (out.written == 0) {
        if (!out.painter.begin(&out.writer))
            throw InOutError(out.file.target());
    } else if (!out.writer.newPage()) {
        throw InOutError(out.file.target());
    }
    paintPage(out.painter, page, paintContext(out.writer.logicalDpiX() / 25.4));
    ++out.written;
    page.clear();
}

void PdfDocument::finishFile()
{
    if (!m_output)
        return;
    writeCurrentPage();
    const bool ended = m_output->painter.end();
    if (!ended)
        throw InOutError(m_output->file.target());
    m_output->file.commit();
    m_output.reset();
}

// ---- pages -------------------------------------------------------------------------------------

QPageSize PdfDocument::pageSizeForName(const QString& name)
{
    struct Named {
        const char* name;
        QPageSize::PageSizeId id;
    };
    static const Named table[] = {
        {"A0", QPageSize::A0},   {"A1", QPageSize::A1},   {"A2", QPageSize::A2},
        {"A3", QPageSize::A3},   {"A4", QPageSize::A4},   {"A5", QPageSize::A5},
        {"A6", QPageSize::A6},   {"A7", QPageSize::A7},   {"A8", QPageSize::A8},
        {"A9", QPageSize::A9},   {"A10", QPageSize::A10}, {"B0", QPageSize::B0},
        {"B1", QPageSize::B1},   {"B2", QPageSize::B2},   {"B3", QPageSize::B3},
        {"B4", QPageSize::B4},   {"B5", QPageSize::B5},   {"B6", QPageSize::B6},
        {"B7", QPageSize::B7},   {"B8", QPageSize::B8},   {"B9", QPageSize::B9},
        {"B10", QPageSize::B10}, {"C5E", QPageSize::C5E}, {"DLE", QPageSize::DLE},
        {"Letter", QPageSize::Letter},       {"Legal", QPageSize::Legal},
        {"Executive", QPageSize::ExecutiveStandard}, {"Tabloid", QPageSize::Tabloid},
        {"Ledger", QPageSize::Ledger},       {"Folio", QPageSize::Folio},
    };
    const QString wanted = name.trimmed();
    for (const Named& n : table) {
        if (wanted.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QPageSize(n.id);
    }
    return QPageSize();
}

bool PdfDocument::setPageSize(const QString& name)
{
    const QPageSize size = pageSizeForName(name);
    if (!size.isValid())
        return false;
    m_sizes.back() = size;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    m_document->page(m_document->pageCount() - 1)->setSize(float(mm.width()), float(mm.height()));
    return true;
}

double PdfDocument::pageWidth() const
{
    return m_sizes.back().size(QPageSize::Millimeter).width();
}

double PdfDocument::pageHeight() const
{
    return m_sizes.back().size(QPageSize::Millimeter).height();
}

void PdfDocument::newPage()
{
    const QPageSize size = m_sizes.back();
    m_sizes.push_back(size);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    if (m_output) {
        // The page drawn so far goes into the file; the one page object is used again.
        writeCurrentPage();
        m_document->page(m_document->pageCount() - 1)->setSize(float(mm.width()), float(mm.height()));
        return;
    }
    Page* page = m_document->addPage();
    page->setSize(float(mm.width()), float(mm.height()));
    m_document->setCurrentPageIndex(m_document->pageCount() - 1);
}

int PdfDocument::pageCount() const { return int(m_sizes.size()); }
int PdfDocument::currentPage() const { return int(m_sizes.size()); }

// ---- state -------------------------------------------------------------------------------------

void PdfDocument::setTextSize(double points) { m_textSize = points; }
void PdfDocument::setTextAlign(Align align) { m_align = align; }
void PdfDocument::setFontFamily(const QString& family)
{
    m_family = family.isEmpty() ? QStringLiteral("Arial") : family;
}

void PdfDocument::setLineColor(double red, double green, double blue)
{
    m_lineColor = colorFromFractions(red, green, blue);
}
void PdfDocument::setLineColor(const QColor& color) { m_lineColor = color; }
void PdfDocument::setLineWidth(double millimetres) { m_lineWidth = std::max(0.0, millimetres); }
void PdfDocument::setFillColor(double red, double green, double blue)
{
    m_fillColor = colorFromFractions(red, green, blue);
}
void PdfDocument::setFillColor(const QColor& color) { m_fillColor = color; }

QFont PdfDocument::currentFont() const
{
    return makeFont(m_family, m_textSize, kDotsPerMm, measuringDevice());
}

// ---- drawing -----------------------------------------------------------------------------------

template <class Shape>
void PdfDocument::addToCurrentPage(std::unique_ptr<Shape> shape)
{
    m_document->page(m_document->pageCount() - 1)->addShape(std::move(shape));
}

void PdfDocument::drawBox(double left, double top, double width, double height, Box box)
{
    auto shape = std::make_unique<PdfBoxShape>(stateOf(*this), box);
    shape->setBox(QRectF(left, top, width, height).normalized());
    addToCurrentPage(std::move(shape));
}

void PdfDocument::drawTextBox(double left, double top, double width, double height,
                              const QString& text, VAlign valign)
{
    auto shape = std::make_unique<PdfTextBoxShape>(stateOf(*this), text, valign);
    shape->setBox(QRectF(left, top, width, height).normalized());
    addToCurrentPage(std::move(shape));
}

void PdfDocument::drawText(double x, double y, const QString& text)
{
    auto shape = std::make_unique<PdfTextShape>(stateOf(*this), text);
    shape->setBox(QRectF(x, y, 0, 0));
    addToCurrentPage(std::move(shape));
}

// ---- measuring ---------------------------------------------------------------------------------

double PdfDocument::textWidth(const QString& text) const
{
    return toMm(QFontMetricsF(currentFont(), measuringDevice()).horizontalAdvance(text));
}

double PdfDocument::lineSpacing() const
{
    return toMm(QFontMetricsF(currentFont(), measuringDevice()).lineSpacing());
}

QStringList PdfDocument::wrapText(const QString& text, double width) const
{
    const WrappedText wrapped(text, currentFont(), const_cast<QPaintDevice*>(measuringDevice()), toDevice(width));
    QStringList lines;
    for (const LineSpan& line : wrapped.lines)
        lines << wrapped.lineText(line);
    return lines;
}

// ---- output ------------------------------------------------------------------------------------

void PdfDocument::saveToFile(const QString& fileName) const
{
    // Written beside the target and renamed, so a failed save leaves an old file whole.
    SafeFile file(fileName);
    {
        QPdfWriter writer(file.device());
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Kontavo"));
        if (!paintPages(writer, *m_document))
            throw InOutError(fileName);
    }
    file.commit();
}

} // namespace platform
