#pragma once
// A rich-text document with a page set-up and three text blocks: the body, which flows over as
// many pages as it needs, and a header and a footer, which every page repeats. Each block is a
// QTextDocument laid out on a device of 1440 dots per inch, so layout coordinates are twips.
//
// The body's pages: page n covers body coordinates n x pageHeight to (n + 1) x pageHeight. The
// body starts below the page's top margin, or below the header when the header reaches further
// down (headerY + header height); the same holds for the bottom margin and the footer.
#include "platform/richtext/pagesetup.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QStringList>

class QTextDocument;
class QPaintDevice;

namespace platform {

enum class TextBlock { Body, Header, Footer };

// A text placed at a fixed spot of the first page, outside the flow of the body (the address
// block of a letter, which the editor's owner paints). Files keep it under its key: RTF as a
// positioned frame that other programs show where it stands, read back into the same list.
struct PageOneText {
    QString key;        // names the text when it is read back; empty for a fixed label
    QString text;
    QRect boxTwips;     // left, top and width from the page's top-left edge; height of the characters
    bool bold = false;
    bool italic = false;
    bool operator==(const PageOneText& o) const
    {
        return key == o.key && text == o.text && boxTwips == o.boxTwips && bold == o.bold && italic == o.italic;
    }
};

class RichTextDocument : public QObject {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject* parent = nullptr);
    ~RichTextDocument() override;

    QTextDocument* block(TextBlock which) const;
    QTextDocument* body() const { return block(TextBlock::Body); }
    QTextDocument* header() const { return block(TextBlock::Header); }
    QTextDocument* footer() const { return block(TextBlock::Footer); }
    // The block a text document belongs to; Body for a foreign document.
    TextBlock blockOf(const QTextDocument* document) const;

    PageSetup pageSetup() const { return m_setup; }
    void setPageSetup(const PageSetup& setup);

    // Empties all three blocks and the page-one texts; the page set-up stays.
    void clear();
    // Empties one block.
    void clearBlock(TextBlock which);

    // Number of pages the body takes (at least 1).
    int pageCount() const;
    // Where the body's text starts and ends on every page, in twips from the page's top edge.
    int bodyTop() const;
    int bodyBottom() const;
    // The header's and the footer's rectangles on a page, in twips from the page's top-left edge.
    QRectF headerRect() const;
    QRectF footerRect() const;

    // The texts fixed on the first page, as last set or read from a file.
    const QList<PageOneText>& pageOneTexts() const { return m_pageOne; }
    void setPageOneTexts(const QList<PageOneText>& texts) { m_pageOne = texts; }
    // The text of the first entry with this key, or a null string.
    QString pageOneText(const QString& key) const;

    // Text of merge fields as last merged, by field id (see mergefield.h).
    QHash<int, QString>& mergeTexts() { return m_mergeTexts; }
    const QHash<int, QString>& mergeTexts() const { return m_mergeTexts; }

    // Takes over the whole content (blocks, page set-up, merge texts) of other, which gets this
    // document's former content. Pointers to the blocks' QTextDocuments change.
    void swapContent(RichTextDocument& other);

    // Room below the body's text on every page for a line that starts above the bottom and
    // reaches over it, in twips (the height of a 12-point line).
    static constexpr int kLineAllowance = 280;

    // The device of 1440 dots per inch on which all blocks are laid out.
    static QPaintDevice* layoutDevice();
    // The font of text without attributes of its own: Arial, 10 pt.
    static QFont defaultFont();

signals:
    // The layout changed (text, formats, page set-up, header or footer height).
    void changed();
    // The blocks were replaced by swapContent().
    void contentReplaced();

private:
    QTextDocument* makeBlock();
    void attach(QTextDocument* document);
    void updateBodyFrame();

    QTextDocument* m_blocks[3];
    PageSetup m_setup;
    QHash<int, QString> m_mergeTexts;
    QList<PageOneText> m_pageOne;
    int m_bodyTop = 0;
    int m_bodyBottom = 0;
    bool m_updating = false;
};

} // namespace platform
