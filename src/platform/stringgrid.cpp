#include "platform/stringgrid.h"

#include "shared/amounts.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>

namespace platform {

namespace {
constexpr quint8 kStyleMask = 0x0F;
constexpr quint8 kHasBackground = 0x10;
constexpr quint8 kHasFontColor = 0x20;
constexpr int kMinStretchWidth = 16;
constexpr int kPadX = 2;

// A float format: literal text, one Delphi "%[-][width][.decimals]f" conversion, literal text
// ("%%" in the literals stands for "%"). Delphi's %f has 2 decimals unless the format says
// otherwise ("%10f" is width 10, two decimals).
struct FloatFormat {
    QString prefix, suffix;
    bool leftJustify = false;
    int width = 0;
    int decimals = 2;
};

bool parseFloatFormat(const QString& format, FloatFormat* out)
{
    static const QRegularExpression re(
        QStringLiteral("^((?:[^%]|%%)*)%(-?)(\\d{0,3})(?:\\.(\\d{1,2}))?[fF]((?:[^%]|%%)*)$"));
    const QRegularExpressionMatch m = re.match(format);
    if (!m.hasMatch())
        return false;
    if (out) {
        out->prefix = m.captured(1).replace(QStringLiteral("%%"), QStringLiteral("%"));
        out->leftJustify = !m.captured(2).isEmpty();
        out->width = m.captured(3).toInt();
        out->decimals = m.hasCaptured(4) && !m.captured(4).isEmpty() ? m.captured(4).toInt() : 2;
        out->suffix = m.captured(5).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// construction

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    viewport()->setPalette(pal);
    m_fixedFont = font();
    m_footerFont = font();
    m_colWidths.assign(size_t(m_colCount), m_defaultColWidth);
    m_colAlignments.assign(size_t(m_colCount), Qt::AlignLeft);
    m_rows.resize(5);
    updateScrollBars();
}

StringGrid::~StringGrid() = default;

// ---------------------------------------------------------------------------------------------
// size

void StringGrid::setColCount(int count)
{
    count = std::max(count, 0);
    if (count == m_colCount)
        return;
    if (count < m_colCount) {
        for (RowData& r : m_rows) {
            if (r.texts.size() > size_t(count))
                r.texts.resize(size_t(count));
            if (r.styles.size() > size_t(count))
                r.styles.resize(size_t(count));
        }
    }
    m_colCount = count;
    m_colWidths.resize(size_t(count), m_defaultColWidth);
    m_colAlignments.resize(size_t(count), Qt::AlignLeft);
    if (m_col >= count)
        m_col = std::max(count - 1, 0);
    if (m_stretchColumn >= count)
        m_stretchColumn = -1;
    updateScrollBars();
    requestRepaint();
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 0);
    const int old = rowCount();
    if (count == old)
        return;
    if (count < old && m_customHeights > 0) {
        for (int r = count; r < old; ++r)
            if (m_rows[size_t(r)].height > 0)
                --m_customHeights;
    }
    m_rows.resize(size_t(count));
    if (m_row >= count)
        m_row = -1;
    rowsChanged();
}

void StringGrid::setFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    rowsChanged();
}

void StringGrid::setFixedFooters(int count)
{
    m_fixedFooters = std::clamp(count, 0, 1);
    rowsChanged();
}

int StringGrid::footerRow() const
{
    return m_fixedFooters > 0 && rowCount() > m_fixedRows ? rowCount() - 1 : -1;
}

int StringGrid::firstBodyRow() const { return std::min(m_fixedRows, rowCount()); }

int StringGrid::lastBodyRow() const
{
    const int footer = footerRow();
    return (footer >= 0 ? footer : rowCount()) - 1;
}

// ---------------------------------------------------------------------------------------------
// cells

bool StringGrid::validCell(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < rowCount();
}

QString StringGrid::cell(int col, int row) const
{
    if (!validCell(col, row))
        return QString();
    const RowData& r = m_rows[size_t(row)];
    return size_t(col) < r.texts.size() ? r.texts[size_t(col)] : QString();
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (!validCell(col, row))
        return;
    RowData& r = m_rows[size_t(row)];
    if (size_t(col) >= r.texts.size()) {
        if (text.isEmpty())
            return;
        // Only up to this column: a row that names one far column does not pay for all the others.
        r.texts.resize(size_t(col) + 1);
    }
    r.texts[size_t(col)] = text;
    requestRepaint();
}

QStringList StringGrid::rowTexts(int row) const
{
    QStringList list;
    list.reserve(m_colCount);
    for (int c = 0; c < m_colCount; ++c)
        list << cell(c, row);
    return list;
}

void StringGrid::setRowTexts(int row, const QStringList& texts)
{
    for (int c = 0; c < texts.size() && c < m_colCount; ++c)
        setCell(c, row, texts.at(c));
}

QString StringGrid::displayCell(int col, int row) const
{
    if (!m_displayText)
        return cell(col, row);
    return m_displayText(col, row, cell(col, row));
}

void StringGrid::setDisplayTextHandler(DisplayTextHandler handler)
{
    m_displayText = std::move(handler);
    requestRepaint();
}

// ---------------------------------------------------------------------------------------------
// numbers

bool StringGrid::setFloatFormat(const QString& format)
{
    if (!parseFloatFormat(format, nullptr))
        return false;
    m_floatFormat = format;
    return true;
}

QString StringGrid::formatFloat(double value) const
{
    FloatFormat f;
    parseFloatFormat(m_floatFormat, &f);
    QString number = shared::formatFixed(value, f.leftJustify ? 0 : f.width, f.decimals);
    if (f.leftJustify && number.size() < f.width)
        number += QString(f.width - number.size(), QLatin1Char(' '));
    return f.prefix + number + f.suffix;
}

void StringGrid::setFloat(int col, int row, double value) { setCell(col, row, formatFloat(value)); }

bool StringGrid::readNumber(const QString& text, double* value)
{
    const std::optional<double> v = shared::readWrittenNumberAsDouble(text);
    if (!v)
        return false;
    if (value)
        *value = *v;
    return true;
}

double StringGrid::columnSum(int col, int fromRow, int toRow) const
{
    double sum = 0;
    if (col < 0 || col >= m_colCount)
        return sum;
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, rowCount() - 1);
    for (int r = fromRow; r <= toRow; ++r) {
        const RowData& row = m_rows[size_t(r)];
        if (size_t(col) >= row.texts.size())
            continue;
        double v;
        if (readNumber(row.texts[size_t(col)], &v))
            sum += v;
    }
    return sum;
}

// ---------------------------------------------------------------------------------------------
// styles

const StringGrid::CellStyle* StringGrid::styleAt(int col, int row) const
{
    if (!validCell(col, row))
        return nullptr;
    const RowData& r = m_rows[size_t(row)];
    return size_t(col) < r.styles.size() ? &r.styles[size_t(col)] : nullptr;
}

StringGrid::CellStyle* StringGrid::styleFor(int col, int row)
{
    if (!validCell(col, row))
        return nullptr;
    RowData& r = m_rows[size_t(row)];
    if (size_t(col) >= r.styles.size())
        r.styles.resize(size_t(col) + 1);
    return &r.styles[size_t(col)];
}

QColor StringGrid::cellColor(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s && (s->flags & kHasBackground) ? QColor::fromRgb(s->background) : QColor();
}

void StringGrid::setCellColor(int col, int row, const QColor& color)
{
    if (!color.isValid() && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        if (color.isValid()) {
            s->background = color.rgb();
            s->flags |= kHasBackground;
        } else {
            s->flags &= quint8(~kHasBackground);
        }
        requestRepaint();
    }
}

QColor StringGrid::fontColor(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s && (s->flags & kHasFontColor) ? QColor::fromRgb(s->fontColor) : QColor();
}

void StringGrid::setFontColor(int col, int row, const QColor& color)
{
    if (!color.isValid() && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        if (color.isValid()) {
            s->fontColor = color.rgb();
            s->flags |= kHasFontColor;
        } else {
            s->flags &= quint8(~kHasFontColor);
        }
        requestRepaint();
    }
}

StringGrid::FontStyles StringGrid::fontStyle(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s ? FontStyles(int(s->flags & kStyleMask)) : FontStyles();
}

void StringGrid::setFontStyle(int col, int row, FontStyles style)
{
    if (!style && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        s->flags = quint8((s->flags & ~kStyleMask) | (int(style) & kStyleMask));
        requestRepaint();
    }
}

void StringGrid::resetRowStyles(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    std::vector<CellStyle>().swap(m_rows[size_t(row)].styles);
    requestRepaint();
}

// ---------------------------------------------------------------------------------------------
// rows

int StringGrid::appendRow()
{
    m_rows.emplace_back();
    rowsChanged();
    return rowCount() - 1;
}

void StringGrid::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    m_rows.insert(m_rows.begin() + at, size_t(count), RowData());
    rowsChanged();
}

void StringGrid::removeRows(int at, int count)
{
    if (at < 0 || at >= rowCount() || count <= 0)
        return;
    const int end = std::min(rowCount(), at + count);
    for (int r = at; r < end; ++r)
        if (m_rows[size_t(r)].height > 0)
            --m_customHeights;
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + end);
    if (m_row >= rowCount())
        m_row = -1;
    rowsChanged();
}

void StringGrid::clearRows(int from, int count)
{
    const int end = std::min(rowCount(), from + std::max(count, 0));
    for (int r = std::max(from, 0); r < end; ++r)
        std::vector<QString>().swap(m_rows[size_t(r)].texts);
    requestRepaint();
}

void StringGrid::copyRow(int from, int to)
{
    if (to < 0 || to >= rowCount() || from == to)
        return;
    RowData& target = m_rows[size_t(to)];
    const int oldHeight = target.height;
    if (from >= 0 && from < rowCount())
        target = m_rows[size_t(from)];
    else
        target = RowData();
    m_customHeights += (target.height > 0) - (oldHeight > 0);
    if (target.height != oldHeight)
        rowsChanged();
    else
        requestRepaint();
}

void StringGrid::clear()
{
    for (RowData& r : m_rows) {
        std::vector<QString>().swap(r.texts);
        std::vector<CellStyle>().swap(r.styles);
    }
    requestRepaint();
}

// ---------------------------------------------------------------------------------------------
// current row and column

void StringGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount())
        row = -1;
    if (row == m_row)
        return;
    m_row = row;
    if (row >= 0)
        ensureRowVisible(row);
    requestRepaint();
}

void StringGrid::setCol(int col)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_col = col;
    requestRepaint();
}

void StringGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    requestRepaint();
}

void StringGrid::ensureRowVisible(int row)
{
    if (row < firstBodyRow() || row > lastBodyRow())
        return;
    const int top = bodyTop(row);
    const int h = rowHeight(row);
    const int visible = bodyViewportHeight();
    QScrollBar* bar = verticalScrollBar();
    int v = bar->value();
    if (top < v)
        v = top;
    else if (top + h > v + visible)
        v = top + h - visible;
    bar->setValue(v);
}

// ---------------------------------------------------------------------------------------------
// layout

int StringGrid::colWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[size_t(col)] : 0;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_colWidths[size_t(col)] = std::max(width, 0);
    updateScrollBars();
    requestRepaint();
}

void StringGrid::setDefaultColWidth(int width) { m_defaultColWidth = std::max(width, 0); }

void StringGrid::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 1);
    if (m_customHeights > 0)
        for (RowData& r : m_rows)
            r.height = 0;
    m_customHeights = 0;
    verticalScrollBar()->setSingleStep(m_defaultRowHeight);
    rowsChanged();
}

int StringGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int h = m_rows[size_t(row)].height;
    return h > 0 ? h : m_defaultRowHeight;
}

void StringGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount())
        return;
    RowData& r = m_rows[size_t(row)];
    const int h = height == m_defaultRowHeight ? 0 : std::max(height, 1);
    m_customHeights += (h > 0) - (r.height > 0);
    r.height = h;
    rowsChanged();
}

Qt::Alignment StringGrid::colAlignment(int col) const
{
    return col >= 0 && col < m_colCount ? m_colAlignments[size_t(col)] : Qt::Alignment(Qt::AlignLeft);
}

void StringGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_colAlignments[size_t(col)] = alignment & Qt::AlignHorizontal_Mask;
    requestRepaint();
}

void StringGrid::setStretchColumn(int col)
{
    m_stretchColumn = col >= 0 && col < m_colCount ? col : -1;
    // A grid that has not been laid out yet (on a tab page never shown) has no width of its own to
    // fill; its column keeps its width until the first resize, instead of shrinking to the minimum.
    if (isVisible() || testAttribute(Qt::WA_Resized))
        applyStretch();
}

void StringGrid::setMultiLineCells(bool on)
{
    m_multiLine = on;
    requestRepaint();
}

void StringGrid::applyStretch()
{
    if (m_stretchColumn < 0 || m_stretchColumn >= m_colCount)
        return;
    const int others = totalWidth() - m_colWidths[size_t(m_stretchColumn)];
    const int width = std::max(viewport()->width() - others, kMinStretchWidth);
    if (width != m_colWidths[size_t(m_stretchColumn)]) {
        m_colWidths[size_t(m_stretchColumn)] = width;
        updateScrollBars();
        requestRepaint();
    }
}

// ---------------------------------------------------------------------------------------------
// appearance and behaviour

void StringGrid::setFixedColor(const QColor& color) { m_fixedColor = color; requestRepaint(); }
void StringGrid::setFixedFont(const QFont& font) { m_fixedFont = font; requestRepaint(); }
void StringGrid::setFooterColor(const QColor& color) { m_footerColor = color; requestRepaint(); }
void StringGrid::setFooterFont(const QFont& font) { m_footerFont = font; requestRepaint(); }
void StringGrid::setCellBackground(const QColor& color) { m_cellBackground = color; requestRepaint(); }

QString StringGrid::hint() const { return toolTip(); }

void StringGrid::setHint(const QString& hint)
{
    setToolTip(hint);
    viewport()->setToolTip(hint);
}

void StringGrid::setPopupMenu(QMenu* menu) { m_popupMenu = menu; }

void StringGrid::reportValidatedCell(int col, int row) { emit cellValidated(col, row); }

// ---------------------------------------------------------------------------------------------
// geometry

int StringGrid::totalWidth() const
{
    int w = 0;
    for (int width : m_colWidths)
        w += width;
    return w;
}

int StringGrid::colLeft(int col) const
{
    int x = 0;
    for (int c = 0; c < col && c < m_colCount; ++c)
        x += m_colWidths[size_t(c)];
    return x;
}

int StringGrid::headerHeight() const
{
    int h = 0;
    const int n = firstBodyRow();
    if (m_customHeights == 0)
        return n * m_defaultRowHeight;
    for (int r = 0; r < n; ++r)
        h += rowHeight(r);
    return h;
}

int StringGrid::footerHeight() const
{
    const int footer = footerRow();
    return footer >= 0 ? rowHeight(footer) : 0;
}

int StringGrid::bodyHeight() const
{
    const int first = firstBodyRow(), last = lastBodyRow();
    if (last < first)
        return 0;
    if (m_customHeights == 0)
        return (last - first + 1) * m_defaultRowHeight;
    int h = 0;
    for (int r = first; r <= last; ++r)
        h += rowHeight(r);
    return h;
}

int StringGrid::bodyTop(int row) const
{
    const int first = firstBodyRow();
    if (m_customHeights == 0)
        return (row - first) * m_defaultRowHeight;
    int y = 0;
    for (int r = first; r < row; ++r)
        y += rowHeight(r);
    return y;
}

int StringGrid::bodyRowAt(int y) const
{
    const int first = firstBodyRow(), last = lastBodyRow();
    if (y < 0 || last < first)
        return -1;
    if (m_customHeights == 0) {
        const int r = first + y / m_defaultRowHeight;
        return r <= last ? r : -1;
    }
    int top = 0;
    for (int r = first; r <= last; ++r) {
        top += rowHeight(r);
        if (y < top)
            return r;
    }
    return -1;
}

int StringGrid::bodyViewportHeight() const
{
    return std::max(0, viewport()->height() - headerHeight() - footerHeight());
}

int StringGrid::footerTop() const
{
    return headerHeight() + std::min(bodyHeight(), bodyViewportHeight());
}

int StringGrid::colAt(int viewportX) const
{
    const int x = viewportX + horizontalScrollBar()->value();
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < m_colCount; ++c) {
        left += m_colWidths[size_t(c)];
        if (x < left)
            return c;
    }
    return -1;
}

bool StringGrid::cellAt(const QPoint& pos, int* col, int* row) const
{
    const int c = colAt(pos.x());
    if (c < 0 || pos.y() < 0)
        return false;
    int r = -1;
    const int header = headerHeight();
    const int footerY = footerTop();
    if (pos.y() < header) {
        int top = 0;
        for (int i = 0; i < firstBodyRow(); ++i) {
            top += rowHeight(i);
            if (pos.y() < top) {
                r = i;
                break;
            }
        }
    } else if (pos.y() < footerY) {
        r = bodyRowAt(pos.y() - header + verticalScrollBar()->value());
    } else if (footerRow() >= 0 && pos.y() < footerY + footerHeight()) {
        r = footerRow();
    }
    if (r < 0)
        return false;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return true;
}

QRect StringGrid::cellRect(int col, int row) const
{
    if (!validCell(col, row) || m_colWidths[size_t(col)] == 0)
        return QRect();
    const int x = colLeft(col) - horizontalScrollBar()->value();
    const int w = m_colWidths[size_t(col)];
    const int h = rowHeight(row);
    int y;
    if (row < firstBodyRow()) {
        y = 0;
        for (int r = 0; r < row; ++r)
            y += rowHeight(r);
    } else if (row == footerRow()) {
        y = footerTop();
    } else {
        y = headerHeight() + bodyTop(row) - verticalScrollBar()->value();
        if (y + h <= headerHeight() || y >= footerTop())
            return QRect();
    }
    return QRect(x, y, w, h);
}

void StringGrid::updateScrollBars()
{
    QScrollBar* v = verticalScrollBar();
    const int visible = bodyViewportHeight();
    v->setRange(0, std::max(0, bodyHeight() - visible));
    v->setPageStep(std::max(visible, 1));
    v->setSingleStep(m_defaultRowHeight);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, totalWidth() - viewport()->width()));
    h->setPageStep(std::max(viewport()->width(), 1));
    h->setSingleStep(16);
}

void StringGrid::rowsChanged()
{
    updateScrollBars();
    requestRepaint();
}

// ---------------------------------------------------------------------------------------------
// painting

void StringGrid::beginUpdate() { ++m_updateDepth; }

void StringGrid::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        updateScrollBars();
        requestRepaint();
    }
}

void StringGrid::repaintFooter()
{
    if (footerRow() >= 0 && isVisible())
        viewport()->update(0, footerTop(), viewport()->width(), footerHeight());
}

void StringGrid::requestRepaint()
{
    if (m_updateDepth > 0 || m_repaintPending || !isVisible())
        return;
    m_repaintPending = true;
    viewport()->update();
}

QFont StringGrid::fontFor(const QFont& base, FontStyles style) const
{
    if (!style)
        return base;
    QFont f = base;
    if (style & Bold)
        f.setBold(true);
    if (style & Italic)
        f.setItalic(true);
    if (style & Underline)
        f.setUnderline(true);
    if (style & StrikeOut)
        f.setStrikeOut(true);
    return f;
}

namespace {

// Whether a line of text (with word wrap: a word that cannot be broken) is wider than width.
bool overflows(const QFont& font, const QPaintDevice* device, int width, int flags, const QString& text)
{
    const QFontMetrics metrics(font, device);
    if (metrics.horizontalAdvance(text) <= width)
        return false;
    if (flags & Qt::TextWordWrap) {
        const int wrapFlags = (flags & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) | Qt::AlignLeft;
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), wrapFlags, text).width() > width;
    }
    return true;
}

} // namespace

// A text wider than its cell would be cut: a right-aligned one at its start, where an amount's
// leading digits or a caption's first letters are. The cell then shows it in a smaller font, down
// to four fifths of its size; what does not fit even so keeps its start and ends in an ellipsis
// (left-aligned). Only the painting changes, never the stored text.
QFont StringGrid::fitTextToWidth(const QFont& font, const QPaintDevice* device, int width, int& flags,
                                 QString& text)
{
    if (width <= 0 || !overflows(font, device, width, flags, text))
        return font;
    const qreal size = font.pointSizeF();
    if (size > 0) {
        QFont smaller = font;
        for (qreal s = size - 0.5; s >= size * 0.8 - 1e-9; s -= 0.5) {
            smaller.setPointSizeF(s);
            if (!overflows(smaller, device, width, flags, text))
                return smaller;
        }
    }
    const QFontMetrics metrics(font, device);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!(flags & Qt::TextWordWrap)) {
            line = metrics.elidedText(line, Qt::ElideRight, width);
            continue;
        }
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            word = metrics.elidedText(word, Qt::ElideRight, width);
        line = words.join(QLatin1Char(' '));
    }
    text = lines.join(QLatin1Char('\n'));
    flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
    return font;
}

void StringGrid::paintCell(QPainter& p, const QRect& rect, int col, int row, bool selected) const
{
    const bool header = row < firstBodyRow();
    const bool footer = row == footerRow();
    const CellStyle* style = styleAt(col, row);
    const bool ownBackground = style && (style->flags & kHasBackground);
    const bool ownFontColor = style && (style->flags & kHasFontColor);

    QColor background = ownBackground ? QColor::fromRgb(style->background)
                        : header      ? m_fixedColor
                        : footer      ? m_footerColor
                                      : m_cellBackground;
    QColor text = ownFontColor ? QColor::fromRgb(style->fontColor) : QColor(Qt::black);
    // The selection hides a cell's own colour only while the grid has the focus, so a row coloured
    // for editing shows its colour while the user types in the entry fields.
    if (selected && (hasFocus() || !ownBackground)) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        background = palette().color(group, QPalette::Highlight);
        if (!ownFontColor || !hasFocus())
            text = palette().color(group, QPalette::HighlightedText);
    }
    p.fillRect(rect, background);
    p.setPen(header || footer ? QColor(160, 160, 160) : m_gridLineColor);
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());

    QString shown = displayCell(col, row);
    if (shown.isEmpty())
        return;
    int flags = int(colAlignment(col)) | Qt::TextExpandTabs;
    if (m_multiLine) {
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        flags |= Qt::TextWordWrap | Qt::AlignVCenter;
    } else {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i) == QLatin1Char('\r') || shown.at(i) == QLatin1Char('\n')) {
                shown.truncate(i);
                break;
            }
        }
        flags |= Qt::TextSingleLine | Qt::AlignVCenter;
    }
    const QFont& base = header ? m_fixedFont : footer ? m_footerFont : font();
    const QRect inner = rect.adjusted(kPadX, 1, -kPadX - 1, -2);
    p.setFont(fitTextToWidth(fontFor(base, style ? FontStyles(int(style->flags & kStyleMask)) : FontStyles()),
                             p.device(), inner.width(), flags, shown));
    p.setPen(text);
    p.save();
    p.setClipRect(rect.adjusted(0, 0, -1, -1), Qt::IntersectClip);
    p.drawText(inner, flags, shown);
    p.restore();
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    m_repaintPending = false;
    QPainter p(viewport());
    const QRect area = event->rect();
    const int width = viewport()->width();
    const int xOffset = horizontalScrollBar()->value();
    const int header = headerHeight();
    const int footerY = footerTop();

    // Visible columns once.
    struct Col { int index, x, w; };
    std::vector<Col> cols;
    int x = -xOffset;
    for (int c = 0; c < m_colCount && x < width; ++c) {
        const int w = m_colWidths[size_t(c)];
        if (w > 0 && x + w > 0)
            cols.push_back({c, x, w});
        x += w;
    }
    auto paintRow = [&](int r, int y) {
        const int h = rowHeight(r);
        if (y >= area.bottom() + 1 || y + h <= area.top())
            return;
        const bool rowSelected = r == m_row;
        for (const Col& c : cols)
            paintCell(p, QRect(c.x, y, c.w, h), c.index, r,
                      rowSelected && (m_rowSelect || c.index == m_col));
    };

    // Body rows, clipped between header and footer.
    if (footerY > header) {
        p.save();
        p.setClipRect(QRect(0, header, width, footerY - header));
        const int scroll = verticalScrollBar()->value();
        int r = bodyRowAt(scroll);
        if (r >= 0) {
            int y = header + bodyTop(r) - scroll;
            const int last = lastBodyRow();
            for (; r <= last && y < footerY; ++r) {
                paintRow(r, y);
                y += rowHeight(r);
            }
        }
        p.restore();
    }
    // Header rows.
    int y = 0;
    for (int r = 0; r < firstBodyRow(); ++r) {
        paintRow(r, y);
        y += rowHeight(r);
    }
    // Footer.
    if (footerRow() >= 0)
        paintRow(footerRow(), footerY);
}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    applyStretch();
    updateScrollBars();
}

void StringGrid::scrollContentsBy(int, int) { viewport()->update(); }

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// mouse and keyboard

void StringGrid::userSelect(int col, int row)
{
    m_col = col;
    m_row = row;
    ensureRowVisible(row);
    viewport()->update();
    emit cellSelected(col, row);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int c, r;
    if ((event->button() == Qt::LeftButton || m_rightClickSelect) && cellAt(event->position().toPoint(), &c, &r) && r >= firstBodyRow() && r <= lastBodyRow())
        userSelect(c, r);
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    int c, r;
    if (!cellAt(event->position().toPoint(), &c, &r)) {
        event->accept();
        return;
    }
    if (r >= firstBodyRow() && r <= lastBodyRow() && (r != m_row || c != m_col))
        userSelect(c, r);
    event->accept();
    emit cellDoubleClicked(c, r);
}

void StringGrid::moveCurrent(int rowDelta, int colDelta, bool page)
{
    const int first = firstBodyRow(), last = lastBodyRow();
    if (last < first || m_colCount == 0)
        return;
    int r = m_row, c = std::clamp(m_col, 0, m_colCount - 1);
    if (r < first || r > last) {
        r = first;
    } else {
        if (page) {
            const int rows = std::max(1, bodyViewportHeight() / std::max(1, m_defaultRowHeight) - 1);
            rowDelta *= rows;
        }
        r = std::clamp(r + rowDelta, first, last);
        c = std::clamp(c + colDelta, 0, m_colCount - 1);
    }
    userSelect(c, r);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const int first = firstBodyRow(), last = lastBodyRow();
    const bool onBody = m_row >= first && m_row <= last;
    switch (event->key()) {
    case Qt::Key_Up: moveCurrent(-1, 0); break;
    case Qt::Key_Down: moveCurrent(1, 0); break;
    case Qt::Key_Left: moveCurrent(0, -1); break;
    case Qt::Key_Right: moveCurrent(0, 1); break;
    case Qt::Key_PageUp: moveCurrent(-1, 0, true); break;
    case Qt::Key_PageDown: moveCurrent(1, 0, true); break;
    case Qt::Key_Home:
        if (last >= first)
            userSelect(std::clamp(m_col, 0, std::max(m_colCount - 1, 0)), first);
        break;
    case Qt::Key_End:
        if (last >= first)
            userSelect(std::clamp(m_col, 0, std::max(m_colCount - 1, 0)), last);
        break;
    case Qt::Key_Insert:
        if (m_allowInsertRow && onBody && (!m_canInsertRow || m_canInsertRow(m_row))) {
            const int at = m_row;
            insertRows(at, 1);
            emit rowInserted(at);
        }
        break;
    case Qt::Key_Delete:
        if (m_allowDeleteRow && onBody && (!m_canDeleteRow || m_canDeleteRow(m_row))) {
            const int at = m_row;
            removeRows(at, 1);
            if (m_row > lastBodyRow())
                m_row = lastBodyRow() >= firstBodyRow() ? lastBodyRow() : -1;
            viewport()->update();
            emit rowDeleted(at);
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(event);
}

void StringGrid::scaleBy(int numerator, int denominator)
{
    if (numerator == denominator || denominator <= 0)
        return;
    const auto scaled = [=](int value) { return int(qint64(value) * numerator / denominator); };
    for (int& width : m_colWidths)
        width = scaled(width);
    m_defaultColWidth = scaled(m_defaultColWidth);
    for (int row = 0; row < rowCount(); ++row)
        if (m_rows[size_t(row)].height > 0)
            m_rows[size_t(row)].height = std::max(1, scaled(m_rows[size_t(row)].height));
    m_defaultRowHeight = std::max(1, scaled(m_defaultRowHeight));
    const auto scaledFont = [=](QFont font) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * numerator / denominator);
        return font;
    };
    m_fixedFont = scaledFont(m_fixedFont);
    m_footerFont = scaledFont(m_footerFont);
    rowsChanged();
    updateScrollBars();
    requestRepaint();
}

} // namespace platform
