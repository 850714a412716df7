#include "platform/pdfdocument.h"

#include "platform/errors.h"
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

double toDevice(double mm) { return mm * kResolution / 25.4; }
double toMm(double device) { return device * 25.4 / kResolution; }

QRectF toDevice(const QRectF& mm)
{
    return QRectF(toDevice(mm.left()), toDevice(mm.top()), toDevice(mm.width()),
                  toDevice(mm.height()));
}

QFont makeFont(const QString& family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QColor colorFromFractions(double red, double green, double blue)
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(clamp(red)), float(clamp(green)), float(clamp(blue)));
}

QPageLayout layoutFor(const QPageSize& size)
{
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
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

} // namespace

PdfDocument::PdfDocument() { m_pages.push_back(Page{QPageSize(QPageSize::A4), {}}); }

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
    m_pages.back().size = size;
    return true;
}

double PdfDocument::pageWidth() const
{
    return m_pages.back().size.size(QPageSize::Millimeter).width();
}

double PdfDocument::pageHeight() const
{
    return m_pages.back().size.size(QPageSize::Millimeter).height();
}

void PdfDocument::newPage()
{
    const QPageSize size = m_pages.back().size;
    m_pages.push_back(Page{size, {}});
}

int PdfDocument::pageCount() const { return int(m_pages.size()); }
int PdfDocument::currentPage() const { return int(m_pages.size()); }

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

QFont PdfDocument::currentFont() const { return makeFont(m_family, m_textSize); }

// ---- drawing -----------------------------------------------------------------------------------

PdfDocument::Op PdfDocument::makeOp(Kind kind, const QRectF& rect, const QString& text) const
{
    return Op{kind,   rect,    text,        Box::Outlined, VAlign::Top, m_align,
              m_family, m_textSize, m_lineColor, m_lineWidth, m_fillColor};
}

void PdfDocument::drawBox(double left, double top, double width, double height, Box box)
{
    Op op = makeOp(Kind::Box, QRectF(left, top, width, height).normalized(), QString());
    op.box = box;
    m_pages.back().ops.push_back(op);
}

void PdfDocument::drawTextBox(double left, double top, double width, double height,
                              const QString& text, VAlign valign)
{
    Op op = makeOp(Kind::TextBox, QRectF(left, top, width, height).normalized(), text);
    op.valign = valign;
    m_pages.back().ops.push_back(op);
}

void PdfDocument::drawText(double x, double y, const QString& text)
{
    m_pages.back().ops.push_back(makeOp(Kind::Text, QRectF(x, y, 0, 0), text));
}

// ---- measuring ---------------------------------------------------------------------------------

double PdfDocument::textWidth(const QString& text) const
{
    MeasuringDevice device;
    return toMm(QFontMetricsF(currentFont(), device.device()).horizontalAdvance(text));
}

double PdfDocument::lineSpacing() const
{
    MeasuringDevice device;
    return toMm(QFontMetricsF(currentFont(), device.device()).lineSpacing());
}

QStringList PdfDocument::wrapText(const QString& text, double width) const
{
    MeasuringDevice device;
    return wrapLines(text, QFontMetricsF(currentFont(), device.device()), toDevice(width));
}

// ---- output ------------------------------------------------------------------------------------

namespace {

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

} // namespace

void PdfDocument::saveToFile(const QString& fileName) const
{
    // Written beside the target and renamed, so a failed save leaves an old file whole.
    SafeFile file(fileName);
    {
        QPdfWriter writer(file.device());
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Kontavo"));
        writer.setPageLayout(layoutFor(m_pages.front().size));
        QPainter painter;
        if (!painter.begin(&writer))
            throw InOutError(fileName);
        for (std::size_t p = 0; p < m_pages.size(); ++p) {
            if (p > 0) {
                writer.setPageLayout(layoutFor(m_pages[p].size));
                writer.newPage();
            }
            for (const Op& op : m_pages[p].ops) {
                switch (op.kind) {
                case Kind::Box: {
                    const bool outlined = op.box != Box::Filled;
                    const bool filled = op.box != Box::Outlined;
                    if (outlined) {
                        QPen pen(op.lineColor, toDevice(op.lineWidth), Qt::SolidLine,
                                 Qt::SquareCap, Qt::MiterJoin);
                        painter.setPen(pen);
                    } else {
                        painter.setPen(Qt::NoPen);
                    }
                    painter.setBrush(filled ? QBrush(op.fillColor) : QBrush(Qt::NoBrush));
                    painter.drawRect(toDevice(op.rect));
                    break;
                }
                case Kind::TextBox: {
                    const QRectF r = toDevice(op.rect);
                    if (op.text.isEmpty() || r.width() <= 0 || r.height() <= 0)
                        break;
                    const QFont font = makeFont(op.family, op.textSize);
                    const QFontMetricsF fm(font, &writer);
                    const QStringList lines = wrapLines(op.text, fm, r.width());
                    if (lines.isEmpty())
                        break;
                    const double block = (lines.size() - 1) * fm.lineSpacing() + fm.height();
                    double top = r.top();
                    if (op.valign == VAlign::Middle)
                        top += (r.height() - block) / 2;
                    else if (op.valign == VAlign::Bottom)
                        top += r.height() - block;
                    painter.save();
                    painter.setClipRect(r);
                    painter.setFont(font);
                    painter.setPen(Qt::black);
                    double baseline = top + fm.ascent();
                    for (const QString& line : lines) {
                        const double x =
                            alignedX(op.align, r.left(), r.right(), fm.horizontalAdvance(line));
                        painter.drawText(QPointF(x, baseline), line);
                        baseline += fm.lineSpacing();
                    }
                    painter.restore();
                    break;
                }
                case Kind::Text: {
                    const QFont font = makeFont(op.family, op.textSize);
                    const QFontMetricsF fm(font, &writer);
                    painter.setFont(font);
                    painter.setPen(Qt::black);
                    const double x = toDevice(op.rect.left());
                    double baseline = toDevice(op.rect.top());
                    for (const QString& line : splitTextLines(op.text)) {
                        const double w = fm.horizontalAdvance(line);
                        painter.drawText(QPointF(alignedX(op.align, x, x, w), baseline), line);
                        baseline += fm.lineSpacing();
                    }
                    break;
                }
                }
            }
        }
        if (!painter.end())
            throw InOutError(fileName);
    }
    file.commit();
}

} // namespace platform
