/*
 * Keeps the three text blocks of a paged document and derives the body's page layout from the page
 * set-up and from the heights of the header and footer. Each block is a BlockDocument owned by
 * this object and laid out on one shared device at 1440 dots per inch. When the header or footer
 * changes size, updateBodyFrame recomputes where the body starts and ends on a page and writes
 * this into the body's root frame margins and page size. swapContent exchanges blocks between two
 * documents and moves ownership and signals with them.
 */
#include "platform/richtext/richtextdocument.h"

#include "platform/richtext/mergefield.h"
#include "platform/richtext/units.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QScopedValueRollback>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// A text block that finds pictures of its sibling blocks too, so that a picture copied from the
// header into the body still shows.
class BlockDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

private:
    // Shared by every BlockDocument. While one block is asking its siblings, a miss in any block
    // ends at that block's own resources.
    static inline bool s_askingSiblings = false;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // Qt calls loadResource only for names that are not yet registered in the document. A name
        // found in a sibling is registered here through addResource, so later lookups of it no
        // longer come this way.
        QVariant found = QTextDocument::loadResource(type, name);
        if (found.isValid() || s_askingSiblings)
            return found;
        // A sibling asked here must not ask its siblings in turn (that would never end).
        const QScopedValueRollback<bool> asking(s_askingSiblings, true);
        // The search needs the owning RichTextDocument as the QObject parent. A block with any
        // other parent finds only its own resources.
        if (auto* owner = qobject_cast<RichTextDocument*>(parent())) {
            for (TextBlock which : {TextBlock::Body, TextBlock::Header, TextBlock::Footer}) {
                QTextDocument* sibling = owner->block(which);
                if (sibling == this)
                    continue;
                found = sibling->resource(type, name);
                if (found.isValid()) {
                    addResource(type, name, found);
                    return found;
                }
            }
        }
        return found;
    }
};

} // namespace

QPaintDevice* RichTextDocument::layoutDevice()
{
    // The device is created on the first call and kept from then on. 1440 / 0.0254 rounds to 56693
    // dots per metre.
    static QImage* device = [] {
        auto* image = new QImage(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = int(std::lround(kTwipsPerInch / 0.0254));
        image->setDotsPerMeterX(dotsPerMetre);
        image->setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QFont RichTextDocument::defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    return font;
}

RichTextDocument::RichTextDocument(QObject* parent) : QObject(parent)
{
    // All three blocks exist before any is attached and before updateBodyFrame runs, because
    // updateBodyFrame reads the header and the footer.
    for (auto& block : m_blocks)
        block = makeBlock();
    for (auto* block : m_blocks)
        attach(block);
    updateBodyFrame();
}

RichTextDocument::~RichTextDocument() = default;

QTextDocument* RichTextDocument::makeBlock()
{
    auto* document = new BlockDocument(this);
    document->documentLayout()->setPaintDevice(layoutDevice());
    document->setDefaultFont(defaultFont());
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(true);
    registerMergeFieldHandler(document);
    return document;
}

void RichTextDocument::attach(QTextDocument* document)
{
    // A size change of the header or footer moves the body's top or bottom. A size change of the
    // body itself leaves its frame as it is.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this, document] {
        if (document != body())
            updateBodyFrame();
        emit changed();
    });
    connect(document, &QTextDocument::contentsChanged, this, &RichTextDocument::changed);
}

QTextDocument* RichTextDocument::block(TextBlock which) const
{
    switch (which) {
    case TextBlock::Header:
        return m_blocks[1];
    case TextBlock::Footer:
        return m_blocks[2];
    case TextBlock::Body:
        break;
    }
    return m_blocks[0];
}

TextBlock RichTextDocument::blockOf(const QTextDocument* document) const
{
    if (document == m_blocks[1])
        return TextBlock::Header;
    if (document == m_blocks[2])
        return TextBlock::Footer;
    return TextBlock::Body;
}

void RichTextDocument::setPageSetup(const PageSetup& setup)
{
    m_setup = setup;
    // Each page is at least an inch each way. Example: a width of 12240 leaves 11520 for the
    // margins, so a left margin of 20000 becomes 11520 and the right margin becomes 0.
    m_setup.pageWidth = std::max(m_setup.pageWidth, 1440);
    m_setup.pageHeight = std::max(m_setup.pageHeight, 1440);
    // Margins always leave half an inch of text width and an inch of height.
    auto fit = [](int& first, int& second, int room) {
        first = std::clamp(first, 0, room);
        second = std::clamp(second, 0, room - first);
    };
    fit(m_setup.marginLeft, m_setup.marginRight, m_setup.pageWidth - 720);
    fit(m_setup.marginTop, m_setup.marginBottom, m_setup.pageHeight - 1440);
    m_setup.headerY = std::clamp(m_setup.headerY, 0, m_setup.pageHeight / 2);
    m_setup.footerY = std::clamp(m_setup.footerY, 0, m_setup.pageHeight / 2);
    updateBodyFrame();
    emit changed();
}

void RichTextDocument::clear()
{
    for (auto* block : m_blocks) {
        block->clear();
        block->setDocumentMargin(0);
    }
    m_mergeTexts.clear();
    m_pageOne.clear();
    updateBodyFrame();
}

QString RichTextDocument::pageOneText(const QString& key) const
{
    for (const PageOneText& t : m_pageOne)
        if (t.key == key)
            return t.text;
    return QString();
}

void RichTextDocument::clearBlock(TextBlock which)
{
    QTextDocument* document = block(which);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Block and character formats are reset so that text typed afterwards does not take on those
    // of the removed first paragraph.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    // Only the body calls updateBodyFrame here. A header or footer whose height changes reaches it
    // through its documentSizeChanged connection.
    if (which == TextBlock::Body)
        updateBodyFrame();
}

void RichTextDocument::updateBodyFrame()
{
    // setTextWidth below can emit documentSizeChanged at once, which calls this method again
    // through attach. The flag drops that nested call.
    if (m_updating)
        return;
    m_updating = true;
    const int width = std::max(m_setup.textWidth(), 720);
    header()->setTextWidth(width);
    footer()->setTextWidth(width);
    const int headerHeight = int(std::ceil(header()->documentLayout()->documentSize().height()));
    const int footerHeight = int(std::ceil(footer()->documentLayout()->documentSize().height()));
    // Example: a top margin of 1440, a headerY of 720 and a header 1000 high give a body top of
    // 1720. An empty header leaves the top at the margin.
    m_bodyTop = std::max(m_setup.marginTop, header()->isEmpty() ? 0 : m_setup.headerY + headerHeight);
    m_bodyBottom = m_setup.pageHeight
        - std::max(m_setup.marginBottom, footer()->isEmpty() ? 0 : m_setup.footerY + footerHeight);
    // Keep at least an inch of body on a page, whatever header and footer take.
    if (m_bodyBottom - m_bodyTop < 1440) {
        // Example on a page 15840 high: a body top of 15000 gives a bottom of 15840 and a top of
        // 14400, so the body moves up instead of running past the page.
        m_bodyBottom = std::min(m_setup.pageHeight, m_bodyTop + 1440);
        m_bodyTop = m_bodyBottom - 1440;
    }

    QTextDocument* text = body();
    const QSizeF pageSize(m_setup.pageWidth, m_setup.pageHeight);
    QTextFrameFormat frame = text->rootFrame()->frameFormat();
    const qreal left = twipsToFormat(m_setup.marginLeft);
    const qreal right = twipsToFormat(m_setup.marginRight);
    const qreal top = twipsToFormat(m_bodyTop);
    // Qt's pagination keeps a line on the page while the line starts above the page's bottom,
    // so a line may reach below it by nearly its own height. The margin it is given is larger
    // by the height of a 12-point line, so that lines up to that size end above the footer.
    const qreal bottom = twipsToFormat(m_setup.pageHeight - m_bodyBottom + kLineAllowance);
    // The frame is written only when a value differs, because setting it makes the body lay out
    // again.
    if (text->pageSize() != pageSize || frame.leftMargin() != left || frame.rightMargin() != right
        || frame.topMargin() != top || frame.bottomMargin() != bottom || frame.padding() != 0 || frame.border() != 0) {
        frame.setLeftMargin(left);
        frame.setRightMargin(right);
        frame.setTopMargin(top);
        frame.setBottomMargin(bottom);
        frame.setPadding(0);
        frame.setBorder(0);
        text->rootFrame()->setFrameFormat(frame);
        text->setPageSize(pageSize);
    }
    m_updating = false;
}

int RichTextDocument::pageCount() const
{
    const qreal height = body()->documentLayout()->documentSize().height();
    // The epsilon keeps a height of exactly n pages, such as 31680 on pages of 15840, at n after
    // floating-point error rather than n + 1. An empty body still counts as one page.
    return std::max(1, int(std::ceil(height / m_setup.pageHeight - 1e-6)));
}

int RichTextDocument::bodyTop() const { return m_bodyTop; }
int RichTextDocument::bodyBottom() const { return m_bodyBottom; }

QRectF RichTextDocument::headerRect() const
{
    return QRectF(m_setup.marginLeft, m_setup.headerY, m_setup.textWidth(),
                  header()->documentLayout()->documentSize().height());
}

QRectF RichTextDocument::footerRect() const
{
    const qreal height = footer()->documentLayout()->documentSize().height();
    // footerY runs from the page's bottom edge to the footer's bottom. Example: a page of 15840, a
    // footerY of 720 and a footer 500 high put the footer's top at 14620.
    return QRectF(m_setup.marginLeft, m_setup.pageHeight - m_setup.footerY - height, m_setup.textWidth(), height);
}

void RichTextDocument::swapContent(RichTextDocument& other)
{
    for (int i = 0; i < 3; ++i) {
        // After the pointer swap, each block is still connected to its former owner, so those
        // connections are cut for the block and for its layout. The parent becomes the new owner,
        // so the block is destroyed with that owner and BlockDocument finds its new siblings.
        std::swap(m_blocks[i], other.m_blocks[i]);
        m_blocks[i]->disconnect(&other);
        m_blocks[i]->documentLayout()->disconnect(&other);
        other.m_blocks[i]->disconnect(this);
        other.m_blocks[i]->documentLayout()->disconnect(this);
        m_blocks[i]->setParent(this);
        other.m_blocks[i]->setParent(&other);
    }
    for (int i = 0; i < 3; ++i) {
        attach(m_blocks[i]);
        other.attach(other.m_blocks[i]);
    }
    std::swap(m_setup, other.m_setup);
    std::swap(m_mergeTexts, other.m_mergeTexts);
    std::swap(m_pageOne, other.m_pageOne);
    // Both frames are recomputed, since the page set-ups and the header and footer heights moved
    // with the swap.
    updateBodyFrame();
    other.updateBodyFrame();
    emit contentReplaced();
    emit changed();
    emit other.contentReplaced();
}

} // namespace platform
