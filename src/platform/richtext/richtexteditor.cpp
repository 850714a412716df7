/*
 * Carries out the editor's document operations. Each one acts through the cursor of the active
 * block and then calls cursorChanged or documentChanged, which refresh the scroll bars, rulers,
 * caret and view. The editor keeps one cursor per block, indexed by blockIndex, and an undo order
 * that records which block took each step, so undo and redo cross blocks in the order the edits
 * were made. Copy stores the last fragment and its pictures in a slot shared by the whole process
 * and tags the clipboard entry with a serial number. Loading reads into a temporary document and
 * swaps content only after the read succeeds.
 */
#include "platform/richtext/richtexteditor.h"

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
#include <QPainter>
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

// The clipboard entry under this type holds only the decimal serial of the copy, not the fragment
// itself.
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
    // One slot serves every editor in the process, and each copy overwrites it.
    static CopiedFragment instance;
    return instance;
}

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
    // After a swap the block pointers are different. Undo tracking is therefore reconnected, the
    // cursors are rebuilt on the new blocks, and the undo order, which refers to documents now
    // owned elsewhere, is dropped.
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
    // Each timeout toggles the caret, so half the flash time gives one full on-off cycle per flash
    // time; a flash time of 1000 ms, for example, gives a toggle every 500 ms. When the platform
    // reports no flash time, 500 ms is used.
    m_blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
    updateScrollBars();
}

RichTextEditor::~RichTextEditor() = default;

int RichTextEditor::blockIndex(TextBlock block)
{
    return block == TextBlock::Header ? 1 : block == TextBlock::Footer ? 2 : 0;
}

void RichTextEditor::connectBlocks()
{
    for (TextBlock b : {TextBlock::Body, TextBlock::Header, TextBlock::Footer}) {
        QTextDocument* text = m_document->block(b);
        // Dropping every earlier connection from the block to this editor keeps repeated calls
        // from recording each step twice.
        text->disconnect(this);
        // Each undo command added in any block appends that block, so the order records which
        // block took each step, and any new step discards what could be redone. Commands added
        // while replay runs are not recorded.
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
    // blockOf maps a foreign document to Body, so the second check drops cursors that belong to
    // none of the three blocks.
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
    // The caret shows at once, and blinking runs only while the editor has focus.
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
    // Index 0 holds the body's cursor, as blockIndex gives it.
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
    // One edit block makes all count paragraphs a single undo step. A count of 0 or less inserts
    // nothing.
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
    // The table is sized against the text width of the page set-up.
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
    // The text width caps the picture's width. A FileOpenError thrown while reading propagates
    // before cursorChanged is called.
    platform::insertPictureFile(cursorRef(), fileName, pageSetup().textWidth());
    cursorChanged();
}

void RichTextEditor::insertMergeField(const QString& name)
{
    // The field goes in with its name in guillemets as its shown text.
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

// --- editing ---

bool RichTextEditor::hasSelection() const { return textCursor().hasSelection(); }

void RichTextEditor::selectAll()
{
    cursorRef().select(QTextCursor::Document);
    cursorChanged();
}

bool RichTextEditor::canUndo() const
{
    // An entry is stale when its block has nothing left to undo. The result is true when any
    // listed block still can undo.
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
    // Scans from the newest entry, drops entries whose block has nothing to replay, and replays
    // one step of the first block that has. Example: typing in the body and then in the header
    // gives [body, header]; undo reverts the header step, moves the header to the redo order and
    // makes the header active. When nothing is found, only the caret is refreshed.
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
    // charFormat gives the format of the character before the cursor, so the position pos + 1
    // reads the character at pos. Each picture's image is stored under its resource name.
    for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
        each.setPosition(pos + 1);
        const QTextCharFormat f = each.charFormat();
        if (f.isImageFormat())
            last.pictures.insert(f.toImageFormat().name(), pictureOf(cursor.document(), f.toImageFormat()));
    }
    // Each copy gets a new serial, so only the latest clipboard entry matches the stored fragment.
    ++last.serial;
    auto* mime = new QMimeData;
    // Plain text for other programs: separators become newlines, and the placeholder characters of
    // pictures are removed.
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
    // The stored fragment is used only when the clipboard entry carries the serial of the latest
    // copy, and never before any copy has been made (serial 0). Otherwise an image, then HTML,
    // then plain text is tried in that order.
    if (mime->hasFormat(QLatin1String(kFragmentMime))
        && mime->data(QLatin1String(kFragmentMime)).toULongLong() == copied().serial && copied().serial != 0) {
        // Pictures of another editor come along with the text.
        for (auto it = copied().pictures.cbegin(); it != copied().pictures.cend(); ++it)
            if (!it.value().isNull() && !cursor.document()->resource(QTextDocument::ImageResource, QUrl(it.key())).isValid())
                cursor.document()->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        // The fragment's image formats refer to pictures by name, and the loop above registered
        // those names wherever the target lacked them.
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
    // Reading into a temporary means a throw from readRtf leaves the editor untouched. After the
    // swap, the temporary holds the former content and is destroyed on return.
    RichTextDocument loaded;
    readRtf(rtf, loaded);
    m_document->swapContent(loaded);
}

void RichTextEditor::replaceDocument(RichTextDocument& from) { m_document->swapContent(from); }

void RichTextEditor::loadFile(const QString& fileName)
{
    RichTextDocument loaded;
    // The temporary starts with the editor's page set-up before the file is read.
    loaded.setPageSetup(pageSetup());
    loadDocumentFile(loaded, fileName);
    m_document->swapContent(loaded);
}

void RichTextEditor::saveFile(const QString& fileName) const { saveDocumentFile(*m_document, fileName); }

QStringList RichTextEditor::lines() const { return blockLines(activeText()); }

void RichTextEditor::setLines(const QStringList& lines)
{
    setBlockLines(activeText(), lines);
    // The old cursor is replaced by one at the start of the rewritten block.
    cursorRef() = QTextCursor(activeText());
    cursorChanged();
}

} // namespace platform
