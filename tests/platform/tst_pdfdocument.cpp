/*
 * Tests platform::PdfDocument in two ways: directly, through its getters and the results of
 * wrapText and textWidth, and by saving PDFs and reading them back with the poppler-utils programs
 * pdfinfo, pdftotext and pdftoppm. Helpers in the anonymous namespace run those programs, pull
 * values out of pdfinfo's "Key: value" lines, and parse pdftotext's -bbox output into Word
 * records. The document works in millimetres from the top-left corner, while the readers report
 * points, so checks convert with kPtPerMm. Raster checks pick a resolution that gives whole pixels
 * per millimetre. Each test that needs a reader skips itself when that program is not on the
 * search path.
 */
#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/pdfdocument.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using platform::PdfDocument;

namespace {

// The no-break space. wrapText must not break at it, and these tests append it after numbers in
// text boxes.
const QChar kNbsp(0xA0);
// Points per millimetre, about 2.835: 72 points per inch divided by 25.4 mm per inch, so 210 mm
// becomes 595.3 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// True when QStandardPaths finds the program on the search path; tests use it to QSKIP rather than
// fail where poppler-utils are missing.
bool haveTool(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// Runs one of the independent PDF readers and returns what it prints (UTF-8).
QString runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // Waits at most 30 s. A timeout, a crash or a non-zero exit code all give an empty string,
    // with stderr logged, so the caller's later check fails instead of the test hanging.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << args << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the trimmed text after "key:" on the first line that starts with key, or an empty string
// when no line does. MultilineOption makes ^ and $ match at each line, so "Pages:          2" with
// key "Pages" gives "2". key goes into the pattern as is, so a key with padding blanks, like "Page
// 1 size", must match pdfinfo's spacing exactly.
QString pdfInfoValue(const QString& info, const QString& key)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// What pdftotext prints for a page (1-based), with its layout kept.
QString pageText(const QString& pdf, int page)
{
    // -f and -l with the same number limit the output to that one page; "-" sends it to stdout,
    // which runTool captures.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// One word as pdftotext -bbox reports it: its text and its box in points.
struct Word {
    QString text;
    QRectF box; // points, from the top-left corner
};

// The words of the first page with their boxes, as pdftotext -bbox reports them.
QList<Word> pageWords(const QString& pdf)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                  QStringLiteral("-")});
    // Each word element carries its corners as attributes in this order; the fifth capture is the
    // text between the tags.
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">"
        "([^<]*)</word>"));
    QList<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        // The QRectF is built from two corners, so its width is xMax minus xMin and its height is
        // yMax minus yMin.
        words << Word{m.captured(5), QRectF(QPointF(x0, y0), QPointF(x1, y1))};
    }
    return words;
}

// Returns the first word whose text equals text exactly. A default Word with empty text means the
// word was not found, and callers test for that with isEmpty().
Word findWord(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words) {
        if (w.text == text)
            return w;
    }
    return Word{};
}

} // namespace

// QTest runs each private slot as a test; a slot named X_data supplies the rows that X reads with
// QFETCH.
class TestPdfDocument : public QObject {
    Q_OBJECT
private slots:
    // Named sizes in millimetres, portrait. The lower-case row checks that names match regardless
    // of case.
    void pageSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("A4") << QStringLiteral("A4") << 210.0 << 297.0;
        QTest::newRow("a4 in small letters") << QStringLiteral("a4") << 210.0 << 297.0;
        QTest::newRow("A3") << QStringLiteral("A3") << 297.0 << 420.0;
        QTest::newRow("A5") << QStringLiteral("A5") << 148.0 << 210.0;
        QTest::newRow("B5") << QStringLiteral("B5") << 176.0 << 250.0;
        QTest::newRow("Letter") << QStringLiteral("Letter") << 215.9 << 279.4;
        QTest::newRow("Legal") << QStringLiteral("Legal") << 215.9 << 355.6;
        QTest::newRow("Executive") << QStringLiteral("Executive") << 184.15 << 266.7;
    }
    void pageSizes()
    {
        QFETCH(QString, name);
        QFETCH(double, width);
        QFETCH(double, height);
        PdfDocument pdf;
        QVERIFY(pdf.setPageSize(name));
        // The 0.1 mm tolerance lets sizes that are not whole millimetres, such as Executive's
        // 184.15, pass without exact floating-point equality.
        QVERIFY(qAbs(pdf.pageWidth() - width) < 0.1);
        QVERIFY(qAbs(pdf.pageHeight() - height) < 0.1);
    }

    void unknownPageSizeKeepsTheSize()
    {
        PdfDocument pdf;
        QVERIFY(pdf.setPageSize(QStringLiteral("A5")));
        // An unknown name returns false and keeps the A5 size set before it, as the exact
        // comparisons below check.
        QVERIFY(!pdf.setPageSize(QStringLiteral("Bierdeckel")));
        QCOMPARE(pdf.pageWidth(), 148.0);
        QCOMPARE(pdf.pageHeight(), 210.0);
    }

    void startsWithOneA4PageAndNewPageKeepsTheSize()
    {
        PdfDocument pdf;
        // A fresh document already holds one A4 page, so a caller can draw before any newPage().
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.pageWidth(), 210.0);
        QCOMPARE(pdf.pageHeight(), 297.0);
        QVERIFY(pdf.setPageSize(QStringLiteral("A3")));
        // Each new page takes the size set before it. Two calls after switching to A3 give three
        // pages, and currentPage() is 1-based, so the last one is page 3.
        pdf.newPage();
        pdf.newPage();
        QCOMPARE(pdf.pageCount(), 3);
        QCOMPARE(pdf.currentPage(), 3);
        QCOMPARE(pdf.pageWidth(), 297.0);
        QCOMPARE(pdf.pageHeight(), 420.0);
    }

    void stateDefaultsAndColours()
    {
        PdfDocument pdf;
        QCOMPARE(pdf.textSize(), 12.0);
        QCOMPARE(pdf.textAlign(), PdfDocument::Align::Left);
        QCOMPARE(pdf.fontFamily(), QStringLiteral("Arial"));
        // Components are fractions from 0 to 1. The value 2 is clamped to 1, giving 255, and 0.5
        // gives 128 because 127.5 rounds up.
        pdf.setLineColor(1, 0.5, 2); // clamped
        QCOMPARE(pdf.lineColor().red(), 255);
        QCOMPARE(pdf.lineColor().green(), 128);
        QCOMPARE(pdf.lineColor().blue(), 255);
        // 216/255 and the others map back to exactly 216, 233 and 216, so the colour compares
        // equal to the QColor without tolerance.
        pdf.setFillColor(216 / 255.0, 233 / 255.0, 216 / 255.0);
        QCOMPARE(pdf.fillColor(), QColor(216, 233, 216));
        pdf.setLineWidth(0.2);
        QCOMPARE(pdf.lineWidth(), 0.2);
    }

    // Each row gives the text, a fitting string whose width sets the box width, and the lines
    // wrapText must return.
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitting"); // the box is as wide as this text (plus a little)
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << QStringLiteral("Erdarbeiten") << QStringLiteral("Erdarbeiten")
                              << QStringList{QStringLiteral("Erdarbeiten")};
        QTest::newRow("breaks at blanks")
            << QStringLiteral("Aushub für Fundamente und Gräben")
            << QStringLiteral("Aushub für Fundamente")
            << QStringList{QStringLiteral("Aushub für Fundamente"), QStringLiteral("und Gräben")};
        // The fitting string is "Aushub" plus two blanks, too narrow for three blanks and "für".
        // The line breaks there, and neither line keeps the blanks.
        QTest::newRow("blanks at the break are dropped")
            << QStringLiteral("Aushub   für") << QStringLiteral("Aushub  ")
            << QStringList{QStringLiteral("Aushub"), QStringLiteral("für")};
        // \r\n and \n both end a line, so the result has three lines even though the box could
        // hold "Zeile eins, Zeile zwei" on one line.
        QTest::newRow("line breaks are kept")
            << QStringLiteral("Zeile eins\r\nZeile zwei\nZeile drei")
            << QStringLiteral("Zeile eins, Zeile zwei")
            << QStringList{QStringLiteral("Zeile eins"), QStringLiteral("Zeile zwei"),
                           QStringLiteral("Zeile drei")};
        // Two line breaks in a row give an empty string between "a" and "b".
        QTest::newRow("empty line kept")
            << QStringLiteral("a\n\nb") << QStringLiteral("a")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // The box holds "Summe 12,50" and the no-break space but not the "€". The break falls at
        // the ordinary blank, so "12,50", the no-break space and "€" move to the next line
        // together.
        QTest::newRow("no break at a no-break space")
            << QStringLiteral("Summe 12,50") + kNbsp + QStringLiteral("€")
            << QStringLiteral("Summe 12,50") + kNbsp
            << QStringList{QStringLiteral("Summe"), QStringLiteral("12,50") + kNbsp + QStringLiteral("€")};
        // A no-break space at the end of the text is kept, unlike the ordinary blanks dropped at a
        // break.
        QTest::newRow("trailing no-break space stays")
            << QStringLiteral("12,50") + kNbsp << QStringLiteral("12,50") + kNbsp
            << QStringList{QStringLiteral("12,50") + kNbsp};
        // Empty text gives no lines at all, not one empty line.
        QTest::newRow("empty text") << QString() << QStringLiteral("x") << QStringList();
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitting);
        QFETCH(QStringList, lines);
        PdfDocument pdf;
        pdf.setTextSize(8);
        // The box is the fitting text's width plus 0.05 mm, so floating-point error cannot push
        // the fitting text itself onto a second line.
        QCOMPARE(pdf.wrapText(text, pdf.textWidth(fitting) + 0.05), lines);
    }

    void longWordBreaksBetweenLetters()
    {
        PdfDocument pdf;
        pdf.setTextSize(10);
        const QString word = QStringLiteral("Baustelleneinrichtungsgemeinkosten");
        // At 10 pt the box fits only "Baustellen", the first 10 of the 34 letters, so the word
        // must be split between letters over at least four lines.
        const double width = pdf.textWidth(QStringLiteral("Baustellen")) + 0.05;
        const QStringList lines = pdf.wrapText(QStringLiteral("Ab ") + word, width);
        QVERIFY2(lines.size() >= 4, qPrintable(lines.join(QLatin1Char('|'))));
        // "Ab" stands alone because the long word does not fit after it. The remaining lines,
        // joined with no separator, must give the word back, so no letter is lost or added, and no
        // line may exceed the width.
        QCOMPARE(lines.first(), QStringLiteral("Ab"));
        QCOMPARE(lines.mid(1).join(QString()), word);
        for (const QString& line : lines)
            QVERIFY(pdf.textWidth(line) <= width);
        // Even a box narrower than one letter shows every letter, one per line.
        QCOMPARE(pdf.wrapText(QStringLiteral("Wäß"), 0.1),
                 (QStringList{QStringLiteral("W"), QStringLiteral("ä"), QStringLiteral("ß")}));
    }

    void twoPagesReadByPoppler()
    {
        if (!haveTool(QStringLiteral("pdfinfo")) || !haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdfinfo/pdftotext (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("3_Neubau_Lv.pdf"));

        PdfDocument pdf;
        QVERIFY(pdf.setPageSize(QStringLiteral("A4")));
        pdf.setTextSize(16);
        pdf.drawText(20, 20, QStringLiteral("Leistungsverzeichnis Müller"));
        pdf.setTextSize(10);
        pdf.setLineColor(0, 0, 0);
        pdf.setLineWidth(0.2);
        pdf.setFillColor(216 / 255.0, 233 / 255.0, 216 / 255.0);
        // The filled and outlined box uses the same rectangle as the text box drawn next, so the
        // text lies on the fill colour inside a 0.2 mm outline.
        pdf.drawBox(20, 40, 40, 30, PdfDocument::Box::FilledOutlined);
        // Narrow enough that the text needs three lines or more.
        pdf.drawTextBox(20, 40, 40, 30,
                        QStringLiteral("Größere Flächen säubern, Überstände abschleifen: "
                                       "je m² 12,50") + kNbsp + QStringLiteral("€"));
        pdf.newPage();
        pdf.setTextAlign(PdfDocument::Align::Right);
        pdf.drawTextBox(10, 10, 190, 10, QStringLiteral("Übertrag 1.234,56") + kNbsp
                                             + QStringLiteral("€") + kNbsp);
        QCOMPARE(pdf.pageCount(), 2);
        pdf.saveToFile(path);
        QVERIFY(QFile::exists(path));

        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        // A4 is 210 x 297 mm, or 595.3 x 841.9 pt, which pdfinfo prints as "595 x 842 pts".
        QCOMPARE(pdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY2(pdfInfoValue(info, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts")),
                 qPrintable(info));

        const QString page1 = pageText(path, 1);
        QVERIFY2(page1.contains(QStringLiteral("Leistungsverzeichnis Müller")), qPrintable(page1));
        // The text box is wrapped: its words come out on several lines, in order.
        QStringList boxLines;
        // -layout output keeps horizontal spacing. simplified() collapses it, so each non-empty
        // line other than the heading is one line of the wrapped box.
        for (const QString& line : page1.split(QLatin1Char('\n'))) {
            const QString t = line.simplified();
            if (!t.isEmpty() && !t.startsWith(QStringLiteral("Leistungsverzeichnis")))
                boxLines << t;
        }
        QVERIFY2(boxLines.size() >= 3, qPrintable(page1));
        QCOMPARE(boxLines.join(QLatin1Char(' ')),
                 QStringLiteral("Größere Flächen säubern, Überstände abschleifen: je m² 12,50 €"));
        // Every line of the box is one of the lines wrapText() predicts.
        const QStringList predicted =
            pdf.wrapText(QStringLiteral("Größere Flächen säubern, Überstände abschleifen: je m² 12,50")
                             + kNbsp + QStringLiteral("€"),
                         40);
        QCOMPARE(boxLines.size(), predicted.size());
        for (int i = 0; i < predicted.size(); ++i)
            QCOMPARE(boxLines.at(i), QString(predicted.at(i)).replace(kNbsp, QLatin1Char(' ')));

        const QString page2 = pageText(path, 2);
        // The right-aligned total shows on page 2, and the page 1 heading does not appear there.
        QVERIFY2(page2.contains(QStringLiteral("Übertrag 1.234,56 €")), qPrintable(page2));
        QVERIFY(!page2.contains(QStringLiteral("Leistungsverzeichnis")));
    }

    void pagesKeepTheirSizes()
    {
        if (!haveTool(QStringLiteral("pdfinfo")))
            QSKIP("pdfinfo (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("sizes.pdf"));
        PdfDocument pdf;
        QVERIFY(pdf.setPageSize(QStringLiteral("A5")));
        pdf.drawText(10, 10, QStringLiteral("eins"));
        pdf.newPage(); // A5 again
        pdf.drawText(10, 10, QStringLiteral("zwei"));
        // The third page is created at A5 and then switched to Letter, so setPageSize changes the
        // current page. Pages 1 and 2 stay 148 x 210 mm, which is 420 x 595 pt; page 3 becomes
        // 215.9 x 279.4 mm, which is 612 x 792 pt.
        pdf.newPage();
        QVERIFY(pdf.setPageSize(QStringLiteral("Letter")));
        pdf.saveToFile(path);
        // With -f and -l, pdfinfo prints one "Page    N size" line per page, which is why the keys
        // below include its padding blanks.
        const QString info = runTool(QStringLiteral("pdfinfo"),
                                     {QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("3"), path});
        QCOMPARE(pdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("3"));
        QVERIFY2(pdfInfoValue(info, QStringLiteral("Page    1 size")).startsWith(QStringLiteral("420 x 595 pts")),
                 qPrintable(info));
        QVERIFY2(pdfInfoValue(info, QStringLiteral("Page    2 size")).startsWith(QStringLiteral("420 x 595 pts")),
                 qPrintable(info));
        QVERIFY2(pdfInfoValue(info, QStringLiteral("Page    3 size")).startsWith(QStringLiteral("612 x 792 pts")),
                 qPrintable(info));
    }

    // The known pitfall: a painter scaled to millimetres makes fonts about 13 % too large.
    void twelvePointTextIsTwelvePoints()
    {
        if (!haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdftotext (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("size.pdf"));
        PdfDocument pdf;
        pdf.setTextSize(12);
        pdf.drawText(20, 30, QStringLiteral("HHHHHHHHHH"));
        pdf.saveToFile(path);

        const Word w = findWord(pageWords(path), QStringLiteral("HHHHHHHHHH"));
        QVERIFY2(!w.text.isEmpty(), "word not found");
        // Arial and Liberation Sans: "H" is 1479/2048 em wide, so ten of them at 12 pt:
        const double expectedWidth = 10 * 1479.0 / 2048.0 * 12;
        // 10 × 1479/2048 × 12 is about 86.7 pt, and the 2 % tolerance is about 1.7 pt.
        QVERIFY2(qAbs(w.box.width() - expectedWidth) < expectedWidth * 0.02,
                 qPrintable(QStringLiteral("width %1 pt, expected %2 pt").arg(w.box.width()).arg(expectedWidth)));
        // pdftotext's word height is the font's ascent plus descent (1854 + 434 of 2048 em for
        // Liberation Sans), about 13.4 pt; about 15 pt when the pitfall strikes.
        const double expectedHeight = (1854.0 + 434.0) / 2048.0 * 12;
        // The 10 % tolerance is about 1.3 pt, smaller than the gap of about 1.6 pt between the
        // correct 13.4 pt and the pitfall's 15 pt.
        QVERIFY2(qAbs(w.box.height() - expectedHeight) < expectedHeight * 0.1,
                 qPrintable(QStringLiteral("height %1 pt, expected %2 pt").arg(w.box.height()).arg(expectedHeight)));
        // The text starts at x = 20 mm, its baseline at y = 30 mm from the top.
        QVERIFY2(qAbs(w.box.left() - 20 * kPtPerMm) < 0.5, qPrintable(QString::number(w.box.left())));
        // 30 mm is about 85.0 pt. The box must straddle the baseline and end at most 4 pt below
        // it, which leaves room for the descent of about 2.5 pt (434/2048 × 12).
        QVERIFY(w.box.top() < 30 * kPtPerMm);
        QVERIFY(w.box.bottom() > 30 * kPtPerMm);
        QVERIFY(w.box.bottom() < 30 * kPtPerMm + 4);
    }

    void textBoxAlignment_data()
    {
        QTest::addColumn<PdfDocument::Align>("align");
        QTest::newRow("left") << PdfDocument::Align::Left;
        QTest::newRow("center") << PdfDocument::Align::Center;
        QTest::newRow("right") << PdfDocument::Align::Right;
    }
    void textBoxAlignment()
    {
        QFETCH(PdfDocument::Align, align);
        if (!haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdftotext (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("align.pdf"));
        PdfDocument pdf;
        pdf.setTextSize(8);
        pdf.setTextAlign(align);
        // As the grid export draws a cell: the text followed by one no-break space.
        const QString text = QStringLiteral("1.234,50") + kNbsp;
        pdf.drawTextBox(50, 100, 40, 8, text);
        pdf.saveToFile(path);

        const Word w = findWord(pageWords(path), QStringLiteral("1.234,50"));
        QVERIFY2(!w.text.isEmpty(), "word not found");
        // The box runs from 50 to 90 mm, or 141.7 to 255.1 pt. textWidth returns millimetres, so
        // the widths are converted to points here.
        const double left = 50 * kPtPerMm, right = 90 * kPtPerMm;
        const double nbsp = pdf.textWidth(QString(kNbsp)) * kPtPerMm;
        const double textWidth = pdf.textWidth(QStringLiteral("1.234,50")) * kPtPerMm;
        // When right aligned, the word ends one no-break space before the right edge. When
        // centred, the word and its trailing space are centred together, so the word sits half a
        // space left of centre.
        double expectedLeft = left;
        if (align == PdfDocument::Align::Right)
            expectedLeft = right - nbsp - textWidth;
        else if (align == PdfDocument::Align::Center)
            expectedLeft = left + (right - left - textWidth - nbsp) / 2;
        QVERIFY2(qAbs(w.box.left() - expectedLeft) < 0.5,
                 qPrintable(QStringLiteral("left %1 pt, expected %2 pt").arg(w.box.left()).arg(expectedLeft)));
        QVERIFY(w.box.right() < right - nbsp / 2); // the no-break space keeps it off the edge
        // Option 0: the first line sits at the top of the box.
        const double top = 100 * kPtPerMm;
        // The word's top may be at most half a point above the box top and less than 2 pt below
        // it.
        QVERIFY2(w.box.top() >= top - 0.5 && w.box.top() < top + 2,
                 qPrintable(QString::number(w.box.top())));
    }

    void boxesAtMillimetresFromTheTopLeft()
    {
        if (!haveTool(QStringLiteral("pdftoppm")))
            QSKIP("pdftoppm (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("boxes.pdf"));
        PdfDocument pdf;
        pdf.setFillColor(1, 0, 0);
        // The red box spans 50 to 90 mm across and 60 to 80 mm down; the blue outline, 2 mm wide,
        // surrounds 120 to 170 mm by 200 to 230 mm.
        pdf.drawBox(50, 60, 40, 20, PdfDocument::Box::Filled);
        pdf.setLineColor(0, 0, 1);
        pdf.setLineWidth(2);
        pdf.drawBox(120, 200, 50, 30, PdfDocument::Box::Outlined);
        pdf.newPage();
        pdf.setFillColor(0, 0.5, 0);
        pdf.setLineColor(0, 0, 0);
        pdf.drawBox(10, 10, 20, 20, PdfDocument::Box::FilledOutlined);
        pdf.saveToFile(path);

        // 50.8 dots per inch: 2 pixels per millimetre.
        const QString prefix = folder.file(QStringLiteral("page"));
        // pdftoppm writes one PNG per page, named from the prefix, so sorting the names puts page
        // 1 first.
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50.8"),
                                             QStringLiteral("-png"), path, prefix});
        QDir dir(folder.path());
        QStringList pngs = dir.entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(pngs.size(), 2);
        const QImage one(dir.filePath(pngs.at(0)));
        const QImage two(dir.filePath(pngs.at(1)));
        // 210 mm × 2 gives 420 px.
        QCOMPARE(one.width(), 420);
        QVERIFY(one.height() == 594 || one.height() == 595); // 842 pt, rounded up
        // Samples the pixel at a millimetre position at 2 px per mm, so 51 mm becomes pixel 102.
        auto at = [](const QImage& img, double xMm, double yMm) {
            return QColor(img.pixel(int(xMm * 2), int(yMm * 2)));
        };
        // A tolerance of 40 per channel absorbs anti-aliasing and lets the 0.5 green fill, which
        // renders near 128, match QColor(0, 128, 0).
        auto near = [](const QColor& c, const QColor& want) {
            return qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40
                && qAbs(c.blue() - want.blue()) < 40;
        };
        // Filled box: inside red, just outside white.
        QVERIFY(near(at(one, 51, 61), Qt::red));
        // Each sample sits 1 mm inside or outside an edge of the 50..90 × 60..80 mm box.
        QVERIFY(near(at(one, 89, 79), Qt::red));
        QVERIFY(near(at(one, 49, 70), Qt::white));
        QVERIFY(near(at(one, 91, 70), Qt::white));
        QVERIFY(near(at(one, 70, 59), Qt::white));
        QVERIFY(near(at(one, 70, 81), Qt::white));
        // Outlined box: a 2 mm blue line centred on the edges, nothing inside.
        QVERIFY(near(at(one, 120, 215), Qt::blue));
        // Each sample lies on an edge line; for example x = 120 mm falls within the line from 119
        // to 121 mm. The centre, at 145 and 215 mm, must stay white because Outlined does not
        // fill.
        QVERIFY(near(at(one, 145, 200), Qt::blue));
        QVERIFY(near(at(one, 170, 215), Qt::blue));
        QVERIFY(near(at(one, 145, 230), Qt::blue));
        QVERIFY(near(at(one, 145, 215), Qt::white));
        // Second page.
        QVERIFY(near(at(two, 20, 20), QColor(0, 128, 0)));
        // The point 5, 5 mm lies outside the page 2 box, which spans 10 to 30 mm.
        QVERIFY(near(at(two, 5, 5), Qt::white));
    }

    void savingTwiceWritesTheWholeDocumentAgain()
    {
        if (!haveTool(QStringLiteral("pdfinfo")))
            QSKIP("pdfinfo (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("x.pdf"));
        PdfDocument pdf;
        // The first save writes one page. After newPage(), the second save to the same path must
        // give 2 pages, so that file holds every page, not only the one added since.
        pdf.saveToFile(path);
        pdf.newPage();
        pdf.saveToFile(path);
        QCOMPARE(pdfInfoValue(runTool(QStringLiteral("pdfinfo"), {path}), QStringLiteral("Pages")),
                 QStringLiteral("2"));
    }

    // Written while drawn, a document holds only the page being drawn and gives the same file as
    // one saved whole; left unfinished, it leaves nothing and an older file stays.
    void writtenWhileDrawn()
    {
        if (!haveTool(QStringLiteral("pdfinfo")) || !haveTool(QStringLiteral("pdftoppm")))
            QSKIP("pdfinfo/pdftoppm (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        // Draws the same three pages into either document. With writing set, each page must start
        // with exactly one page held and no shapes, so earlier pages no longer sit in pages().
        const auto draw = [](PdfDocument& pdf, bool writing) {
            pdf.setTextSize(10);
            for (int page = 0; page < 3; ++page) {
                if (page > 0)
                    pdf.newPage();
                if (page == 2)
                    QVERIFY(pdf.setPageSize(QStringLiteral("Ledger")));
                if (writing) {
                    QCOMPARE(pdf.pages().pageCount(), 1);
                    QCOMPARE(pdf.pages().page(0)->shapeCount(), 0);
                }
                pdf.setFillColor(0.2 * page, 0.5, 0.8);
                pdf.drawBox(20, 30, 60, 25, PdfDocument::Box::FilledOutlined);
                pdf.drawTextBox(20, 30, 60, 25, QStringLiteral("Seite %1: Größere Flächen säubern").arg(page + 1));
                pdf.drawText(20, 80, QStringLiteral("Übertrag"));
            }
        };
        const QString whole = folder.file(QStringLiteral("ganz.pdf"));
        const QString streamed = folder.file(QStringLiteral("laufend.pdf"));
        {
            PdfDocument pdf;
            draw(pdf, false);
            pdf.saveToFile(whole);
        }
        {
            PdfDocument pdf;
            pdf.beginFile(streamed);
            draw(pdf, true);
            QVERIFY(!QFile::exists(streamed)); // in place only when finished
            pdf.finishFile();
        }
        const QStringList range = {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3")};
        // Blanks every line that does not start with "Page", leaving only the page count and the
        // page sizes, so lines that can differ between two files, such as the file size, do not
        // affect the comparison.
        const auto sizes = [&](const QString& path) {
            QString info = runTool(QStringLiteral("pdfinfo"), range + QStringList{path});
            return info.remove(QRegularExpression(QStringLiteral("(?m)^(?!Page).*$")));
        };
        QCOMPARE(sizes(streamed), sizes(whole));
        QVERIFY(sizes(whole).contains(QStringLiteral("1224 x 792")));
        // -r 72 gives one pixel per point. The output prefix is the PDF's own path, so the images
        // are named "<path>-1.png" and so on, as the loop below expects.
        for (const QString& path : {whole, streamed})
            runTool(QStringLiteral("pdftoppm"), range + QStringList{QStringLiteral("-r"), QStringLiteral("72"),
                                                                     QStringLiteral("-png"), path, path});
        for (int page = 1; page <= 3; ++page) {
            const QImage a(QStringLiteral("%1-%2.png").arg(whole).arg(page));
            const QImage b(QStringLiteral("%1-%2.png").arg(streamed).arg(page));
            QVERIFY(!a.isNull());
            // Pixel-equal images show that the streamed file draws the same content as the one
            // saved whole.
            QCOMPARE(b, a);
        }

        // The file holds just "alt", and a document is begun over it next.
        QFile old(folder.file(QStringLiteral("alt.pdf")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        {
            PdfDocument pdf;
            pdf.beginFile(old.fileName());
            // The document is destroyed after beginFile without finishFile. The old contents must
            // survive, and no hidden file whose name starts with a dot and contains "alt" may be
            // left behind.
            draw(pdf, true);
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral(".*alt*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A text box shows nothing of its text outside the box, whichever side the text reaches out,
    // and text that fits is shown whole.
    void textBoxCutsAtItsEdges_data()
    {
        // The box is 12 mm high and the text is 24 pt, about 8.5 mm per line, so four lines
        // overflow below it and a single W overflows the 2 mm width.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<PdfDocument::Align>("align");
        QTest::newRow("fits") << QStringLiteral("Wand") << 40.0 << PdfDocument::Align::Left;
        QTest::newRow("fits, right") << QStringLiteral("Wand") << 40.0 << PdfDocument::Align::Right;
        QTest::newRow("lines below") << QStringLiteral("Wand\nWand\nWand\nWand") << 40.0 << PdfDocument::Align::Left;
        QTest::newRow("letter too wide") << QStringLiteral("W") << 2.0 << PdfDocument::Align::Left;
        QTest::newRow("letter too wide, right") << QStringLiteral("W") << 2.0 << PdfDocument::Align::Right;
    }
    void textBoxCutsAtItsEdges()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(PdfDocument::Align, align);
        if (!haveTool(QStringLiteral("pdftoppm")))
            QSKIP("pdftoppm (poppler-utils) not installed");
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("box.pdf"));
        // The box is placed at 50 mm, 50 mm on an A4 page.
        const QRectF box(50, 50, width, 12);
        {
            PdfDocument pdf;
            pdf.setTextSize(24);
            pdf.setTextAlign(align);
            pdf.beginFile(path);
            pdf.drawTextBox(box.x(), box.y(), box.width(), box.height(), text);
            pdf.finishFile();
        }
        // 10 pixels per millimetre.
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), path, path});
        // With -singlefile, pdftoppm names the image "<path>.png" with no page suffix.
        const QImage page(path + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // The rasterizer may darken the pixel beside a cut edge.
        const QRectF edge = box.adjusted(-0.15, -0.15, 0.15, 0.15);
        // Counts dark pixels (grey below 128) by whether the pixel's centre, (x+0.5)/10 mm, lies
        // in that box; for example pixel 500 has its centre at 50.05 mm.
        int inside = 0, outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ++(edge.contains(QPointF((x + 0.5) / 10, (y + 0.5) / 10)) ? inside : outside);
        // More than 100 dark pixels inside shows the text was drawn; none outside shows it was
        // clipped on every side.
        QVERIFY(inside > 100);
        QCOMPARE(outside, 0);
    }

    void unwritablePathRaisesFileOpenError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("fehlt/x.pdf");
        QTest::newRow("a folder") << QStringLiteral("ordner");
    }
    void unwritablePathRaisesFileOpenError()
    {
        QFETCH(QString, name);
        testsupport::ProgramFolder folder;
        // "ordner" becomes a folder, so the "a folder" row saves onto a directory. The "missing
        // folder" row names a file under "fehlt", which does not exist.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ordner")));
        const QString path = folder.file(name);
        PdfDocument pdf;
        pdf.drawText(10, 10, QStringLiteral("x"));
        // saveToFile must throw platform::FileOpenError, whose message quotes the full path;
        // returning normally reaches QFAIL.
        try {
            pdf.saveToFile(path);
            QFAIL("no error raised");
        } catch (const platform::FileOpenError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(path));
        }
        // A failed save must not create the missing folder.
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("fehlt"))));
    }
};

// QTEST_MAIN supplies main() to run TestPdfDocument. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
