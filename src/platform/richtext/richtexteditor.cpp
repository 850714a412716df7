#include "platform/richtext/richtexteditor.h"

#include "platform/printjob.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/richtextprint.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/ruler.h"
#include "platform/richtext/units.h"
#include "platform/richtext/tables.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* const kFragmentMime = "application/x-kontavo-fragment";

// The last fragment copied by any editor of the program, with the number its clipboard entry
// carries; a paste of that entry inserts it with every format, field and picture.
struct CopiedFragment {
    QTextDocumentFragment fragment;
    QHash<QString, QImage> pictures; // the pictures it shows, for a paste into another document
    quint64 serial = 0;
};
CopiedFragment& copied()
{
    static CopiedFragment instance;
    return instance;
}

int blockIndex(TextBlock block) { return block == TextBlock::Header ? 1 : block == TextBlock::Footer ? 2 : 0; }

} // namespace

RichTextEditor::RichTextEditor(QWidget* parent)
    : QAbstractScrollArea(parent), m_document(std::make_unique<RichTextDocument>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    m_hruler = new Ruler(Qt::Horizontal, this);
    m_vruler = new Ruler(Qt::Vertical, this);
    setViewportMargins(Ruler::kThickness, Ruler::kThickness, 0, 0);
    connect(m_document.get(), &RichTextDocument::changed, this, &RichTextEditor::documentChanged);
    connect(m_document.get(), &RichTextDocument::contentReplaced, this, [this] {
        connectBlocks();
        for (TextBlock b : {TextBlock::Body, TextBlock::Header, TextBlock::Footer})
            m_cursors[blockIndex(b)] = QTextCursor(m_document->block(b));
        m_active = TextBlock::Body;
        m_undoOrder.clear();
        m_redoOrder.clear();
        documentChanged();
        cursorChanged();
    });
    connectBlocks();
    for (TextBlock b : {TextBlock::Body, TextBlock::Header, TextBlock::Footer})
        m_cursors[blockIndex(b)] = QTextCursor(m_document->block(b));
    m_blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
    updateScrollBars();
}

RichTextEditor::~RichTextEditor() = default;

void RichTextEditor::connectBlocks()
{
    for (TextBlock b : {TextBlock::Body, TextBlock::Header, TextBlock::Footer}) {
        QTextDocument* text = m_document->block(b);
        text->disconnect(this);
        connect(text, &QTextDocument::undoCommandAdded, this, [this, text] {
            if (m_undoing)
                return;
            m_undoOrder.push_back(text);
            m_redoOrder.clear();
        });
    }
}

// --- document and pages ---

PageSetup RichTextEditor::pageSetup() const { return m_document->pageSetup(); }
void RichTextEditor::setPageSetup(const PageSetup& setup) { m_document->setPageSetup(setup); }
int RichTextEditor::pageCount() const { return m_document->pageCount(); }

void RichTextEditor::documentChanged()
{
    updateScrollBars();
    updateRulers();
    viewport()->update();
    emit textChanged();
}

// --- insertion point ---

QTextCursor& RichTextEditor::cursorRef() { return m_cursors[blockIndex(m_active)]; }
QTextDocument* RichTextEditor::activeText() const { return m_document->block(m_active); }
QTextCursor RichTextEditor::textCursor() const { return m_cursors[blockIndex(m_active)]; }

void RichTextEditor::setActiveBlock(TextBlock block)
{
    m_active = block;
    cursorChanged();
}

void RichTextEditor::setTextCursor(const QTextCursor& cursor)
{
    if (cursor.isNull())
        return;
    const TextBlock block = m_document->blockOf(cursor.document());
    if (m_document->block(block) != cursor.document())
        return;
    m_active = block;
    m_cursors[blockIndex(block)] = cursor;
    cursorChanged();
}

void RichTextEditor::moveToStart()
{
    cursorRef().movePosition(QTextCursor::Start);
    cursorChanged();
}

void RichTextEditor::moveToEnd()
{
    cursorRef().movePosition(QTextCursor::End);
    cursorChanged();
}

void RichTextEditor::cursorChanged()
{
    // What is typed into another block than the last change is an undo step of its own.
    if (m_lastActive != m_active) {
        m_document->block(m_active)->setModified(false);
        m_lastActive = m_active;
    }
    m_goalX = -1;
    restartBlink();
    updateRulers();
    viewport()->update();
    emit cursorMoved();
}

void RichTextEditor::restartBlink()
{
    m_caretOn = true;
    if (hasFocus())
        m_blink.start();
}

void RichTextEditor::clearAll()
{
    m_document->clear();
    for (TextBlock b : {TextBlock::Body, TextBlock::Header, TextBlock::Footer})
        m_cursors[blockIndex(b)] = QTextCursor(m_document->block(b));
    m_active = TextBlock::Body;
    m_undoOrder.clear();
    m_redoOrder.clear();
    cursorChanged();
}

void RichTextEditor::clearBody()
{
    m_document->clearBlock(TextBlock::Body);
    m_cursors[0] = QTextCursor(m_document->body());
    m_active = TextBlock::Body;
    cursorChanged();
}

void RichTextEditor::insertText(const QString& text)
{
    cursorRef().insertText(text);
    cursorChanged();
}

void RichTextEditor::insertParagraphs(int count)
{
    QTextCursor& cursor = cursorRef();
    cursor.beginEditBlock();
    for (int i = 0; i < count; ++i)
        cursor.insertBlock();
    cursor.endEditBlock();
    cursorChanged();
}

// --- attributes ---

QTextCharFormat RichTextEditor::currentCharFormat() const { return textCursor().charFormat(); }
int RichTextEditor::styleBits() const { return platform::styleBits(textCursor()); }
void RichTextEditor::setStyleBit(CharStyle bit, bool on) { platform::setStyleBit(cursorRef(), bit, on); viewport()->update(); }
void RichTextEditor::setFontName(const QString& family) { platform::setFontName(cursorRef(), family); }
void RichTextEditor::setFontSize(double points) { platform::setFontSize(cursorRef(), points); }
void RichTextEditor::setTextColor(const QColor& color) { platform::setTextColor(cursorRef(), color); }
void RichTextEditor::setTextBackground(const QColor& color) { platform::setTextBackground(cursorRef(), color); }
void RichTextEditor::resetCharAttributes() { platform::resetCharAttributes(cursorRef()); }
void RichTextEditor::setAlignment(Qt::Alignment alignment) { platform::setAlignment(cursorRef(), alignment); }
void RichTextEditor::setLineSpacing(int twips) { platform::setLineSpacing(cursorRef(), twips); }
void RichTextEditor::setSpaceAfter(int twips) { platform::setSpaceAfter(cursorRef(), twips); }
void RichTextEditor::setParagraphBackground(const QColor& color) { platform::setParagraphBackground(cursorRef(), color); viewport()->update(); }
void RichTextEditor::setBullets() { platform::setBullets(cursorRef()); }

QTextTable* RichTextEditor::insertTable(int rows, int columns, const QString& name, const TableCellCallback& callback)
{
    QTextTable* table = platform::insertTable(cursorRef(), rows, columns, pageSetup().textWidth(), name, callback);
    cursorChanged();
    return table;
}

void RichTextEditor::insertPicture(const QImage& image, QSize sizeTwips)
{
    platform::insertPicture(cursorRef(), image, sizeTwips);
    cursorChanged();
}

void RichTextEditor::insertPictureFile(const QString& fileName)
{
    platform::insertPictureFile(cursorRef(), fileName, pageSetup().textWidth());
    cursorChanged();
}

void RichTextEditor::insertMergeField(const QString& name)
{
    platform::insertMergeField(cursorRef(), name, QStringLiteral("«%1»").arg(name));
    cursorChanged();
}

void RichTextEditor::mergeText()
{
    mergeFieldsOf(*m_document, m_mergeAnswer);
    viewport()->update();
}

void RichTextEditor::setWatermarkPainter(const WatermarkPainter& painter)
{
    m_watermark = painter;
    viewport()->update();
}

// --- view geometry ---

double RichTextEditor::dpiX() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }
double RichTextEditor::dpiY() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }
double RichTextEditor::scaleX() const { return dpiX() * m_zoom / 100.0 / kTwipsPerInch; }
double RichTextEditor::scaleY() const { return dpiY() * m_zoom / 100.0 / kTwipsPerInch; }

QSize RichTextEditor::pagePixels() const
{
    const PageSetup s = pageSetup();
    return QSize(int(std::lround(s.pageWidth * scaleX())), int(std::lround(s.pageHeight * scaleY())));
}

void RichTextEditor::setZooming(int percent)
{
    percent = std::clamp(percent, 5, 500);
    if (percent == m_zoom)
        return;
    const double ratio = double(percent) / m_zoom;
    const int v = verticalScrollBar()->value();
    m_zoom = percent;
    updateScrollBars();
    verticalScrollBar()->setValue(int(v * ratio));
    updateRulers();
    viewport()->update();
}

void RichTextEditor::setRulersVisible(bool visible)
{
    m_rulers = visible;
    m_hruler->setVisible(visible);
    m_vruler->setVisible(visible);
    setViewportMargins(visible ? Ruler::kThickness : 0, visible ? Ruler::kThickness : 0, 0, 0);
}

QRect RichTextEditor::pageRectInViewport(int page) const
{
    const QSize size = pagePixels();
    const int x = std::max(gap(), (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int y = gap() + page * (size.height() + gap()) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void RichTextEditor::showPage(int page)
{
    verticalScrollBar()->setValue(page * (pagePixels().height() + gap()));
}

void RichTextEditor::updateScrollBars()
{
    const QSize size = pagePixels();
    const int totalW = size.width() + 2 * gap();
    const int totalH = pageCount() * (size.height() + gap()) + gap();
    horizontalScrollBar()->setRange(0, std::max(0, totalW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, totalH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void RichTextEditor::updateRulers()
{
    if (!m_rulers)
        return;
    const QRect vp = viewport()->geometry();
    m_hruler->setGeometry(vp.left(), vp.top() - Ruler::kThickness, vp.width(), Ruler::kThickness);
    m_vruler->setGeometry(vp.left() - Ruler::kThickness, vp.top(), Ruler::kThickness, vp.height());
    const PageSetup s = pageSetup();
    const int page = std::clamp(caretPage(), 0, pageCount() - 1);
    QRect shown = pageRectInViewport(page);
    // The vertical ruler follows the first page on screen when the insertion point's page is not.
    if (shown.bottom() < 0 || shown.top() > viewport()->height()) {
        const int first = std::clamp(verticalScrollBar()->value() / std::max(1, pagePixels().height() + gap()), 0,
                                     pageCount() - 1);
        shown = pageRectInViewport(first);
    }
    m_hruler->setGeometryValues(pageRectInViewport(0).left(), scaleX(), s.pageWidth, s.marginLeft, s.marginRight);
    m_vruler->setGeometryValues(shown.top(), scaleY(), s.pageHeight, m_document->bodyTop(),
                                s.pageHeight - m_document->bodyBottom());
}

void RichTextEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    updateRulers();
}

void RichTextEditor::scrollContentsBy(int, int)
{
    updateRulers();
    viewport()->update();
}

// --- painting ---

void RichTextEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    PageDecorations decorations;
    decorations.active = m_active;
    decorations.markActiveBlock = true;
    const QTextCursor& cursor = m_cursors[blockIndex(m_active)];
    decorations.cursorPosition = (hasFocus() && m_caretOn && !cursor.hasSelection()) ? cursor.position() : -1;
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        decorations.selections.append(selection);
    }
    const double xRes = dpiX() * m_zoom / 100.0;
    const double yRes = dpiY() * m_zoom / 100.0;
    for (int page = 0; page < pageCount(); ++page) {
        const QRect rect = pageRectInViewport(page);
        if (rect.bottom() < event->rect().top())
            continue;
        if (rect.top() > event->rect().bottom())
            break;
        painter.fillRect(rect.translated(3, 3), QColor(70, 70, 70));
        paintPage(painter, *m_document, page, rect, xRes, yRes, m_watermark, &decorations, m_zoom, event->rect());
        const int picture = selectedPicture();
        if (picture >= 0 && (m_active != TextBlock::Body || page == caretPage())) {
            const QRectF r = pictureRect(m_active, picture).translated(blockOrigin(m_active, page));
            const QRectF shown(rect.left() + r.left() * scaleX(), rect.top() + r.top() * scaleY(), r.width() * scaleX(),
                               r.height() * scaleY());
            painter.setPen(QPen(QColor(40, 80, 200), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shown);
            painter.fillRect(QRectF(shown.bottomRight() - QPointF(4, 4), QSizeF(8, 8)), QColor(40, 80, 200));
        }
    }
}

QImage RichTextEditor::renderPage(int page, double dpi) const
{
    const PageSetup s = pageSetup();
    QImage image(int(std::lround(s.pageWidth * dpi / kTwipsPerInch)), int(std::lround(s.pageHeight * dpi / kTwipsPerInch)),
                 QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, *m_document, page, image.rect(), dpi, dpi, m_watermark);
    return image;
}

bool RichTextEditor::print(QPrinter& printer) const
{
    return printOrWriteFile(printer,
                            [&](QPagedPaintDevice& device) { return printDocument(*m_document, device, m_watermark); });
}

// --- hit testing and the caret ---

bool RichTextEditor::locate(const QPoint& point, int& page, QPointF& twips, TextBlock& block) const
{
    const QSize size = pagePixels();
    const int contentY = point.y() + verticalScrollBar()->value() - gap();
    page = std::clamp(contentY < 0 ? 0 : contentY / (size.height() + gap()), 0, pageCount() - 1);
    const QRect rect = pageRectInViewport(page);
    twips = QPointF((point.x() - rect.left()) / scaleX(), (point.y() - rect.top()) / scaleY());
    if (twips.y() < m_document->bodyTop())
        block = TextBlock::Header;
    else if (twips.y() > m_document->bodyBottom())
        block = TextBlock::Footer;
    else
        block = TextBlock::Body;
    return rect.contains(point);
}

QPointF RichTextEditor::blockOrigin(TextBlock block, int page) const
{
    if (block == TextBlock::Header)
        return m_document->headerRect().topLeft();
    if (block == TextBlock::Footer)
        return m_document->footerRect().topLeft();
    return QPointF(0, -qreal(page) * pageSetup().pageHeight);
}

bool RichTextEditor::columnBorderAt(TextBlock block, const QPointF& at, QTextTable*& table, int& column) const
{
    QTextDocument* text = m_document->block(block);
    const qreal tolerance = 3 / scaleX();
    for (QTextTable* candidate : tablesOf(text)) {
        const QRectF r = text->documentLayout()->frameBoundingRect(candidate);
        if (at.y() < r.top() || at.y() > r.bottom())
            continue;
        qreal x = r.left();
        for (int c = 0; c < candidate->columns(); ++c) {
            const int width = columnWidth(candidate, c);
            if (width <= 0)
                break;
            x += width;
            if (std::abs(at.x() - x) <= tolerance) {
                table = candidate;
                column = c;
                return true;
            }
        }
    }
    return false;
}

QRectF RichTextEditor::pictureRect(TextBlock block, int position) const
{
    QTextDocument* text = m_document->block(block);
    QTextCursor c(text);
    if (position < 0 || position + 1 >= text->characterCount())
        return QRectF();
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    if (!f.isImageFormat())
        return QRectF();
    const QTextBlock b = text->findBlock(position);
    const QTextLayout* layout = b.layout();
    if (!layout)
        return QRectF();
    const QTextLine line = layout->lineForTextPosition(position - b.position());
    if (!line.isValid())
        return QRectF();
    const QPointF origin = text->documentLayout()->blockBoundingRect(b).topLeft() - layout->boundingRect().topLeft();
    const QSize size = pictureSize(f.toImageFormat());
    const qreal x = origin.x() + line.cursorToX(position - b.position());
    const qreal bottom = origin.y() + line.y() + line.ascent();
    return QRectF(x, bottom - size.height(), size.width(), size.height());
}

int RichTextEditor::selectedPicture() const
{
    const QTextCursor& c = m_cursors[blockIndex(m_active)];
    if (!c.hasSelection() || c.selectionEnd() - c.selectionStart() != 1)
        return -1;
    return pictureRect(m_active, c.selectionStart()).isNull() ? -1 : c.selectionStart();
}

RichTextEditor::Drag::Kind RichTextEditor::dragAt(const QPoint& point, Drag* drag) const
{
    int page = 0;
    QPointF twips;
    TextBlock block = TextBlock::Body;
    if (!locate(point, page, twips, block))
        return Drag::None;
    const int picture = selectedPicture();
    if (picture >= 0) {
        const QRectF r = pictureRect(m_active, picture).translated(blockOrigin(m_active, page));
        const QPointF corner = r.bottomRight();
        if (std::abs(corner.x() - twips.x()) * scaleX() <= 5 && std::abs(corner.y() - twips.y()) * scaleY() <= 5) {
            if (drag) {
                drag->kind = Drag::Picture;
                drag->block = m_active;
                drag->position = picture;
                drag->startSize = r.size().toSize();
            }
            return Drag::Picture;
        }
        if (r.contains(twips)) {
            if (drag) {
                drag->kind = Drag::MovePicture;
                drag->block = m_active;
                drag->position = picture;
            }
            return Drag::MovePicture;
        }
    }
    QTextTable* table = nullptr;
    int column = 0;
    if (columnBorderAt(block, twips - blockOrigin(block, page), table, column)) {
        if (drag) {
            drag->kind = Drag::Column;
            drag->block = block;
            drag->table = table;
            drag->column = column;
            drag->startSize = QSize(columnWidth(table, column), 0);
        }
        return Drag::Column;
    }
    return Drag::None;
}

RichTextEditor::Hit RichTextEditor::hitTest(const QPoint& point, bool allowBlockSwitch) const
{
    Hit hit;
    const QSize size = pagePixels();
    const int contentY = point.y() + verticalScrollBar()->value() - gap();
    int page = contentY < 0 ? 0 : contentY / (size.height() + gap());
    page = std::clamp(page, 0, pageCount() - 1);
    const QRect rect = pageRectInViewport(page);
    const QPointF twips((point.x() - rect.left()) / scaleX(), (point.y() - rect.top()) / scaleY());
    hit.page = page;
    TextBlock block = m_active;
    if (allowBlockSwitch) {
        if (twips.y() < m_document->bodyTop())
            block = TextBlock::Header;
        else if (twips.y() > m_document->bodyBottom())
            block = TextBlock::Footer;
        else
            block = TextBlock::Body;
    }
    hit.block = block;
    QTextDocument* text = m_document->block(block);
    QPointF at;
    if (block == TextBlock::Header)
        at = twips - m_document->headerRect().topLeft();
    else if (block == TextBlock::Footer)
        at = twips - m_document->footerRect().topLeft();
    else
        at = QPointF(twips.x(), twips.y() + qreal(page) * pageSetup().pageHeight);
    hit.position = text->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (hit.position < 0)
        hit.position = at.y() < 0 ? 0 : text->characterCount() - 1;
    return hit;
}

int RichTextEditor::caretPage() const
{
    if (m_active != TextBlock::Body)
        return std::max(0, verticalScrollBar()->value() / std::max(1, pagePixels().height() + gap()));
    const QTextCursor& cursor = m_cursors[0];
    const QTextBlock block = cursor.block();
    const QRectF rect = m_document->body()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    qreal y = rect.top();
    if (layout) {
        const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid())
            y += line.y();
    }
    return std::clamp(int(y / pageSetup().pageHeight), 0, pageCount() - 1);
}

QRect RichTextEditor::caretRect() const
{
    const QTextCursor& cursor = m_cursors[blockIndex(m_active)];
    QTextDocument* text = m_document->block(m_active);
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    if (!layout)
        return QRect();
    const QRectF blockRect = text->documentLayout()->blockBoundingRect(block);
    const QPointF origin = blockRect.topLeft() - layout->boundingRect().topLeft();
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    qreal x = origin.x(), y = origin.y(), h = 200;
    if (line.isValid()) {
        x += line.cursorToX(cursor.positionInBlock());
        y += line.y();
        h = line.height();
    }
    int page = 0;
    if (m_active == TextBlock::Header) {
        x += m_document->headerRect().left();
        y += m_document->headerRect().top();
        page = caretPage();
    } else if (m_active == TextBlock::Footer) {
        x += m_document->footerRect().left();
        y += m_document->footerRect().top();
        page = caretPage();
    } else {
        page = std::clamp(int(y / pageSetup().pageHeight), 0, pageCount() - 1);
        y -= qreal(page) * pageSetup().pageHeight;
    }
    const QRect pageRect = pageRectInViewport(page);
    return QRect(int(pageRect.left() + x * scaleX()) - 1, int(pageRect.top() + y * scaleY()), 3,
                 std::max(4, int(std::ceil(h * scaleY()))));
}

void RichTextEditor::ensureCaretVisible()
{
    const QRect caret = caretRect();
    if (caret.isNull())
        return;
    QScrollBar* v = verticalScrollBar();
    if (caret.top() < 0)
        v->setValue(v->value() + caret.top() - 20);
    else if (caret.bottom() > viewport()->height())
        v->setValue(v->value() + caret.bottom() - viewport()->height() + 20);
    QScrollBar* h = horizontalScrollBar();
    if (caret.left() < 0)
        h->setValue(h->value() + caret.left() - 20);
    else if (caret.right() > viewport()->width())
        h->setValue(h->value() + caret.right() - viewport()->width() + 20);
}

// --- editing ---

bool RichTextEditor::hasSelection() const { return textCursor().hasSelection(); }

void RichTextEditor::selectAll()
{
    cursorRef().select(QTextCursor::Document);
    cursorChanged();
}

bool RichTextEditor::canUndo() const
{
    return std::any_of(m_undoOrder.begin(), m_undoOrder.end(), [](QTextDocument* d) { return d->isUndoAvailable(); });
}

bool RichTextEditor::canRedo() const
{
    return std::any_of(m_redoOrder.begin(), m_redoOrder.end(), [](QTextDocument* d) { return d->isRedoAvailable(); });
}

void RichTextEditor::undo() { replay(true); }
void RichTextEditor::redo() { replay(false); }

void RichTextEditor::replay(bool backwards)
{
    std::vector<QTextDocument*>& from = backwards ? m_undoOrder : m_redoOrder;
    std::vector<QTextDocument*>& to = backwards ? m_redoOrder : m_undoOrder;
    while (!from.empty()) {
        QTextDocument* text = from.back();
        from.pop_back();
        if (backwards ? !text->isUndoAvailable() : !text->isRedoAvailable())
            continue;
        m_undoing = true;
        const TextBlock block = m_document->blockOf(text);
        if (backwards)
            text->undo(&m_cursors[blockIndex(block)]);
        else
            text->redo(&m_cursors[blockIndex(block)]);
        m_undoing = false;
        to.push_back(text);
        m_active = block;
        break;
    }
    cursorChanged();
    ensureCaretVisible();
}

void RichTextEditor::copy()
{
    const QTextCursor& cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    CopiedFragment& last = copied();
    last.fragment = QTextDocumentFragment(cursor);
    last.pictures.clear();
    QTextCursor each(cursor.document());
    for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
        each.setPosition(pos + 1);
        const QTextCharFormat f = each.charFormat();
        if (f.isImageFormat())
            last.pictures.insert(f.toImageFormat().name(), pictureOf(cursor.document(), f.toImageFormat()));
    }
    ++last.serial;
    auto* mime = new QMimeData;
    QString plain = cursor.selection().toPlainText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.remove(QChar::ObjectReplacementCharacter);
    mime->setText(plain);
    mime->setHtml(last.fragment.toHtml());
    mime->setData(QLatin1String(kFragmentMime), QByteArray::number(last.serial));
    QApplication::clipboard()->setMimeData(mime);
}

void RichTextEditor::cut()
{
    if (!hasSelection())
        return;
    copy();
    cursorRef().removeSelectedText();
    cursorChanged();
}

void RichTextEditor::paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    QTextCursor& cursor = cursorRef();
    if (mime->hasFormat(QLatin1String(kFragmentMime))
        && mime->data(QLatin1String(kFragmentMime)).toULongLong() == copied().serial && copied().serial != 0) {
        // Pictures of another editor come along with the text.
        for (auto it = copied().pictures.cbegin(); it != copied().pictures.cend(); ++it)
            if (!it.value().isNull() && !cursor.document()->resource(QTextDocument::ImageResource, QUrl(it.key())).isValid())
                cursor.document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        cursor.insertFragment(copied().fragment);
    } else if (mime->hasImage()) {
        platform::insertPicture(cursor, qvariant_cast<QImage>(mime->imageData()));
    } else if (mime->hasHtml()) {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(mime->html()));
    } else if (mime->hasText()) {
        cursor.insertText(mime->text());
    }
    cursorChanged();
    ensureCaretVisible();
}

// --- files ---

QByteArray RichTextEditor::toRtf() const { return writeRtf(*m_document); }

void RichTextEditor::loadRtf(const QByteArray& rtf)
{
    RichTextDocument loaded;
    readRtf(rtf, loaded);
    m_document->swapContent(loaded);
}

void RichTextEditor::loadFile(const QString& fileName)
{
    RichTextDocument loaded;
    loaded.setPageSetup(pageSetup());
    loadDocumentFile(loaded, fileName);
    m_document->swapContent(loaded);
}

void RichTextEditor::saveFile(const QString& fileName) const { saveDocumentFile(*m_document, fileName); }

QStringList RichTextEditor::lines() const { return blockLines(activeText()); }

void RichTextEditor::setLines(const QStringList& lines)
{
    setBlockLines(activeText(), lines);
    cursorRef() = QTextCursor(activeText());
    cursorChanged();
}

// --- keyboard, mouse, input method ---

bool RichTextEditor::event(QEvent* event)
{
    // Tab belongs to the text, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::Copy
            || key == QKeySequence::Cut || key == QKeySequence::Paste || key == QKeySequence::SelectAll
            || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool RichTextEditor::moveCursor(QKeyEvent* event)
{
    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        bool select;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, false},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, false},
        {QKeySequence::SelectNextChar, QTextCursor::Right, true},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, true},
        {QKeySequence::MoveToNextWord, QTextCursor::NextWord, false},
        {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, false},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord, true},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, true},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, false},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, false},
        {QKeySequence::SelectNextLine, QTextCursor::Down, true},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, true},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, false},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, false},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, true},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, true},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, false},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, false},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, true},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, true},
    };
    QTextCursor& cursor = cursorRef();
    for (const Move& move : moves) {
        if (!event->matches(move.key))
            continue;
        const qreal goal = m_goalX;
        cursor.movePosition(move.op, move.select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        const bool vertical = move.op == QTextCursor::Up || move.op == QTextCursor::Down;
        cursorChanged();
        if (vertical)
            m_goalX = goal;
        ensureCaretVisible();
        return true;
    }
    if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
        const bool select = event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage);
        const QRect caret = caretRect();
        const int step = viewport()->height() - 20;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (down ? step : -step));
        const Hit hit = hitTest(QPoint(caret.center().x(), std::clamp(caret.center().y(), 0, viewport()->height())), false);
        if (hit.position >= 0)
            cursor.setPosition(hit.position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        cursorChanged();
        return true;
    }
    return false;
}

void RichTextEditor::keyPressEvent(QKeyEvent* event)
{
    QTextCursor& cursor = cursorRef();
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (moveCursor(event)) {
        // moved
    } else if (event->key() == Qt::Key_Backspace) {
        if (event->modifiers() & Qt::ControlModifier && !cursor.hasSelection())
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        cursor.deletePreviousChar();
        cursorChanged();
        ensureCaretVisible();
    } else if (event->key() == Qt::Key_Delete) {
        if (event->modifiers() & Qt::ControlModifier && !cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        cursor.deleteChar();
        cursorChanged();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier)
            cursor.insertText(QString(QChar::LineSeparator));
        else
            cursor.insertBlock();
        cursorChanged();
        ensureCaretVisible();
    } else if (event->key() == Qt::Key_Tab) {
        cursor.insertText(QStringLiteral("\t"));
        cursorChanged();
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        cursor.insertText(event->text());
        cursorChanged();
        ensureCaretVisible();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RichTextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        QTextCursor& cursor = cursorRef();
        if (event->replacementLength() > 0) {
            cursor.setPosition(cursor.position() + event->replacementStart());
            cursor.setPosition(cursor.position() + event->replacementLength(), QTextCursor::KeepAnchor);
        }
        cursor.insertText(event->commitString());
        cursorChanged();
    }
    event->accept();
}

QVariant RichTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImEnabled:
        return true;
    case Qt::ImSurroundingText:
        return textCursor().block().text();
    case Qt::ImCursorPosition:
        return textCursor().positionInBlock();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void RichTextEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    Drag drag;
    if (dragAt(event->position().toPoint(), &drag) != Drag::None) {
        // One undo step for the whole drag.
        drag.start = event->position().toPoint();
        drag.edit = QTextCursor(m_document->block(drag.block));
        drag.edit.beginEditBlock();
        m_drag = drag;
        return;
    }
    const Hit hit = hitTest(event->position().toPoint(), true);
    if (hit.position < 0)
        return;
    const bool extend = event->modifiers() & Qt::ShiftModifier && hit.block == m_active;
    m_active = hit.block;
    QTextCursor& cursor = cursorRef();
    cursor.setPosition(hit.position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // A click on a picture selects it.
    if (!extend) {
        int page = 0;
        QPointF twips;
        TextBlock block = TextBlock::Body;
        locate(event->position().toPoint(), page, twips, block);
        const QPointF at = twips - blockOrigin(m_active, page);
        for (int position : {hit.position, hit.position - 1}) {
            if (pictureRect(m_active, position).contains(at)) {
                cursor.setPosition(position);
                cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
                break;
            }
        }
    }
    m_selecting = true;
    cursorChanged();
}

void RichTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_drag.kind != Drag::None) {
        const int dx = int(std::lround((point.x() - m_drag.start.x()) / scaleX()));
        if (m_drag.kind == Drag::Column && m_drag.table) {
            setColumnWidth(m_drag.table, m_drag.column, std::max(144, m_drag.startSize.width() + dx));
        } else if (m_drag.kind == Drag::Picture && !m_drag.startSize.isEmpty()) {
            const int width = std::max(144, m_drag.startSize.width() + dx);
            const int height = int(std::lround(double(width) * m_drag.startSize.height() / m_drag.startSize.width()));
            QTextCursor c(m_document->block(m_drag.block));
            c.setPosition(m_drag.position);
            c.setPosition(m_drag.position + 1, QTextCursor::KeepAnchor);
            QTextImageFormat f = c.charFormat().toImageFormat();
            f.setWidth(twipsToFormat(width));
            f.setHeight(twipsToFormat(height));
            c.setCharFormat(f);
        }
        viewport()->update();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        const Drag::Kind kind = dragAt(point, nullptr);
        viewport()->setCursor(kind == Drag::Column        ? Qt::SplitHCursor
                              : kind == Drag::Picture     ? Qt::SizeFDiagCursor
                              : kind == Drag::MovePicture ? Qt::SizeAllCursor
                                                          : Qt::IBeamCursor);
        return;
    }
    if (!m_selecting)
        return;
    const Hit hit = hitTest(point, false);
    if (hit.position < 0)
        return;
    cursorRef().setPosition(hit.position, QTextCursor::KeepAnchor);
    cursorChanged();
    ensureCaretVisible();
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag.kind == Drag::MovePicture) {
        // A picture dragged to another place in its text moves there.
        const Hit hit = hitTest(event->position().toPoint(), false);
        QTextDocument* text = m_document->block(m_drag.block);
        if (hit.position >= 0 && hit.position != m_drag.position && hit.position != m_drag.position + 1) {
            QTextCursor& c = m_drag.edit;
            c.setPosition(m_drag.position);
            c.setPosition(m_drag.position + 1, QTextCursor::KeepAnchor);
            const QTextDocumentFragment picture(c);
            c.removeSelectedText();
            const int target = hit.position > m_drag.position ? hit.position - 1 : hit.position;
            c.setPosition(std::min(target, text->characterCount() - 1));
            c.insertFragment(picture);
            QTextCursor& cursor = m_cursors[blockIndex(m_drag.block)];
            cursor.setPosition(c.position() - 1);
            cursor.setPosition(c.position(), QTextCursor::KeepAnchor);
        }
    }
    if (m_drag.kind != Drag::None) {
        m_drag.edit.endEditBlock();
        m_drag = Drag();
        cursorChanged();
    }
    m_selecting = false;
}

void RichTextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Hit hit = hitTest(event->position().toPoint(), true);
    if (hit.position < 0)
        return;
    m_active = hit.block;
    QTextCursor& cursor = cursorRef();
    cursor.setPosition(hit.position);
    cursor.select(QTextCursor::WordUnderCursor);
    cursorChanged();
}

void RichTextEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void RichTextEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

} // namespace platform
