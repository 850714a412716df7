/*
 * Shows a parsed workbook as one tab per sheet. WorkbookView decodes every sheet's pictures before
 * it touches its tabs, so a failure leaves the old view in place. It then builds one SheetView per
 * sheet over a shared, read-only copy of the workbook. Each SheetView owns a SheetModel, which
 * indexes the sheet's cells by row and column and keeps typed edits apart from the workbook. After
 * the table has painted, the SheetView draws the decoded pictures over it. A new WorkbookView
 * makes its empty three-sheet workbook only when it is first shown or asked about its sheets.
 */
#include "platform/workbookview.h"

#include "platform/embeddedpicture.h"
#include "platform/xls/cellformat.h"
#include "platform/xls/xlserror.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Empty rows and columns shown beyond the last cell, and the least a sheet shows.
constexpr int kSpareRows = 20;
constexpr int kSpareCols = 3;
constexpr int kMinRows = 100;
constexpr int kMinCols = 26;

// Packs the row above an 8-bit column. Row 2, column 3 gives 2 * 256 + 3 = 515. Keys stay distinct
// only for columns 0 to 255.
quint32 key(int row, int col) { return quint32(row) << 8 | quint32(col); }

int defaultColPixels(const xls::Sheet& s)
{
    // A default width of 8 gives 8 * 7 + 5 = 61 pixels. A width of zero or less falls back to 64
    // pixels.
    return s.defaultColWidth > 0 ? s.defaultColWidth * 7 + 5 : 64;
}

int defaultRowPixels(const xls::Sheet& s)
{
    // A sheet without a positive default row height is measured as if it had 255.
    return xls::rowHeightToPixels(s.defaultRowHeight > 0 ? s.defaultRowHeight : 255);
}

int colPixels(const xls::Sheet& s, int col)
{
    const auto it = s.colWidths.find(col);
    return it != s.colWidths.end() ? xls::colWidthToPixels(it->second) : defaultColPixels(s);
}

int rowPixels(const xls::Sheet& s, int row)
{
    const auto it = s.rowHeights.find(row);
    return it != s.rowHeights.end() ? xls::rowHeightToPixels(it->second) : defaultRowPixels(s);
}

// The size in pixels each picture of a sheet is drawn at as the sheet opens.
std::vector<QSize> drawnSizes(const xls::Sheet& s)
{
    std::vector<QSize> sizes;
    if (s.pictures.empty())
        return sizes;
    // Where each column and row begins.
    std::vector<qint64> x(size_t(xls::kMaxCols) + 1, 0), y(size_t(xls::kMaxRows) + 1, 0);
    for (int c = 0; c < xls::kMaxCols; ++c)
        x[size_t(c) + 1] = x[size_t(c)] + colPixels(s, c);
    for (int r = 0; r < xls::kMaxRows; ++r)
        y[size_t(r) + 1] = y[size_t(r)] + rowPixels(s, r);
    // Clamps the index to a real section and the offset to 0..unit-1, then adds that share of the
    // section. For a column starting at 100 that is 64 wide, offset 512 of 1024 gives 100 + 512 *
    // 64 / 1024 = 132.
    auto at = [](const std::vector<qint64>& starts, int index, int offset, int unit) {
        index = std::clamp(index, 0, int(starts.size()) - 2);
        const qint64 size = starts[size_t(index) + 1] - starts[size_t(index)];
        return starts[size_t(index)] + std::clamp(offset, 0, unit - 1) * size / unit;
    };
    for (const xls::Picture& p : s.pictures) {
        // abs covers anchors whose second corner lies before the first. The clamp keeps every size
        // between 1 and 2^20 pixels.
        const qint64 w = std::abs(at(x, p.col2, p.dx2, 1024) - at(x, p.col1, p.dx1, 1024));
        const qint64 h = std::abs(at(y, p.row2, p.dy2, 256) - at(y, p.row1, p.dy1, 256));
        sizes.emplace_back(int(std::clamp<qint64>(w, 1, 1 << 20)), int(std::clamp<qint64>(h, 1, 1 << 20)));
    }
    return sizes;
}

// Paints a text that is wider than its cell on over the empty cells to its right, as a spreadsheet
// does; other texts are clipped at their cell's edge.
class OverflowDelegate : public QStyledItemDelegate {
public:
    explicit OverflowDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // A wrapping cell is painted inside its own rectangle with wrapping on, and never
        // overflows.
        if (index.data(SheetModel::WrapRole).toBool()) {
            opt.features |= QStyleOptionViewItem::WrapText;
            opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            return;
        }
        const QString text = opt.text;
        const int row = index.row(), col = index.column();
        // The 6 pixels are the 3-pixel inset on each side used when the text is drawn below.
        const int needed = QFontMetrics(opt.font).horizontalAdvance(text) + 6;
        const bool left = !(opt.displayAlignment & (Qt::AlignRight | Qt::AlignHCenter));
        // The plain path is used when the text fits or is empty, is right- or centre-aligned,
        // spans several cells, or holds a line break.
        if (text.isEmpty() || needed <= opt.rect.width() || !left || m_view->columnSpan(row, col) > 1
            || m_view->rowSpan(row, col) > 1 || text.contains(QLatin1Char('\n'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QRect area = opt.rect;
        const QAbstractItemModel* model = index.model();
        // The area grows by whole columns while the next cell is empty and unmerged. For example,
        // text needing 150 pixels in a 64-pixel cell grows to 128 and then 192 over two empty
        // 64-pixel neighbours, and stops there.
        for (int c = col + 1; c < model->columnCount() && area.width() < needed; ++c) {
            if (!model->index(row, c).data(Qt::DisplayRole).toString().isEmpty() || m_view->columnSpan(row, c) > 1
                || m_view->rowSpan(row, c) > 1)
                break;
            area.setRight(area.right() + m_view->columnWidth(c));
        }
        // The cell's background and selection are drawn without text first. The text is then drawn
        // on its own, clipped to the widened area.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setClipRect(area);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area.adjusted(3, 0, -3, 0), int(opt.displayAlignment) | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    QTableView* m_view;
};

} // namespace

// --- SheetModel ---

SheetModel::SheetModel(std::shared_ptr<const xls::Workbook> workbook, int sheet, QObject* parent)
    : QAbstractTableModel(parent), m_workbook(std::move(workbook)), m_sheet(sheet)
{
    // m_index maps each key to the cell's position in s.cells. If two cells share a key, insert
    // keeps the later one.
    const xls::Sheet& s = this->sheet();
    int rows = 0, cols = 0;
    m_index.reserve(int(s.cells.size()));
    for (size_t i = 0; i < s.cells.size(); ++i) {
        const xls::Cell& c = s.cells[i];
        m_index.insert(key(c.row, c.col), int(i));
        // The extent covers cells, merged ranges and picture anchors, so all of them get rows and
        // columns.
        rows = std::max(rows, c.row + 1);
        cols = std::max(cols, c.col + 1);
    }
    for (const xls::Range& r : s.merges) {
        rows = std::max(rows, r.lastRow + 1);
        cols = std::max(cols, r.lastCol + 1);
    }
    for (const xls::Picture& p : s.pictures) {
        rows = std::max(rows, p.row2 + 1);
        cols = std::max(cols, p.col2 + 1);
    }
    // Adds spare space and keeps the sheet within its bounds. A last used row of 30 gives 31 + 20
    // = 51 rows, which is raised to 100.
    m_rows = std::clamp(rows + kSpareRows, kMinRows, xls::kMaxRows);
    m_cols = std::clamp(cols + kSpareCols, kMinCols, xls::kMaxCols);
}

// m_sheet must index an existing sheet. The shared pointer keeps the workbook, and the pointers
// cellAt returns into it, alive while the model lives.
const xls::Sheet& SheetModel::sheet() const { return m_workbook->sheets[size_t(m_sheet)]; }

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }
int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

const xls::Cell* SheetModel::cellAt(int row, int col) const
{
    const auto it = m_index.constFind(key(row, col));
    return it == m_index.constEnd() ? nullptr : &sheet().cells[size_t(it.value())];
}

QString SheetModel::text(int row, int col) const
{
    // A typed edit hides the workbook's own text for that cell.
    const auto edit = m_edits.constFind(key(row, col));
    if (edit != m_edits.constEnd())
        return edit.value();
    const xls::Cell* c = cellAt(row, col);
    if (!c)
        return QString();
    return xls::displayText(*c, m_workbook->formats[size_t(c->format)], m_workbook->date1904);
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row(), col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(row, col);
    case Qt::FontRole: {
        const xls::Cell* c = cellAt(row, col);
        if (!c)
            return {};
        const xls::Font& f = m_workbook->formats[size_t(c->format)].font;
        QFont font(f.name);
        // A font size of zero or less shows as 10 points.
        font.setPointSizeF(f.size > 0 ? f.size : 10);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        return font;
    }
    case Qt::BackgroundRole: {
        const xls::Cell* c = cellAt(row, col);
        if (!c || !m_workbook->formats[size_t(c->format)].filled)
            return {};
        return QColor::fromRgb(m_workbook->formats[size_t(c->format)].fill);
    }
    case WrapRole: {
        const xls::Cell* c = cellAt(row, col);
        return c && m_workbook->formats[size_t(c->format)].wrap;
    }
    case Qt::ForegroundRole: {
        const xls::Cell* c = cellAt(row, col);
        if (!c)
            return {};
        return QColor::fromRgb(m_workbook->formats[size_t(c->format)].font.color);
    }
    case Qt::TextAlignmentRole: {
        const xls::Cell* c = cellAt(row, col);
        Qt::Alignment h = Qt::AlignLeft;
        if (c) {
            switch (m_workbook->formats[size_t(c->format)].align) {
            case xls::HAlign::General:
                // Under General alignment, text cells, edited cells and blank cells go left and
                // numbers go right. Every other kind is centred. An edited cell counts as text
                // whatever it held before.
                h = (c->kind == xls::Cell::Kind::Text || m_edits.contains(key(row, col))) ? Qt::AlignLeft
                    : c->kind == xls::Cell::Kind::Blank                                    ? Qt::AlignLeft
                    : c->kind == xls::Cell::Kind::Number                                   ? Qt::AlignRight
                                                                                           : Qt::AlignHCenter;
                break;
            case xls::HAlign::Left: h = Qt::AlignLeft; break;
            case xls::HAlign::Center: h = Qt::AlignHCenter; break;
            case xls::HAlign::Right: h = Qt::AlignRight; break;
            }
        }
        // Every cell, with or without a format, is bottom-aligned.
        return int(h | Qt::AlignBottom);
    }
    default: return {};
    }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Edits live only in m_edits. The shared workbook is never changed.
    m_edits.insert(key(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    // Every cell is editable, including the spare rows and columns.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers count from 1.
    return orientation == Qt::Horizontal ? QVariant(columnName(section)) : QVariant(section + 1);
}

// Names columns in bijective base 26. Column 0 gives "A" and column 25 gives "Z". Column 26 gives
// n = 27, whose last letter is 'A' and next n is 1, so the name is "AA".
QString SheetModel::columnName(int col)
{
    QString name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

// --- SheetView ---

SheetView::SheetView(std::shared_ptr<const xls::Workbook> workbook, int sheet, const std::vector<QImage>& pictures,
                     QWidget* parent)
    : QTableView(parent), m_model(new SheetModel(workbook, sheet, this))
{
    setModel(m_model);
    const xls::Sheet& s = m_model->sheet();
    horizontalHeader()->setDefaultSectionSize(defaultColPixels(s));
    // A minimum of 0 lets a zero width or height from the sheet show as a hidden section.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(defaultRowPixels(s));
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Only sizes of sections inside the model are applied.
    for (const auto& [col, width] : s.colWidths)
        if (col < m_model->columnCount())
            horizontalHeader()->resizeSection(col, xls::colWidthToPixels(width));
    for (const auto& [row, height] : s.rowHeights)
        if (row < m_model->rowCount())
            verticalHeader()->resizeSection(row, xls::rowHeightToPixels(height));
    // A merge reaching past the clamped rows or columns gets no span.
    for (const xls::Range& r : s.merges)
        if (r.lastRow < m_model->rowCount() && r.lastCol < m_model->columnCount())
            setSpan(r.firstRow, r.firstCol, r.lastRow - r.firstRow + 1, r.lastCol - r.firstCol + 1);
    // Pictures are paired with images by position. A null (unreadable) image means that picture is
    // not drawn.
    for (size_t i = 0; i < s.pictures.size() && i < pictures.size(); ++i)
        if (!pictures[i].isNull())
            m_pictures.emplace_back(s.pictures[i], pictures[i]);
    // Wrapping and eliding are off so that OverflowDelegate alone decides how long text is shown.
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new OverflowDelegate(this));
}

// Returns the viewport position of a point offset/unit into a section. Past the header's last
// section it goes on with the default size: two sections beyond a header 6400 long with default 64
// gives 6400 + 2 * 64. The scroll offset is subtracted last.
int SheetView::edge(int index, int offset, int unit, bool horizontal) const
{
    const QHeaderView* header = horizontal ? horizontalHeader() : verticalHeader();
    const int count = header->count();
    int pos;
    int size;
    if (index < count) {
        pos = header->sectionPosition(index);
        size = header->sectionSize(index);
    } else {
        pos = header->length() + (index - count) * header->defaultSectionSize();
        size = header->defaultSectionSize();
    }
    return pos + offset * size / unit - header->offset();
}

QRect SheetView::pictureRect(int i) const
{
    const xls::Picture& p = m_pictures[size_t(i)].first;
    // Offsets are capped at unit - 1, so a corner stays inside its own section.
    const int x1 = edge(p.col1, std::min(p.dx1, 1023), 1024, true);
    const int y1 = edge(p.row1, std::min(p.dy1, 255), 256, false);
    const int x2 = edge(p.col2, std::min(p.dx2, 1023), 1024, true);
    const int y2 = edge(p.row2, std::min(p.dy2, 255), 256, false);
    // QRect's second corner is inclusive, hence the - 1. normalized() handles anchors given in
    // reverse.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    // The table paints first, so the pictures lie over the cells.
    QTableView::paintEvent(event);
    if (m_pictures.empty())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < int(m_pictures.size()); ++i) {
        const QRect r = pictureRect(i);
        // Pictures outside the visible area are skipped.
        if (r.intersects(viewport()->rect()))
            painter.drawImage(r, m_pictures[size_t(i)].second);
    }
}

// --- WorkbookView ---

WorkbookView::WorkbookView(QWidget* parent) : QTabWidget(parent)
{
    setTabPosition(QTabWidget::South);
    // The empty workbook is only made later, by makePendingSheets.
    m_emptyPending = true;
}

void WorkbookView::makePendingSheets() const
{
    // The queries that call this are const but may still have to build the tabs.
    if (m_emptyPending)
        const_cast<WorkbookView*>(this)->clearWorkbook();
}

void WorkbookView::showEvent(QShowEvent* event)
{
    // The pending tabs are built before the widget first shows.
    makePendingSheets();
    QTabWidget::showEvent(event);
}

int WorkbookView::sheetCount() const
{
    makePendingSheets();
    return count();
}

void WorkbookView::clearWorkbook()
{
    xls::Workbook wb;
    for (int i = 1; i <= 3; ++i) {
        xls::Sheet s;
        s.name = QStringLiteral("Sheet %1").arg(i);
        wb.sheets.push_back(s);
    }
    setWorkbook(std::move(wb));
}

void WorkbookView::setWorkbook(xls::Workbook workbook)
{
    // The pictures first: a workbook whose pictures the view cannot hold leaves the view as it is.
    const std::vector<std::vector<QImage>> pictures = decodePictures(workbook);
    // This point is reached only after decoding succeeded. A throw from decodePictures leaves the
    // tabs and the pending flag untouched.
    m_emptyPending = false;
    auto shared = std::make_shared<const xls::Workbook>(std::move(workbook));
    setUpdatesEnabled(false);
    // removeTab does not delete the page, so each old sheet view is deleted here.
    while (count() > 0) {
        QWidget* w = widget(0);
        removeTab(0);
        delete w;
    }
    for (int i = 0; i < int(shared->sheets.size()); ++i)
        addTab(new SheetView(shared, i, pictures[size_t(i)], this), QString(shared->sheets[size_t(i)].name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setCurrentIndex(0);
    setUpdatesEnabled(true);
}

SheetView* WorkbookView::sheetView(int i) const
{
    makePendingSheets();
    return qobject_cast<SheetView*>(widget(i));
}

QString WorkbookView::sheetName(int i) const
{
    const SheetView* view = sheetView(i);
    return view ? view->sheetModel()->sheet().name : QString();
}

QImage WorkbookView::pictureImage(const xls::Picture& picture, QSize atMost, PictureDecoder* decoder)
{
    // Without a decoder, this one with the largest limits is used.
    PictureDecoder unbounded(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max());
    QImage image;
    const bool dib = picture.type == xls::Picture::Type::Dib;
    // DIB data is wrapped as a BMP file and decoded as "BMP". Any other type is passed on with no
    // format name.
    switch ((decoder ? *decoder : unbounded).decode(dib ? bmpFileOfDib(picture.data) : picture.data, dib ? "BMP" : nullptr,
                                                    atMost, image)) {
    case PictureDecoder::Result::Decoded:
    case PictureDecoder::Result::Unreadable: // pictures are extras: one that does not read is not shown
        return image;
    // A too-large picture and an over-budget one end the whole load with different errors. Only an
    // unreadable picture is let through.
    case PictureDecoder::Result::TooLarge:
        throw xls::XlsError(xls::XlsError::PictureTooLarge);
    case PictureDecoder::Result::OverBudget:
        break;
    }
    throw xls::XlsError(xls::XlsError::PicturesTooLarge);
}

std::vector<std::vector<QImage>> WorkbookView::decodePictures(const xls::Workbook& workbook)
{
    PictureDecoder decoder;
    // Sizes are scaled to device pixels. A picture drawn 100 by 50 on a ratio-2 screen is decoded
    // at most 200 by 100.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    std::vector<std::vector<QImage>> pictures;
    // Pictures that show the same stored picture at the same size share one decoded image.
    QHash<QPair<const char*, QPair<int, int>>, QImage> decoded;
    for (const xls::Sheet& sheet : workbook.sheets) {
        const std::vector<QSize> sizes = drawnSizes(sheet);
        std::vector<QImage> images;
        for (size_t i = 0; i < sheet.pictures.size(); ++i) {
            const QSize atMost = (QSizeF(sizes[i]) * ratio).toSize().expandedTo(QSize(1, 1));
            // The key is the picture data's storage address plus the target size, so pictures
            // sharing the same bytes at the same size decode once.
            const auto key = qMakePair(sheet.pictures[i].data.constData(), qMakePair(atMost.width(), atMost.height()));
            auto known = decoded.constFind(key);
            if (known == decoded.constEnd())
                known = decoded.insert(key, pictureImage(sheet.pictures[i], atMost, &decoder));
            images.push_back(known.value());
        }
        pictures.push_back(std::move(images));
    }
    return pictures;
}

} // namespace platform
