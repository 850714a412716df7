// The rich-text editor: pages with header and footer, the watermark hook, merge fields, editing
// with keys and mouse, undo across the blocks, files and printing.
#include "platform/progress.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/tables.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

using namespace platform;

namespace {

// Switches to the body before typing, so a caller that had the header or footer active afterwards
// edits the body. A paragraph break goes before every line but the first, so n gives exactly n
// paragraphs with no empty one at the end. For example, 3 gives "Zeile 1", "Zeile 2", "Zeile 3",
// the three CRLF lines the plain-text save is expected to write. With 0 only the active block
// changes.
void fillBody(RichTextEditor& editor, int paragraphs)
{
    editor.setActiveBlock(TextBlock::Body);
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0)
            editor.insertParagraphs(1);
        editor.insertText(QStringLiteral("Zeile %1").arg(i + 1));
    }
}

// The rectangle is in the coordinates of the whole text document. For the body these run on from
// page to page, so callers subtract whole page heights to find a block's place on its own page.
QRectF blockRect(QTextDocument* text, int index)
{
    return text->documentLayout()->blockBoundingRect(text->findBlockByNumber(index));
}

} // namespace

// Each slot builds its own editors. Two pieces of state outlive a single editor: the clipboard,
// which the picture test copies to and reads from a second editor, and the progress cancel step,
// which the printing test sets and resets.
class TestRichTextEditor : public QObject {
    Q_OBJECT
private slots:
    void bodyFlowsOverPagesBelowHeaderAndAboveFooter()
    {
        RichTextEditor editor;
        // Positions are in twips (1440 per inch, as the pixel conversions below assume). The
        // header starts 300 twips from the top and the body margin is 500.
        PageSetup s;
        s.marginTop = 500;
        s.headerY = 300;
        editor.setPageSetup(s);
        fillBody(editor, 150);
        QVERIFY(editor.pageCount() >= 3);
        // With an empty header the body starts at the top margin itself.
        QCOMPARE(editor.document()->bodyTop(), 500);

        // A header reaching below the top margin pushes the body down on every page.
        editor.setActiveBlock(TextBlock::Header);
        // A picture 1000 twips high in a header starting at 300 puts the header's bottom at 1300
        // or lower, which the next lines check.
        editor.insertPicture(QImage(10, 10, QImage::Format_RGB32), QSize(2000, 1000));
        // Rounded up to a whole twip, the way the test expects bodyTop to report it.
        const int top = int(std::ceil(editor.document()->headerRect().bottom()));
        QVERIFY(top >= 1300);
        QCOMPARE(editor.document()->bodyTop(), top);
        QTextDocument* body = editor.document()->body();
        QCOMPARE(qRound(blockRect(body, 0).top()), top);
        for (int i = 0; i < body->blockCount(); ++i) {
            const QRectF r = blockRect(body, i);
            // Takes the block's top back onto its own page. With pageHeight 16838, a top of 18200
            // lies on page 1 at 1362 twips, which must be at least the header bottom less 1.
            const qreal onPage = r.top() - int(r.top() / s.pageHeight) * s.pageHeight;
            // The bottom is measured against the page of the block's top, so a block that ran over
            // onto the next page would fail. The one-twip slack absorbs rounding.
            QVERIFY2(onPage >= top - 1 && r.bottom() - int(r.top() / s.pageHeight) * s.pageHeight <= editor.document()->bodyBottom() + 1,
                     qPrintable(QStringLiteral("%1: %2..%3 bottom %4").arg(i).arg(r.top()).arg(r.bottom()).arg(editor.document()->bodyBottom())));
        }
        // Header and footer stay on the page's edges.
        editor.setActiveBlock(TextBlock::Footer);
        editor.insertText("Fuss");
        // The footer ends footerY above the page's lower edge, and the header begins headerY below
        // its upper edge.
        QCOMPARE(qRound(editor.document()->footerRect().bottom()), s.pageHeight - s.footerY);
        QCOMPARE(qRound(editor.document()->headerRect().top()), s.headerY);
    }

    void watermarkIsPaintedBehindEveryPageWithItsGeometry()
    {
        RichTextEditor editor;
        fillBody(editor, 120);
        QVector<WatermarkContext> calls;
        // Records each call and paints a 10-pixel strip across the top of the page rectangle, so
        // the rendered image shows whether the hook ran.
        editor.setWatermarkPainter([&calls](QPainter& painter, const WatermarkContext& context) {
            calls.append(context);
            painter.fillRect(context.pageRect.adjusted(0, 0, 0, -context.pageRect.height() + 10), Qt::red);
        });
        // Page index 1 at 150 dots per inch, so pageNr and xRes must arrive unchanged in the
        // context.
        const QImage page = editor.renderPage(1, 150);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].pageNr, 1);
        QCOMPARE(calls[0].xRes, 150);
        QCOMPARE(calls[0].pageRect, page.rect());
        // A4 in twips at 150 dpi: 11906*150/1440 = 1240.2, which rounds to 1240, and
        // 16838*150/1440 = 1753.96, which rounds to 1754.
        QCOMPARE(page.size(), QSize(qRound(11906 * 150 / 1440.0), qRound(16838 * 150 / 1440.0)));
        // Pixel (5,5) lies inside the red strip and in the empty top margin, so no page content
        // covers it.
        QCOMPARE(QColor(page.pixel(5, 5)), QColor(Qt::red));

        // On screen the resolution carries the zoom.
        calls.clear();
        editor.resize(600, 500);
        // At 50 percent zoom, xRes is expected to be half the widget's logical dpi.
        editor.setZooming(50);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // repaint() paints at once, so the calls are recorded before the check that follows.
        editor.viewport()->repaint();
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls[0].xRes, editor.logicalDpiX() / 2);
        QCOMPARE(calls[0].pageRect, editor.pageRectInViewport(calls[0].pageNr));
    }

    void mergeFieldsAskTheAnswerAndKeepTheirPlace()
    {
        RichTextEditor editor;
        editor.insertText("An ");
        editor.insertMergeField("Empfänger");
        editor.insertText(", ");
        editor.insertMergeField("Unbekannt");
        editor.setActiveBlock(TextBlock::Header);
        editor.insertMergeField("Absender");
        QString recipient = "Frau Meier";
        QStringList asked;
        // recipient is captured by reference, so the second mergeText sees the changed value.
        // Empfänger gets text, Absender gets an empty string, and every other name gets no answer.
        editor.setMergeFieldAnswer([&](const QString& name) -> std::optional<QString> {
            asked << name;
            if (name == QStringLiteral("Empfänger"))
                return recipient;
            if (name == QLatin1String("Absender"))
                return QString();
            return std::nullopt;
        });
        const bool undoBefore = editor.canUndo();
        editor.mergeText();
        // Each field's name is asked once, header before body.
        QCOMPARE(asked, QStringList({"Absender", "Empfänger", "Unbekannt"}));
        // An unanswered field stays in place, drawn as its name in guillemets.
        QCOMPARE(blockLines(editor.document()->body()), QStringList({"An Frau Meier, «Unbekannt»"}));
        // An empty answer draws nothing, yet the field stays (checked below).
        QCOMPARE(blockLines(editor.document()->header()), QStringList({""}));
        recipient = "Herr Kurz";
        // The fields kept their places, so a second merge replaces the first answers instead of
        // finding plain text.
        editor.mergeText();
        QCOMPARE(blockLines(editor.document()->body()), QStringList({"An Herr Kurz, «Unbekannt»"}));
        QCOMPARE(mergeFields(editor.document()->header()).size(), 1); // an empty answer keeps the field
        // Merging is expected to leave the undo history as it was.
        QCOMPARE(editor.canUndo(), undoBefore);

        // A field draws its text at the size of the text around it.
        RichTextEditor drawn;
        drawn.insertMergeField("Wort");
        drawn.setMergeFieldAnswer([](const QString&) { return std::optional<QString>("MMMMMMMMMM"); });
        drawn.mergeText();
        // Page 0 at 96 dpi. The loop below takes the leftmost and rightmost dark pixels (grey
        // below 100) in the top quarter, which spans the merged word.
        const QImage page = drawn.renderPage(0, 96);
        int left = page.width(), right = 0;
        for (int y = 0; y < page.height() / 4; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Ten capital Ms in 10-point Arial, converted from the font's dpi to 96 pixels per inch.
        // The drawn width must be within 15 percent of this.
        const qreal expected = QFontMetricsF(QFont("Arial", 10)).horizontalAdvance("MMMMMMMMMM") * 96 / QFontMetricsF(QFont("Arial", 10)).fontDpi();
        QVERIFY2(std::abs((right - left) - expected) < expected * 0.15, qPrintable(QStringLiteral("%1 %2").arg(right - left).arg(expected)));
    }

    void undoAndRedoFollowTheOrderOfChangesAcrossBlocks()
    {
        RichTextEditor editor;
        editor.insertText("Text");
        editor.setActiveBlock(TextBlock::Header);
        editor.insertText("Kopf");
        editor.setActiveBlock(TextBlock::Body);
        editor.insertText(" mehr");
        // Each insertText is its own undo step: the first undo removes only " mehr".
        editor.undo();
        QCOMPARE(editor.document()->body()->toPlainText(), QStringLiteral("Text"));
        // The second undo crosses into the header and makes it the active block again. Redo then
        // replays both changes in their original order.
        editor.undo();
        QCOMPARE(editor.document()->header()->toPlainText(), QString());
        QCOMPARE(editor.activeBlock(), TextBlock::Header);
        editor.redo();
        QCOMPARE(editor.document()->header()->toPlainText(), QStringLiteral("Kopf"));
        editor.redo();
        QCOMPARE(editor.document()->body()->toPlainText(), QStringLiteral("Text mehr"));
    }

    void keysAndMouseEditTheBlockClickedInto()
    {
        RichTextEditor editor;
        editor.resize(900, 700);
        editor.setZooming(60);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        QTest::keyClicks(&editor, "Hallo");
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, "Welt");
        // Sends ß as text with no key code, as a keyboard layout without a dedicated key would.
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QStringLiteral("ß"), Qt::NoModifier);
        // Backspace deletes the ß; Shift+Left then selects the "t" before it.
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("t"));
        // Ctrl+Z undoes the Backspace, so the ß returns after "Welt".
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(blockLines(editor.document()->body()), QStringList({"Hallo", "Weltß"}));

        // A click into the header area of a page moves the insertion point into the header.
        const QRect page = editor.pageRectInViewport(0);
        // Twips are converted to pixels at 60 percent zoom. For a headerY of 720 at 96 dpi that is
        // 720*96*0.6/1440 = 28.8, rounded to 29, plus 2 pixels to land inside the header line.
        const QPoint headerPoint(page.left() + page.width() / 3, page.top() + qRound(editor.document()->pageSetup().headerY * editor.logicalDpiY() * 0.6 / 1440) + 2);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, headerPoint);
        QCOMPARE(editor.activeBlock(), TextBlock::Header);
        QTest::keyClicks(&editor, "Kopf");
        QCOMPARE(editor.document()->header()->toPlainText(), QStringLiteral("Kopf"));
        // The middle of the page lies in the body, so the click returns the insertion point there.
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, page.center());
        QCOMPARE(editor.activeBlock(), TextBlock::Body);
    }

    void columnsAndPicturesAreResizedWithTheMouse()
    {
        RichTextEditor editor;
        editor.setRulersVisible(false);
        editor.resize(1000, 900);
        editor.setZooming(100);
        editor.insertText("Vor der Tabelle");
        editor.insertParagraphs(1);
        QTextTable* table = editor.insertTable(1, 2);
        setColumnWidth(table, 0, 2000);
        setColumnWidth(table, 1, 3000);
        editor.insertPicture(QImage(20, 10, QImage::Format_RGB32), QSize(1440, 720));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Pixels per twip at 100 percent zoom.
        const double sx = editor.logicalDpiX() / 1440.0, sy = editor.logicalDpiY() / 1440.0;
        const QRect page = editor.pageRectInViewport(0);
        // Maps a twip position in the body layout of page 0 to viewport pixels.
        auto toView = [&](const QPointF& twips) { return QPoint(qRound(page.left() + twips.x() * sx), qRound(page.top() + twips.y() * sy)); };

        // The border after the first column, dragged one inch to the right: one undo step.
        const QRectF tableRect = editor.document()->body()->documentLayout()->frameBoundingRect(table);
        // The border after the first column sits 2000 twips from the table's left edge.
        const QPoint border = toView(QPointF(tableRect.left() + 2000, tableRect.center().y()));
        QTest::mousePress(editor.viewport(), Qt::LeftButton, Qt::NoModifier, border);
        // An intermediate move before the final one, so the drag passes through a move event and
        // does not go straight from press to release.
        QTest::mouseMove(editor.viewport(), border + QPoint(qRound(1440 * sx / 2), 0));
        QTest::mouseMove(editor.viewport(), border + QPoint(qRound(1440 * sx), 0));
        QTest::mouseRelease(editor.viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(qRound(1440 * sx), 0));
        // 2000 + 1440 = 3440 twips, with 20 twips of slack for pixel rounding. The second column
        // keeps 3000, so the table widens instead of the border taking width from its neighbour.
        QVERIFY(std::abs(columnWidth(table, 0) - 3440) <= 20);
        QCOMPARE(columnWidth(table, 1), 3000);
        // A single undo restores the whole drag.
        editor.undo();
        QCOMPARE(columnWidth(table, 0), 2000);

        // A click on the picture selects it; its corner drags it larger, keeping its ratio.
        const QTextBlock last = editor.document()->body()->lastBlock();
        const QRectF lastRect = editor.document()->body()->documentLayout()->blockBoundingRect(last);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier,
                          toView(QPointF(lastRect.left() + 720, lastRect.top() + 360)));
        QVERIFY(editor.textCursor().hasSelection());
        // The block's rectangle is read again after the click, since the selection can change
        // where the block lies.
        const QRectF after = editor.document()->body()->documentLayout()->blockBoundingRect(last);
        // The picture's lower right corner. A drag one inch to the right should give 2880 twips in
        // width and keep the 2:1 ratio, so about 1440 in height.
        const QPoint corner = toView(QPointF(after.left() + 1440, after.top() + 720));
        QTest::mousePress(editor.viewport(), Qt::LeftButton, Qt::NoModifier, corner);
        QTest::mouseMove(editor.viewport(), corner + QPoint(qRound(1440 * sx), 0));
        QTest::mouseRelease(editor.viewport(), Qt::LeftButton, Qt::NoModifier, corner + QPoint(qRound(1440 * sx), 0));
        QTextCursor c(editor.document()->body());
        // A cursor reports the format of the character before it, so position + 1 reads the
        // picture's own format.
        c.setPosition(last.position() + 1);
        const QSize size = pictureSize(c.charFormat().toImageFormat());
        QVERIFY2(std::abs(size.width() - 2880) <= 20 && std::abs(size.height() * 2 - size.width()) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));

        // Dragged onto the first line, behind "Vor", the picture moves there.
        const QTextBlock first = editor.document()->body()->begin();
        QTextCursor behindVor(first);
        behindVor.setPosition(3);
        const QTextLine line = first.layout()->lineAt(0);
        const QRectF firstRect = editor.document()->body()->documentLayout()->blockBoundingRect(first);
        // The x position after the third character, i.e. behind "Vor", vertically in the middle of
        // the first line.
        const QPoint target = toView(QPointF(firstRect.left() + line.cursorToX(3), firstRect.top() + line.height() / 2));
        const QRectF now = editor.document()->body()->documentLayout()->blockBoundingRect(last);
        // 500 twips inside the picture, a point away from the corner used for resizing, so the
        // press starts a move.
        const QPoint inside = toView(QPointF(now.left() + 500, now.top() + 500));
        QTest::mousePress(editor.viewport(), Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseMove(editor.viewport(), target);
        QTest::mouseRelease(editor.viewport(), Qt::LeftButton, Qt::NoModifier, target);
        // The picture's object character now sits at index 3 of the first paragraph, and the
        // paragraph it left is empty.
        QCOMPARE(editor.document()->body()->begin().text().indexOf(QChar::ObjectReplacementCharacter), 3);
        QCOMPARE(editor.document()->body()->lastBlock().text(), QString());
    }

    void picturesAreFoundInTheOtherBlocksAndAMissingOneIsNoHang()
    {
        RichTextEditor editor;
        editor.setActiveBlock(TextBlock::Header);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        // The picture is stored with the header. Select all and copy take it to the clipboard, and
        // paste then brings it into the body.
        editor.insertPicture(red, QSize(1440, 1440));
        editor.selectAll();
        editor.copy();
        editor.setActiveBlock(TextBlock::Body);
        editor.paste();
        QTextCursor c(editor.document()->body());
        // One step forward so charFormat returns the format of the picture, which is the first
        // character.
        c.movePosition(QTextCursor::NextCharacter);
        // pictureOf is given the body, yet finds pixels for a picture whose data came in through
        // the header.
        QCOMPARE(QColor(pictureOf(editor.document()->body(), c.charFormat().toImageFormat()).pixel(0, 0)), QColor(Qt::red));
        // Pasted into another editor, the picture comes along.
        RichTextEditor other;
        // Relies on the clipboard still holding the copy made above.
        other.paste();
        QTextCursor o(other.document()->body());
        o.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(QColor(pictureOf(other.document()->body(), o.charFormat().toImageFormat()).pixel(0, 0)), QColor(Qt::red));
        // A picture whose data is nowhere draws as nothing.
        QTextImageFormat lost;
        lost.setName(QStringLiteral("nowhere"));
        lost.setWidth(50);
        lost.setHeight(50);
        // An image format whose name has no data behind it. Both the lookup and a whole page
        // render must still return.
        c.insertImage(lost);
        QVERIFY(pictureOf(editor.document()->body(), lost).isNull());
        QVERIFY(!editor.renderPage(0, 48).isNull());
    }

    // Typing on at the foot of the visible part of a page keeps the insertion point in view, also
    // when the text grows onto a new page; Return, Tab and Delete likewise.
    void typingKeepsTheInsertionPointInView()
    {
        RichTextEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        // The caret rectangle comes from the input method query in viewport coordinates. It counts
        // as visible when it lies entirely within the viewport's height.
        auto caretVisible = [&] {
            const QRect caret = static_cast<QWidget&>(editor).inputMethodQuery(Qt::ImCursorRectangle).toRect();
            return caret.top() >= 0 && caret.bottom() <= editor.viewport()->height();
        };
        const int pagesBefore = editor.pageCount();
        for (int i = 0; i < 80; ++i) {
            QTest::keyClicks(&editor, QStringLiteral("Zeile %1").arg(i));
            QVERIFY2(caretVisible(), qPrintable(QString::number(i)));
            QTest::keyClick(&editor, Qt::Key_Return);
            QVERIFY2(caretVisible(), qPrintable(QString::number(i)));
        }
        QVERIFY(editor.pageCount() > pagesBefore);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QVERIFY(caretVisible());
        // Scrolled away, a key typed brings the insertion point back into view.
        editor.verticalScrollBar()->setValue(0);
        QTest::keyClicks(&editor, "x");
        QVERIFY(caretVisible());
        // Characters that come through the input method (composed, dead keys) likewise.
        editor.verticalScrollBar()->setValue(0);
        // A commit string with no key event, the way composed and dead-key characters arrive.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("ü"));
        QApplication::sendEvent(&editor, &composed);
        QVERIFY(caretVisible());
        editor.verticalScrollBar()->setValue(0);
        QTest::keyClick(&editor, Qt::Key_Delete);
        QVERIFY(caretVisible());
    }

    // The right-click menu: cut, copy, paste and select all, each enabled when it can act.
    void contextMenuCutsCopiesPastesAndSelectsAll()
    {
        RichTextEditor editor;
        fillBody(editor, 2);
        editor.moveToStart();
        // The editor returns a new menu with no parent, and unique_ptr deletes it. The lambda
        // looks actions up by their German labels, returning nullptr if none matches. Because it
        // reads menu on every call, it sees whichever menu the pointer holds after a reset.
        std::unique_ptr<QMenu> menu(editor.createContextMenu(nullptr));
        auto action = [&](const QString& text) -> QAction* {
            for (QAction* a : menu->actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        QVERIFY(action("Ausschneiden") && action("Kopieren") && action("Einfügen") && action("Alles markieren"));
        // At the start with nothing selected, cut and copy are disabled.
        QVERIFY(!action("Ausschneiden")->isEnabled() && !action("Kopieren")->isEnabled());
        action("Alles markieren")->trigger();
        QVERIFY(editor.hasSelection());
        // The menu is built again because the test takes enabled states as of the moment a menu is
        // created.
        menu.reset(editor.createContextMenu(nullptr));
        QVERIFY(action("Kopieren")->isEnabled());
        action("Ausschneiden")->trigger();
        // Cutting everything leaves a single empty paragraph. Pasting then brings back both lines.
        QCOMPARE(editor.lines(), QStringList({""}));
        menu.reset(editor.createContextMenu(nullptr));
        QVERIFY(action("Einfügen")->isEnabled());
        action("Einfügen")->trigger();
        QCOMPARE(editor.lines(), QStringList({"Zeile 1", "Zeile 2"}));
    }

    void clearingTheBodyKeepsHeaderAndFooter()
    {
        RichTextEditor editor;
        editor.setActiveBlock(TextBlock::Header);
        editor.insertText("Kopf");
        editor.setActiveBlock(TextBlock::Footer);
        // The footer gets a table, not text, so clearBody must spare tables outside the body too.
        // fillBody then moves to the body.
        editor.insertTable(2, 2);
        fillBody(editor, 5);
        editor.clearBody();
        QCOMPARE(editor.document()->body()->toPlainText(), QString());
        QCOMPARE(editor.document()->header()->toPlainText(), QStringLiteral("Kopf"));
        QCOMPARE(tablesOf(editor.document()->footer()).size(), 1);
        editor.clearAll();
        // clearAll also empties the header and removes the footer's table.
        QVERIFY(editor.document()->header()->isEmpty() && tablesOf(editor.document()->footer()).isEmpty());
    }

    void filesLoadByContentAndSaveByExtension()
    {
        testsupport::ProgramFolder folder;
        RichTextEditor editor;
        editor.setActiveBlock(TextBlock::Header);
        editor.insertText("Kopf");
        fillBody(editor, 3);
        // The same document is saved twice; the extension picks the format. The text file holds
        // only body lines, each ending in CRLF, and no header.
        editor.saveFile(folder.file("brief.rtf"));
        editor.saveFile(folder.file("brief.txt"));
        QFile txt(folder.file("brief.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QCOMPARE(txt.readAll(), QByteArray("Zeile 1\r\nZeile 2\r\nZeile 3\r\n"));

        RichTextEditor other;
        // Loading RTF brings back both the body and the header.
        other.loadFile(folder.file("brief.rtf"));
        QCOMPARE(blockLines(other.document()->body()), QStringList({"Zeile 1", "Zeile 2", "Zeile 3"}));
        QCOMPARE(other.document()->header()->toPlainText(), QStringLiteral("Kopf"));

        // Plain text in code page 1252 (not UTF-8) lands in the body.
        QFile plain(folder.file("alt.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // Raw bytes in code page 1252, not valid UTF-8; the test expects the loader to read them
        // as "Grüße".
        plain.write("Gr\xfc\xdf" "e\r\nzweite\r\n");
        plain.close();
        other.loadFile(folder.file("alt.txt"));
        QCOMPARE(blockLines(other.document()->body()), QStringList({QStringLiteral("Grüße"), "zweite"}));
        QVERIFY(other.document()->header()->isEmpty());

        // A damaged RTF leaves the editor as it was.
        QFile broken(folder.file("kaputt.rtf"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // An RTF whose group is never closed.
        broken.write("{\\rtf1\\ansi {\\b nur ein Teil");
        broken.close();
        // The failed load throws RtfError and leaves the earlier content untouched.
        QVERIFY_THROWS_EXCEPTION(RtfError, other.loadFile(folder.file("kaputt.rtf")));
        QCOMPARE(blockLines(other.document()->body()), QStringList({QStringLiteral("Grüße"), "zweite"}));
        // A file that does not exist throws FileOpenError instead.
        QVERIFY_THROWS_EXCEPTION(FileOpenError, other.loadFile(folder.file("fehlt.rtf")));

        // The lines of the active block, as plain paragraphs.
        other.setLines({"eins", "zwei"});
        QCOMPARE(other.lines(), QStringList({"eins", "zwei"}));
    }

    // What the editor saves, it opens again: a document the reader would refuse is refused at the
    // save with a message, and the file saved before stays as it was.
    void whatIsSavedOpensAgain_data()
    {
        // kind chooses what pushes the document past the reader's limits; message is a fragment
        // the refusal text must contain.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("long paragraph, RTF") << "schluss.rtf" << "paragraph" << "100.000 Zeichen";
        QTest::newRow("long paragraph, text") << "schluss.txt" << "paragraph" << "100.000 Zeichen";
        QTest::newRow("long table cell") << "schluss.rtf" << "cell" << "100.000 Zeichen";
        QTest::newRow("over 16 MB") << "schluss.rtf" << "picture" << "16 MB";
        // A name without any extension is still refused on the same paragraph limit.
        QTest::newRow("no extension") << "schluss" << "paragraph" << "100.000 Zeichen";
    }
    void whatIsSavedOpensAgain()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        const QString file = folder.file(name);
        RichTextEditor editor;
        fillBody(editor, 2);
        // This first save must succeed. Its bytes are kept to prove the refused save below left
        // the file alone.
        editor.saveFile(file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();

        if (kind == "paragraph") {
            // Appended to "Zeile 2", this makes the last paragraph 7 + kMostParagraphCharacters
            // characters long.
            editor.insertText(QString(kMostParagraphCharacters, QLatin1Char('x')));
        } else if (kind == "cell") {
            QTextTable* table = editor.insertTable(1, 2);
            QTextTableCell cell = table->cellAt(0, 1);
            // The cell alone holds one character more than the limit.
            setCellText(cell, QString(kMostParagraphCharacters + 1, QLatin1Char('y')));
        } else {
            // Noise does not compress: written as hex it is far beyond 16 MB.
            QImage noise(1800, 1800, QImage::Format_RGB32);
            // A fixed seed gives the same noise on every run, and each pixel is the next value of
            // the recurrence. Uncompressed, 1800*1800*4 is about 13 MB, roughly 26 MB as hex.
            quint32 seed = 1;
            for (int y = 0; y < noise.height(); ++y) {
                auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
                for (int x = 0; x < noise.width(); ++x)
                    line[x] = (seed = seed * 1664525u + 1013904223u);
            }
            editor.insertPicture(noise, QSize(2000, 2000));
        }
        // saveFile must throw; reaching QFAIL means the document was written.
        try {
            editor.saveFile(file);
            QFAIL("saved a document that would not open");
        } catch (const KontavoError& e) {
            // The message must name the limit and say the file was not saved.
            QVERIFY2(e.message().contains(message) && e.message().contains("nicht gespeichert"), qPrintable(e.message()));
        }
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file on disk still holds the bytes of the first save.
        QCOMPARE(saved.readAll(), before);
        saved.close();
        RichTextEditor other;
        // The file still opens, with the two lines of the first save.
        other.loadFile(file);
        QCOMPARE(blockLines(other.document()->body()), QStringList({"Zeile 1", "Zeile 2"}));
    }

    void printsEveryPageAtTrueSize()
    {
        // pdftotext is run below too, but only pdfinfo's presence decides the skip.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo is not installed");
        QTemporaryDir dir;
        RichTextEditor editor;
        fillBody(editor, 120);
        const int pages = editor.pageCount();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("brief.pdf"));
        QVERIFY(editor.print(printer));
        QProcess info;
        info.start("pdfinfo", {dir.filePath("brief.pdf")});
        QVERIFY(info.waitForFinished(20000));
        const QString out = QString::fromLatin1(info.readAllStandardOutput());
        // The PDF must have as many pages as the editor reports.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(out));
        // 595 x 842 points is A4, so the pages are printed at true size and not scaled.
        QVERIFY2(out.contains(QLatin1String("595 x 842 pts (A4)")), qPrintable(out));
        QProcess text;
        text.start("pdftotext", {dir.filePath("brief.pdf"), "-"});
        QVERIFY(text.waitForFinished(20000));
        // The last line of the body appears in the PDF's text, so the final page was printed as
        // well.
        QVERIFY(text.readAllStandardOutput().contains("Zeile 120"));

        // Cancels the progress at step 1, so print reports false. The setting is static and is
        // reset to -1 afterwards so it cannot reach later tests.
        ProgressTask::setCancelAtStepForTests(1);
        QPrinter cancelled(QPrinter::HighResolution);
        cancelled.setOutputFormat(QPrinter::PdfFormat);
        cancelled.setOutputFileName(dir.filePath("abbruch.pdf"));
        QVERIFY(!editor.print(cancelled));
        ProgressTask::setCancelAtStepForTests(-1);
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestRichTextEditor)
#include "tst_richtexteditor.moc"
