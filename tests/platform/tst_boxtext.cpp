// A cell's text laid out once: it must draw exactly what QPainter::drawText(rect, flags, text)
// draws inside the cell's clip, and tell the same width QFontMetricsF measures.
#include "platform/page/boxtext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

using platform::BoxText;

namespace {

// Pages are drawn at print resolution, so at 14 points a font is 14 × 300 / 72, about 58.3 pixels
// to the em, and small layout differences show up as whole pixels.
constexpr int kDpi = 300;

// Both renderings start from an identical white page, so the images can differ only where the
// drawn text differs.
QImage blankPage()
{
    QImage image(900, 500, QImage::Format_ARGB32);
    // 300 / 0.0254 is about 11811.02, rounded to 11811 dots per metre, which Qt reads back as 300
    // dpi for the painter's font resolution.
    image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The font as a painter on the page holds it.
QFont heldFont(QPainter& painter, bool bold, bool italic, double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Without hinting, glyph shapes and advances are not fitted to the pixel grid, so the
    // fractional cell positions below keep their effect.
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    // The painter's copy is returned rather than the local font, so both renderings get the font
    // as the painter resolved it for this page.
    return painter.font();
}

} // namespace

// Each test lays a text out both through QPainter and through BoxText on separate identical pages
// and demands identical pixels or widths.
class TestBoxText : public QObject {
    Q_OBJECT

private slots:
    // The cell's fractional coordinates put text edges between pixels, so rounding in either path
    // would show as a pixel difference.
    void drawsAsQPainter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("italic");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
        const int one = Qt::TextSingleLine, wrap = Qt::TextWordWrap;
        const QRectF cell(100.3, 80.6, 400.5, 90.2);
        QTest::newRow("one line, left") << QStringLiteral("Mauerwerk KS 17,5 cm") << (left | one) << cell << false;
        QTest::newRow("one line, right") << QStringLiteral("1.234,50") << (right | one) << cell << false;
        QTest::newRow("one line, centred") << QStringLiteral("m²") << (centre | one) << cell << false;
        // Blanks at the end or start of a right-aligned text decide where its visible letters
        // land.
        QTest::newRow("trailing blanks, right") << QStringLiteral("Std  ") << (right | one) << cell << false;
        QTest::newRow("leading blanks, right") << QStringLiteral("     477,50") << (right | wrap) << cell << false;
        // This text runs past the cell's side and must be cut by the box's clip in exactly the
        // same place.
        QTest::newRow("too wide for one line") << QStringLiteral("Fensterbänke aus Naturstein liefern und einbauen")
                                               << (left | one) << cell << false;
        QTest::newRow("too wide, right") << QStringLiteral("Fensterbänke aus Naturstein liefern und einbauen")
                                         << (right | one) << cell << false;
        QTest::newRow("wrapped") << QStringLiteral("Außenputz zweilagig, Oberfläche gefilzt, Gerüst bauseits")
                                 << (left | wrap) << QRectF(100.3, 40.6, 400.5, 300.2) << false;
        QTest::newRow("wrapped, centred, trailing blanks")
            << QStringLiteral("Außenputz zweilagig, Oberfläche gefilzt  ") << (centre | wrap)
            << QRectF(100.3, 40.6, 300.5, 300.2) << false;
        QTest::newRow("line breaks") << QStringLiteral("Außenputz\nGerüst bauseits\n\nEnde") << (right | wrap)
                                     << QRectF(100.3, 20.6, 400.5, 400.2) << false;
        // The rect holds fewer lines than the words need; since the box shares the rect's top and
        // bottom, lines beyond them are clipped there.
        QTest::newRow("more lines than room") << QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun")
                                              << (left | wrap) << QRectF(100.3, 80.6, 200.5, 90.2) << false;
        // With TextSingleLine, QPainter treats the line break as a space and draws one line.
        QTest::newRow("line break on one line") << QStringLiteral("eins\ndrei") << (left | one) << cell << false;
        QTest::newRow("a word wider than the cell") << QStringLiteral("Trockenbauwandkonstruktion")
                                                    << (left | wrap) << QRectF(100.3, 80.6, 150.5, 90.2) << false;
        QTest::newRow("top") << QStringLiteral("oben") << int(Qt::AlignLeft | Qt::AlignTop | one) << cell << false;
        QTest::newRow("bottom") << QStringLiteral("unten") << int(Qt::AlignRight | Qt::AlignBottom | one) << cell << false;
        // The 30.2-high row is lower than the capital with its diaeresis, so the text overflows it
        // at top and bottom.
        QTest::newRow("row lower than the letters") << QStringLiteral("Ägypten") << (left | one)
                                                    << QRectF(100.3, 80.6, 400.5, 30.2) << false;
        // Italic letters lean past their advance, into the 4-pixel margin the box adds at the
        // sides.
        QTest::newRow("italic at the right edge") << QStringLiteral("Dachf") << (right | one) << cell << true;
        QTest::newRow("italic at the left edge") << QStringLiteral("jf") << (left | one) << cell << true;
        // The combining acute after the e must come out as one cluster with it in both paths.
        QTest::newRow("euro and marks") << QStringLiteral("12,00 € e\u0301") << (left | one) << cell << false;
    }
    void drawsAsQPainter()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QRectF, rect);
        QFETCH(bool, italic);
        // The cell: the rectangle with a margin at its sides, as a grid page pads its cells.
        const QRectF box = rect.adjusted(-4, 0, 4, 0);
        // Bold and regular widths differ, so each row is checked at both weights.
        for (const bool bold : {false, true}) {
            QImage expected = blankPage();
            {
                QPainter painter(&expected);
                // Both painters take the same render hint, otherwise antialiasing alone could make
                // the images differ.
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.setFont(heldFont(painter, bold, italic, 14));
                // Saving and restoring keeps the clip limited to this one drawText call.
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                painter.drawText(rect, flags, text);
                painter.restore();
            }
            QImage laidOnce = blankPage();
            {
                QPainter painter(&laidOnce);
                painter.setRenderHint(QPainter::TextAntialiasing);
                const QFont font = heldFont(painter, bold, italic, 14);
                // BoxText must claim every text of this table; a refused text would fail here
                // before any pixels are compared.
                QVERIFY(BoxText::handles(text, flags, font, painter.layoutDirection()));
                // draw receives the same box the reference clipped to, so overflow is cut at the
                // same edges.
                BoxText(text, font, rect, flags, painter.layoutDirection()).draw(painter, box);
            }
            // Every pixel is compared; the message names the weight that failed.
            QVERIFY2(expected == laidOnce, bold ? "bold" : "regular");
        }
    }

    // The width of a text laid out whole on one line is its advance, to the last bit; a text that is
    // not laid out whole on one line, or ends in a blank, leaves the measuring to the caller.
    void wholeLineWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("whole");
        QTest::newRow("one line") << QStringLiteral("Trockenbau AVA") << int(Qt::TextSingleLine) << true;
        QTest::newRow("kerned pairs") << QStringLiteral("WAVE Tor, Yacht") << int(Qt::TextWordWrap) << true;
        QTest::newRow("long, one line") << QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn")
                                        << int(Qt::TextSingleLine) << true;
        // The same words as the row above; with word wrap in a 400-wide rect they break into
        // several lines, so no whole-line width is given.
        QTest::newRow("long, wrapped") << QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn")
                                       << int(Qt::TextWordWrap) << false;
        QTest::newRow("trailing blank") << QStringLiteral("Std ") << int(Qt::TextSingleLine) << false;
        // With word wrap the line break splits the text into two lines.
        QTest::newRow("line break") << QStringLiteral("eins\nzwei") << int(Qt::TextWordWrap) << false;
    }
    void wholeLineWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(bool, whole);
        QImage page = blankPage();
        QPainter painter(&page);
        const QFont font = heldFont(painter, false, false, 12);
        // The rect and the left, vertically centred alignment stay fixed, so only the text and its
        // wrap flag decide whether it lies whole on one line.
        const BoxText laid(text, font, QRectF(10, 10, 400, 300), flags | Qt::AlignLeft | Qt::AlignVCenter,
                           painter.layoutDirection());
        // A negative width signals the caller to measure the text itself.
        if (whole)
            QCOMPARE(laid.wholeLineWidth(), QFontMetricsF(font).horizontalAdvance(text));
        else
            QVERIFY(laid.wholeLineWidth() < 0);
    }

    void leavesOtherTextsToQPainter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("underline");
        // Each row carries one thing BoxText leaves to QPainter: a tab, a right-to-left script,
        // justification, a mnemonic ampersand or an underlined font.
        QTest::newRow("tab") << QStringLiteral("a\tb") << int(Qt::AlignLeft) << false;
        QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << int(Qt::AlignLeft) << false;
        QTest::newRow("justified") << QStringLiteral("a b") << int(Qt::AlignJustify) << false;
        QTest::newRow("mnemonic") << QStringLiteral("&Datei") << int(Qt::TextShowMnemonic) << false;
        QTest::newRow("underlined") << QStringLiteral("Summe") << int(Qt::AlignLeft) << true;
    }
    void leavesOtherTextsToQPainter()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(bool, underline);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setUnderline(underline);
        // The direction is left automatic, so the Hebrew row relies on the text itself being seen
        // as right to left.
        QVERIFY(!BoxText::handles(text, flags, font, Qt::LayoutDirectionAuto));
        // The plain text with a plain font is accepted, so each refusal above comes from the row's
        // text, flags or underline, not from the font family.
        QVERIFY(BoxText::handles(QStringLiteral("Summe"), Qt::AlignLeft, QFont(QStringLiteral("Liberation Sans")),
                                 Qt::LayoutDirectionAuto));
    }
};

// QTEST_MAIN runs every private slot, each data function before its test, and the moc include
// compiles the Q_OBJECT class defined in this file.
QTEST_MAIN(TestBoxText)
#include "tst_boxtext.moc"
