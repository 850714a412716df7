#include "platform/pdfdocument.h"

#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/safefile.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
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
    QFont font = pageFont(family, points * 25.4 / 72.0, FontStyle(), dotsPerMm, device);
    font.setStyleStrategy(QFont::PreferOutline);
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

QString withoutTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s.at(n - 1)))
        --n;
    s.truncate(n);
    return s;
}

QString withoutLeadingBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return s.mid(i);
}

// Breaks one paragraph (a text without line breaks) into lines no wider than width (device
// units). Breaks fall between a word and the blanks before the next word; the blanks at a break
// are dropped. A word wider than the line breaks between letters (at least one per line).
void wrapParagraph(const QString& para, const QFontMetricsF& fm, double width, QStringList& out)
{
    const double limit = width + 1e-6;
    auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= limit; };
    const qsizetype before = out.size();
    const qsizetype n = para.size();
    QString line;
    qsizetype i = 0;
    while (i < n) {
        // Next segment: the blanks before a word and the word.
        qsizetype j = i;
        while (j < n && isBlank(para.at(j)))
            ++j;
        while (j < n && !isBlank(para.at(j)))
            ++j;
        QString seg = para.mid(i, j - i);
        i = j;
        if (fits(line + seg)) {
            line += seg;
            continue;
        }
        if (!withoutTrailingBlanks(line).isEmpty()) {
            out << withoutTrailingBlanks(line);
            line.clear();
            seg = withoutLeadingBlanks(seg);
            if (seg.isEmpty())
                continue;
            if (fits(seg)) {
                line = seg;
                continue;
            }
        } else {
            seg = line + seg; // only blanks so far: they stay in front of the word
            line.clear();
        }
        // seg alone is wider than the line: break it between letters.
        while (!seg.isEmpty()) {
            if (fits(seg)) {
                line = seg;
                break;
            }
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, seg);
            qsizetype take = finder.toNextBoundary(); // at least one letter
            for (qsizetype next = finder.toNextBoundary(); next > 0 && next < seg.size();
                 next = finder.toNextBoundary()) {
                if (!fits(seg.left(next)))
                    break;
                take = next;
            }
            if (take <= 0)
                take = 1;
            out << seg.left(take);
            seg = seg.mid(take);
        }
    }
    line = withoutTrailingBlanks(line);
    if (!line.isEmpty() || out.size() == before)
        out << line;
}

QStringList wrapLines(const QString& text, const QFontMetricsF& fm, double width)
{
    QStringList out;
    for (const QString& para : splitTextLines(text))
        wrapParagraph(para, fm, width, out);
    return out;
}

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
        if (outlined)
            painter.setPen(QPen(m_state.lineColor, context.toDevice(m_state.lineWidth), Qt::SolidLine,
                                Qt::SquareCap, Qt::MiterJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(filled ? QBrush(m_state.fillColor) : QBrush(Qt::NoBrush));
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
        const QStringList lines = wrapLines(m_text, fm, r.width());
        if (lines.isEmpty())
            return;
        const double block = (lines.size() - 1) * fm.lineSpacing() + fm.height();
        double top = r.top();
        if (m_valign == PdfDocument::VAlign::Middle)
            top += (r.height() - block) / 2;
        else if (m_valign == PdfDocument::VAlign::Bottom)
            top += r.height() - block;
        painter.save();
        painter.setClipRect(r);
        painter.setFont(font);
        painter.setPen(Qt::black);
        double baseline = top + fm.ascent();
        for (const QString& line : lines) {
            painter.drawText(QPointF(alignedX(m_state.align, r.left(), r.right(), fm.horizontalAdvance(line)),
                                     baseline),
                             line);
            baseline += fm.lineSpacing();
        }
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

PdfDocument::~PdfDocument() = default;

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
    return wrapLines(text, QFontMetricsF(currentFont(), measuringDevice()), toDevice(width));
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
