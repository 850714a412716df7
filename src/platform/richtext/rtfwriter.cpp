/*
 * Turns a RichTextDocument into RTF bytes. RtfWriter renders the header, footer, body and the
 * texts fixed on page 1 first. Rendering fills the font list, the colour list and the list flag,
 * and the tables are then written from them before the rendered text. This order is required
 * because font and colour numbers are handed out the first time a format uses them, so the tables
 * are only complete after every part has been rendered. Tables, nested frames, bullet lists,
 * pictures and merge fields are all reached by walking each QTextDocument's frames.
 */
#include "platform/richtext/rtfwriter.h"

#include "platform/cp1252.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/units.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounds the converted length to the nearest whole twip, so a value that converts to 566.6 becomes
// 567.
int twips(qreal formatLength) { return int(std::lround(formatToTwips(formatLength))); }

// Meant for a single write(): fonts, colours and m_usesList pile up across calls and are never
// reset.
class RtfWriter {
public:
    explicit RtfWriter(const RichTextDocument& document) : m_document(document) {}

    QByteArray write()
    {
        // Registering the default family first gives it font number 0, which is what \deff0 in the
        // header names.
        fontIndex(RichTextDocument::defaultFont().family());
        // All four parts are rendered before any table is written, because rendering is what fills
        // m_fonts, m_colors and m_usesList.
        const QByteArray header = flow(m_document.header());
        const QByteArray footer = flow(m_document.footer());
        const QByteArray body = flow(m_document.body());
        const QByteArray pageOne = pageOneFrames();

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            const QString& family = m_fonts[i];
            const QString lower = family.toLower();
            // The font kind comes from a substring match, checked in this order: "Times New Roman"
            // gives \froman, "DejaVu Sans Mono" gives \fmodern, and "Arial" gives \fswiss.
            const char* kind = lower.contains(QLatin1String("times")) || lower.contains(QLatin1String("serif"))
                ? "\\froman"
                : lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")) ? "\\fmodern"
                                                                                                     : "\\fswiss";
            out += "{\\f" + QByteArray::number(i) + kind + "\\fcharset0 " + text(family) + ";}";
        }
        // The lone ";" is colour entry 0, the automatic colour, which is why colorIndex counts
        // from 1.
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ";";
        out += "}\n";
        // A single bullet list (\listid1, override \ls1) is declared only if some paragraph used a
        // list; paragraphProps refers to it as \ls1.
        if (m_usesList)
            out += "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0"
                   "\\levelfollow0\\levelstartat1{\\leveltext\\'01\\u8226\\'3f;}{\\levelnumbers;}\\fi-360\\li720}"
                   "\\listid1}}\n{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
        out += "{\\*\\generator Kontavo;}\n";
        const PageSetup s = m_document.pageSetup();
        // PageSetup values go out unchanged, and RTF reads \paperw, \margl and the rest as twips.
        out += "\\paperw" + QByteArray::number(s.pageWidth) + "\\paperh" + QByteArray::number(s.pageHeight)
            + "\\margl" + QByteArray::number(s.marginLeft) + "\\margr" + QByteArray::number(s.marginRight) + "\\margt"
            + QByteArray::number(s.marginTop) + "\\margb" + QByteArray::number(s.marginBottom) + "\n";
        out += "\\sectd\\headery" + QByteArray::number(s.headerY) + "\\footery" + QByteArray::number(s.footerY) + "\n";
        // The header and footer are always rendered, so their fonts and colours are registered,
        // but they are only written when they are not empty.
        if (!m_document.header()->isEmpty())
            out += "{\\header " + header + "}\n";
        if (!m_document.footer()->isEmpty())
            out += "{\\footer " + footer + "}\n";
        out += pageOne;
        out += body;
        out += "}\n";
        return out;
    }

private:
    // The texts fixed on page 1 as frames placed on the page, each its own paragraph outside the
    // flow of the body, marked with its key so that the reader takes it out of the body again.
    QByteArray pageOneFrames()
    {
        QByteArray out;
        for (const PageOneText& t : m_document.pageOneTexts()) {
            const QRect box = t.boxTwips;
            // The character height becomes the font size in half points.
            const int halfPoints = std::max(2, int(std::lround(box.height() / 10.0)));
            // \pvpg\phpg place the frame relative to the page, and \absw is at least 1. Each frame
            // is set in Arial. The key sits in a \* destination, so a reader that does not know it
            // skips it.
            out += "{\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(box.left()) + "\\posy"
                + QByteArray::number(box.top()) + "\\absw" + QByteArray::number(std::max(box.width(), 1))
                + "\\f" + QByteArray::number(fontIndex(QStringLiteral("Arial"))) + "\\fs" + QByteArray::number(halfPoints)
                + (t.bold ? "\\b" : "") + (t.italic ? "\\i" : "") + "{\\*\\kontavofeld " + text(t.key) + "}"
                + text(t.text) + "\\par}\n";
        }
        return out;
    }

    // The lookup ignores case, so "arial" reuses the number given to "Arial", and the first
    // spelling seen is the one written to the table.
    int fontIndex(const QString& family)
    {
        for (int i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i].compare(family, Qt::CaseInsensitive) == 0)
                return i;
        m_fonts.append(family);
        return m_fonts.size() - 1;
    }

    // Two colours match when rgb() is equal. The returned number is 1-based, so the first new
    // colour is \cf1.
    int colorIndex(const QColor& color)
    {
        const QColor rgb = color.toRgb();
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == rgb.rgb())
                return i + 1;
        m_colors.append(rgb);
        return m_colors.size();
    }

    // Escapes text for RTF. Control words end with a space so that the text that follows is not
    // read as part of the word.
    static QByteArray text(const QString& s)
    {
        QByteArray out;
        out.reserve(s.size() + 8);
        for (QChar ch : s) {
            const ushort u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == 0x2028 || u == '\n') {
                out += "\\line ";
            } else if (u == 0xA0) {
                out += "\\~";
            } else if (u == 0xAD) {
                out += "\\-";
            } else if (u == 0x2011) {
                out += "\\_";
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == QChar::ParagraphSeparator) {
                continue;
            } else if (u < 0x80) {
                out += char(u);
            } else if (isCp1252Encodable(ch) && u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 && u != 0x9D) {
                const unsigned char byte = uchar(toCp1252(QString(ch)).at(0));
                out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + "\\'3f";
            }
        }
        return out;
    }

    QByteArray charProps(const QTextCharFormat& f)
    {
        // An empty family or a size of zero or less falls back to the default font. Sizes are
        // written in half points, so 10.5 pt becomes \fs21.
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() || families.first().isEmpty()
            ? RichTextDocument::defaultFont().family()
            : families.first();
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : RichTextDocument::defaultFont().pointSizeF();
        QByteArray out = "\\f" + QByteArray::number(fontIndex(family)) + "\\fs"
            + QByteArray::number(int(std::lround(points * 2)));
        // Any weight from DemiBold (600) up is written as plain bold.
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        // The background is written both as shading and as highlight, using the same colour
        // number.
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray n = QByteArray::number(colorIndex(f.background().color()));
            out += "\\chcbpat" + n + "\\highlight" + n;
        }
        return out;
    }

    // breakBefore: the paragraph begins a new page (also when its block does not say so: the first
    // paragraph of a table that begins one).
    QByteArray paragraphProps(const QTextBlock& block, bool inTable, bool breakBefore = false)
    {
        const QTextBlockFormat f = block.blockFormat();
        // \pard\plain resets paragraph and character properties, so nothing carries over from the
        // previous paragraph.
        QByteArray out = "\\pard\\plain";
        if (inTable)
            out += "\\intbl";
        // Centre is checked first, then right, then justify. Anything else, including no
        // alignment, is written as left.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        if (f.topMargin() > 0)
            out += "\\sb" + QByteArray::number(twips(f.topMargin()));
        if (f.bottomMargin() > 0)
            out += "\\sa" + QByteArray::number(twips(f.bottomMargin()));
        // A fixed height is written as a negative \sl, meaning exactly that height, and a minimum
        // height as a positive \sl. A proportional height is converted from percent to 240ths of a
        // line: 150 becomes \sl360\slmult1, and 100 (single spacing) writes nothing.
        switch (f.lineHeightType()) {
        case QTextBlockFormat::FixedHeight:
            out += "\\sl-" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            out += "\\sl" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::ProportionalHeight:
            if (f.lineHeight() != 100)
                out += "\\sl" + QByteArray::number(int(std::lround(f.lineHeight() * 2.4))) + "\\slmult1";
            break;
        default:
            break;
        }
        if (breakBefore || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            out += "\\pagebb";
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += "\\cbpat" + QByteArray::number(colorIndex(f.background().color()));
        // Every list paragraph, whatever its list style, is written as the one bullet list at
        // level 0 with a 720 twip indent and a 360 twip hanging indent. The block's own left
        // margin and first-line indent are ignored. \listtext gives the bullet and tab as literal
        // text for readers without list support.
        if (block.textList()) {
            m_usesList = true;
            out += "\\ls1\\ilvl0\\li720\\fi-360";
            out += "{\\listtext\\f" + QByteArray::number(fontIndex(RichTextDocument::defaultFont().family()))
                + "\\'95\\tab}";
        } else {
            if (f.leftMargin() > 0)
                out += "\\li" + QByteArray::number(twips(f.leftMargin()));
            if (f.textIndent() != 0)
                out += "\\fi" + QByteArray::number(twips(f.textIndent()));
        }
        if (f.rightMargin() > 0)
            out += "\\ri" + QByteArray::number(twips(f.rightMargin()));
        return out;
    }

    QByteArray picture(const QTextDocument* document, const QTextImageFormat& format)
    {
        // A picture that cannot be obtained writes nothing, so its place in the text is dropped.
        const QImage image = pictureOf(document, format);
        if (image.isNull())
            return QByteArray();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // With no explicit size, the displayed size is taken from the image itself.
        QSize goal = pictureSize(format);
        if (goal.isEmpty())
            goal = naturalPictureSize(image);
        QByteArray out = "{\\*\\shppict{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(goal.width()) + "\\pichgoal"
            + QByteArray::number(goal.height()) + "\n";
        // The PNG bytes are written as hex, 128 characters to a line.
        const QByteArray hex = png.toHex();
        for (int i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\n";
        out += "}}";
        return out;
    }

    QByteArray runs(const QTextBlock& block)
    {
        QByteArray out;
        // Each fragment gets its own group, so its character properties end with it.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            if (isMergeField(f)) {
                const QString name = f.stringProperty(kMergeFieldName);
                // A field name containing a space is quoted in the instruction.
                const QByteArray quoted = name.contains(QLatin1Char(' ')) ? "\"" + text(name) + "\"" : text(name);
                // A fragment covers several characters when neighbouring ones share a format, so
                // one field is written for each character. Pictures below are handled the same
                // way.
                for (int i = 0; i < fragment.length(); ++i)
                    out += "{\\field" + charProps(f) + "{\\*\\fldinst{ MERGEFIELD " + quoted + " }}{\\fldrslt{" + charProps(f) + " "
                        + text(mergeFieldText(block.document(), f)) + "}}}";
            } else if (f.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    out += picture(block.document(), f.toImageFormat());
            } else {
                out += "{" + charProps(f) + " " + text(fragment.text()) + "}";
            }
        }
        return out;
    }

    // One paragraph; end is "\\par", "\\cell" or empty (the last paragraph of a text).
    QByteArray paragraph(const QTextBlock& block, bool inTable, const QByteArray& end, bool breakBefore = false)
    {
        QByteArray out = paragraphProps(block, inTable, breakBefore) + runs(block);
        // The block's own character format goes just before the end mark, so the paragraph mark
        // itself carries it.
        out += charProps(block.charFormat()) + end + "\n";
        return out;
    }

    QByteArray table(QTextTable* t)
    {
        QByteArray out;
        const QTextTableFormat tf = t->format();
        // A table that begins a new page: its first paragraph says so.
        bool breakBefore = tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        const QVector<QTextLength> widths = tf.columnWidthConstraints();
        const int textWidth = m_document.pageSetup().textWidth();
        QVector<int> columnTwips;
        // Fixed widths are converted to twips, percentages are taken of the text width, and
        // everything else gets an equal share. For example, with a text width of 9000 and three
        // columns, an unconstrained column is 3000 and a 50% column is 4500. Every width is at
        // least 1.
        for (int c = 0; c < t->columns(); ++c) {
            int w = textWidth / std::max(1, t->columns());
            if (c < widths.size()) {
                if (widths[c].type() == QTextLength::FixedLength)
                    w = twips(widths[c].rawValue());
                else if (widths[c].type() == QTextLength::PercentageLength)
                    w = int(textWidth * widths[c].rawValue() / 100);
            }
            columnTwips.append(std::max(w, 1));
        }
        for (int r = 0; r < t->rows(); ++r) {
            out += "\\trowd\\trgaph0\\trleft0";
            int right = 0;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                // cellAt returns the spanning cell for covered positions. A column other than c
                // marks the position as merged into the cell to its left, and the first cell of a
                // span opens the merge. Row spans get no vertical merge marks.
                if (cell.column() != c)
                    out += "\\clmrg";
                else if (cell.columnSpan() > 1)
                    out += "\\clmgf";
                auto border = [&out](const char* side, qreal width, QTextFrameFormat::BorderStyle style) {
                    if (width > 0 && style != QTextFrameFormat::BorderStyle_None)
                        out += QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(std::max(1, twips(width)));
                };
                border("t", cf.topBorder(), cf.topBorderStyle());
                border("l", cf.leftBorder(), cf.leftBorderStyle());
                border("b", cf.bottomBorder(), cf.bottomBorderStyle());
                border("r", cf.rightBorder(), cf.rightBorderStyle());
                if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                    out += "\\clcbpat" + QByteArray::number(colorIndex(cf.background().color()));
                right += columnTwips[c];
                // \cellx holds the running right edge, so three 3000-twip columns give 3000, 6000
                // and 9000.
                out += "\\cellx" + QByteArray::number(right);
            }
            out += "\n";
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // Covered positions, and cells without blocks, still get an empty \cell, so the
                // number of cells matches the \cellx count.
                if (cell.row() != r || cell.column() != c) {
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                QVector<QTextBlock> blocks;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        blocks.append(it.currentBlock());
                if (blocks.isEmpty()) {
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                for (int i = 0; i < blocks.size(); ++i) {
                    // Within a cell, paragraphs end with \par and the last one ends with \cell.
                    out += paragraph(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par", breakBefore);
                    breakBefore = false;
                }
            }
            out += "\\row\n";
        }
        return out;
    }

    QByteArray frameContent(QTextFrame* frame, const QTextBlock& last)
    {
        QByteArray out;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            // Tables go through table(), and other nested frames are walked recursively, sharing
            // the same last block.
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(child))
                    out += table(t);
                else
                    out += frameContent(child, last);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // Only the document's last block is written without an end mark.
            if (block.isValid())
                out += paragraph(block, false, block == last ? QByteArray() : QByteArray("\\par"));
        }
        return out;
    }

    // Every paragraph ends with \par but the last one of the text, which a reader always has.
    QByteArray flow(const QTextDocument* document)
    {
        return frameContent(document->rootFrame(), document->lastBlock());
    }

    // Only a reference is kept, so the document must outlive the writer.
    const RichTextDocument& m_document;
    // Position in this list is the RTF font number.
    QStringList m_fonts;
    // Entry i is written as colour number i + 1.
    QVector<QColor> m_colors;
    bool m_usesList = false;
};

} // namespace

// A fresh writer for each call, so font and colour numbers start over for every document.
QByteArray writeRtf(const RichTextDocument& document) { return RtfWriter(document).write(); }

} // namespace platform
