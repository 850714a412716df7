#pragma once
// The rich-text editor: a RichTextDocument shown as pages in full-page layout (each page with its
// header and footer, the body flowing from page to page), a horizontal and a vertical ruler in
// centimetres, zoom, and editing with the keyboard and the mouse. The insertion point lies in one
// of the three text blocks; clicking into a page's header or footer area moves it there, clicking
// into the body area moves it back.
//
// Everything the program does with the text goes through the operations below; each acts on the
// active block at its insertion point (or selection) unless it says otherwise.
#include "platform/richtext/charattributes.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/pagepainter.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/tables.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <memory>
#include <vector>

class QMenu;
class QPrinter;
class QTextTable;

namespace platform {

class Ruler;

class RichTextEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RichTextEditor(QWidget* parent = nullptr);
    ~RichTextEditor() override;

    // --- document and pages ---
    RichTextDocument* document() const { return m_document.get(); }
    PageSetup pageSetup() const;
    void setPageSetup(const PageSetup& setup);
    int pageCount() const;

    // --- text blocks and the insertion point ---
    TextBlock activeBlock() const { return m_active; }
    // Moves the insertion point into a block, where it last stood there.
    void setActiveBlock(TextBlock block);
    QTextDocument* activeText() const;
    QTextCursor textCursor() const;
    // The cursor must belong to one of the blocks; that block becomes the active one.
    void setTextCursor(const QTextCursor& cursor);
    // Moves the insertion point to the start or the end of the active block.
    void moveToStart();
    void moveToEnd();

    // Empties all three blocks (the page set-up stays) and activates the body.
    void clearAll();
    // Empties the body; header and footer stay. The insertion point stands in the empty body.
    void clearBody();

    void insertText(const QString& text);
    void insertParagraphs(int count = 1);

    // --- character attributes ---
    QTextCharFormat currentCharFormat() const;
    int styleBits() const;
    void setStyleBit(CharStyle bit, bool on);
    void setFontName(const QString& family);
    void setFontSize(double points);
    void setTextColor(const QColor& color);
    void setTextBackground(const QColor& color);
    void resetCharAttributes();

    // --- paragraph attributes ---
    void setAlignment(Qt::Alignment alignment);
    void setLineSpacing(int twips);
    void setSpaceAfter(int twips);
    void setParagraphBackground(const QColor& color);
    void setBullets();

    // --- tables and pictures ---
    // A table of rows x columns at the insertion point (see tables.h).
    QTextTable* insertTable(int rows, int columns, const QString& name = QString(),
                            const TableCellCallback& callback = {});
    void insertPicture(const QImage& image, QSize sizeTwips = QSize());
    // Throws FileOpenError for a missing or unreadable picture. A picture wider than the text
    // width is shown at the text width.
    void insertPictureFile(const QString& fileName);

    // --- merge fields and the watermark ---
    void setMergeFieldAnswer(const MergeAnswer& answer) { m_mergeAnswer = answer; }
    void insertMergeField(const QString& name);
    // Asks the merge answer for every field and lays the text out anew.
    void mergeText();
    // Painted behind the text of every page, on screen and on paper.
    void setWatermarkPainter(const WatermarkPainter& painter);
    const WatermarkPainter& watermarkPainter() const { return m_watermark; }

    // --- view ---
    int zooming() const { return m_zoom; }
    // Zoom in per cent, held between 5 and 500.
    void setZooming(int percent);
    void setRulersVisible(bool visible);
    // The page's rectangle in the viewport's pixels.
    QRect pageRectInViewport(int page) const;
    // Makes the page visible at the top of the view.
    void showPage(int page);

    // --- editing ---
    bool hasSelection() const;
    // Selects the whole active block.
    void selectAll();
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    // The right-click menu: cut, copy, paste, select all (each enabled when it can act).
    QMenu* createContextMenu(QWidget* parent);

    // --- files ---
    // The whole document as RTF.
    QByteArray toRtf() const;
    // Replaces the whole document; a damaged RTF throws RtfError and leaves the editor as it was.
    void loadRtf(const QByteArray& rtf);
    // Takes over the whole content of a document read elsewhere (from gets the editor's former one).
    void replaceDocument(RichTextDocument& from);
    // Loads a file: RTF when its content is RTF, else plain text into the body. Throws
    // FileOpenError or RtfError; the editor stays as it was.
    void loadFile(const QString& fileName);
    // Saves the whole document; the format follows the extension (".txt": plain text of the body,
    // anything else RTF).
    void saveFile(const QString& fileName) const;
    // The active block's paragraphs as plain-text lines, and the block replaced by plain lines.
    QStringList lines() const;
    void setLines(const QStringList& lines);

    // --- painting and printing ---
    // A page painted at dpi dots per inch (zoom not applied), with the watermark.
    QImage renderPage(int page, double dpi) const;
    // Prints every page at true size; false when cancelled. A printer that prints into a file gets
    // a PDF file written through SafeFile (printOrWriteFile()).
    bool print(QPrinter& printer) const;

signals:
    // Text or formats changed.
    void textChanged();
    // The insertion point or the active block moved.
    void cursorMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The index of a block's insertion point in m_cursors.
    static int blockIndex(TextBlock block);
    struct Hit {
        int page = -1;
        TextBlock block = TextBlock::Body;
        int position = -1;
    };
    // A column border or a picture corner dragged with the mouse.
    struct Drag {
        enum Kind { None, Column, Picture, MovePicture } kind = None;
        TextBlock block = TextBlock::Body;
        QTextTable* table = nullptr;
        int column = 0;
        int position = 0;
        QSize startSize;
        QPoint start;
        QTextCursor edit;
    };
    // Where a viewport point lies: the page, the point on the page in twips and the block whose
    // area it is in.
    bool locate(const QPoint& viewportPoint, int& page, QPointF& pageTwips, TextBlock& block) const;
    // A block's coordinates to the viewport on a page, and back.
    QPointF blockOrigin(TextBlock block, int page) const;
    // The column border of a fixed-width table near a point of a block, or false.
    bool columnBorderAt(TextBlock block, const QPointF& at, QTextTable*& table, int& column) const;
    // The rectangle of the picture at a position of a block, in the block's coordinates.
    QRectF pictureRect(TextBlock block, int position) const;
    // The picture the selection consists of (position), or -1.
    int selectedPicture() const;
    Drag::Kind dragAt(const QPoint& viewportPoint, Drag* drag) const;
    double dpiX() const;
    double dpiY() const;
    double scaleX() const;
    double scaleY() const;
    QSize pagePixels() const;
    int gap() const { return 16; }
    void updateScrollBars();
    void updateRulers();
    void connectBlocks();
    void documentChanged();
    Hit hitTest(const QPoint& viewportPoint, bool allowBlockSwitch) const;
    // The insertion point's rectangle in the viewport (page of the insertion point).
    QRect caretRect() const;
    int caretPage() const;
    void ensureCaretVisible();
    void cursorChanged();
    QTextCursor& cursorRef();
    void restartBlink();
    // Undoes (backwards) or redoes the latest step of any block.
    void replay(bool backwards);
    bool moveCursor(QKeyEvent* event);

    std::unique_ptr<RichTextDocument> m_document;
    QTextCursor m_cursors[3];
    TextBlock m_active = TextBlock::Body;
    TextBlock m_lastActive = TextBlock::Body;
    int m_zoom = 100;
    WatermarkPainter m_watermark;
    MergeAnswer m_mergeAnswer;
    std::vector<QTextDocument*> m_undoOrder;
    std::vector<QTextDocument*> m_redoOrder;
    bool m_undoing = false;
    Ruler* m_hruler;
    Ruler* m_vruler;
    bool m_rulers = true;
    QTimer m_blink;
    bool m_caretOn = true;
    bool m_selecting = false;
    qreal m_goalX = -1;
    Drag m_drag;
};

} // namespace platform
