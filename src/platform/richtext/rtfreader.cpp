/*
 * Reads RTF bytes into a RichTextDocument in three stages. Parser::parse splits the bytes into
 * groups, control words, symbols and text and builds the flows of the model, checking the limits
 * of readlimits.h as they grow; readInto then estimates with rtfextent what the header, footer and
 * body would ask of the layout and refuses oversized documents; finally an Emitter writes the
 * flows into the document's header, footer and body. Parser keeps a group stack whose groups
 * inherit their parent's destination, flow and character state, and collects fields and pictures
 * in maps keyed by their group's number until that group closes. Every failure throws RtfError,
 * after which readRtf clears the partly filled document.
 */
#include "platform/richtext/rtfreader.h"

#include "platform/cp1252.h"
#include "platform/embeddedpicture.h"
#include "platform/readlimits.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/rtfemitter.h"
#include "platform/richtext/rtfextent.h"
#include "platform/richtext/rtfparser.h"

#include <QLocale>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace platform {

RtfError::RtfError(const QString& message) : KontavoError(message) {}

// Skips a leading three-byte marker and any spaces, tabs and line breaks, then needs the group
// opener followed by rtf, so a line break before {\rtf1 passes and a bare rtf1 does not.
bool looksLikeRtf(const QByteArray& bytes)
{
    int i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

namespace rtf {

namespace {
// Deepest group nesting; groupStart fails at it, which also bounds the group stack.
constexpr int kMaxDepth = 512;
}

// Always throws; the message names the file when there is one, with reason as the end of its
// sentence.
void Parser::fail(const QString& reason) const
{
    if (m_fileName.isEmpty())
        throw RtfError(QStringLiteral("Der RTF-Text kann nicht gelesen werden: %1.").arg(reason));
    throw RtfError(QStringLiteral("Die RTF-Datei \"%1\" kann nicht gelesen werden: %2.").arg(m_fileName, reason));
}

QString Parser::number(qint64 n) { return QLocale(QLocale::German).toString(n); }

// The maps are ordered by key, so the lowest key present is used: a plain header wins over left
// and first-page ones.
Flow* Parser::header() { return m_headers.empty() ? nullptr : &m_headers.begin()->second; }
Flow* Parser::footer() { return m_footers.empty() ? nullptr : &m_footers.begin()->second; }

FieldState* Parser::openField(int index)
{
    const auto it = m_fields.find(index);
    return it == m_fields.end() ? nullptr : &it->second;
}

PictureState* Parser::openPicture(int index)
{
    const auto it = m_pictures.find(index);
    return it == m_pictures.end() ? nullptr : &it->second;
}

// Past kMostTableEntries fonts a new number is dropped, though a known number may still be
// replaced; a repeated number takes the later name. The name buffer is emptied either way.
void Parser::addFont()
{
    if (m_tables.fonts.size() < qsizetype(kMostTableEntries) || m_tables.fonts.contains(m_fontNumber))
        m_tables.fonts.insert(m_fontNumber, m_fontName.trimmed());
    m_fontName.clear();
}

void Parser::countParagraph()
{
    if (++m_paragraphs > kMostParagraphs)
        fail(QStringLiteral("sie hat mehr als %1 Absätze").arg(number(kMostParagraphs)));
}

// A group copies its parent's state (destination, flow, character state, uc and field and picture
// numbers), so formatting and destinations nest; only the outermost group starts from defaults, on
// the body. starred and first describe the group's own opening and start over.
void Parser::groupStart()
{
    if (int(m_stack.size()) >= kMaxDepth)
        fail(QStringLiteral("die Gruppen sind zu tief verschachtelt"));
    Group next = m_stack.empty() ? Group() : g();
    if (m_stack.empty())
        next.flow = &m_body;
    next.starred = false;
    next.first = true;
    m_stack.push_back(next);
    // Characters still to be skipped do not carry across a group boundary.
    m_skipChars = 0;
}

void Parser::groupEnd()
{
    // A closing brace with nothing open is ignored.
    if (m_stack.empty())
        return;
    Group ending = m_stack.back();
    m_stack.pop_back();
    m_skipChars = 0;
    // The characters in effect where a text ends format its last paragraph mark.
    if (ending.dest == Dest::Text && ending.flow && (m_stack.empty() || m_stack.back().flow != ending.flow))
        ending.flow->current.mark = ending.chr;
    // A last font entry without its semicolon is still added.
    if (ending.dest == Dest::FontTable && !m_fontName.isEmpty()) {
        addFont();
    }
    // Nested groups inherit the picture and field numbers, so a picture or field ends only when
    // the outermost group carrying that number closes.
    if (ending.pictureIndex >= 0 && (m_stack.empty() || m_stack.back().pictureIndex != ending.pictureIndex))
        endPicture(ending);
    if (ending.fieldIndex >= 0 && (m_stack.empty() || m_stack.back().fieldIndex != ending.fieldIndex))
        endField(ending);
    // Closing the outermost group ends parsing; parse reads nothing after it.
    if (m_stack.empty())
        m_ended = true;
}

void Parser::addTextRun(const QString& chars, const CharState& chr)
{
    Run run;
    run.text = chars;
    run.chr = chr;
    addRun(std::move(run));
}

void Parser::addRun(Run run)
{
    addRunTo(paragraph(), std::move(run));
}

void Parser::addRunTo(Paragraph& p, Run run)
{
    p.touched = true;
    // Laying out a paragraph of millions of characters would stop the program for minutes.
    p.length += run.text.size();
    // Counted before merging, so merged text and field results count too.
    if (p.length > kMostParagraphCharacters)
        fail(QStringLiteral("ein Absatz hat mehr als %1 Zeichen").arg(number(kMostParagraphCharacters)));
    // A text run in the same format as the text run before it is appended to it and is not counted
    // as a new run against kMostTextRuns.
    if (run.kind == Run::Text && !p.runs.empty() && p.runs.back().kind == Run::Text && p.runs.back().chr == run.chr) {
        p.runs.back().text += run.text;
        return;
    }
    if (++m_runs > kMostTextRuns)
        fail(QStringLiteral("er wechselt mehr als %1-mal Schrift oder Format").arg(number(kMostTextRuns)));
    p.runs.push_back(std::move(run));
}

void Parser::text(const QString& chars)
{
    if (chars.isEmpty() || m_stack.empty())
        return;
    Group& group = g();
    switch (group.dest) {
    case Dest::Text:
        if (group.flow)
            addTextRun(chars, group.chr);
        break;
    case Dest::FontTable:
        // A semicolon ends an entry; every other character goes into the name.
        for (QChar c : chars) {
            if (c == QLatin1Char(';')) {
                addFont();
            } else {
                m_fontName += c;
            }
        }
        break;
    case Dest::ColorTable:
        // Each semicolon adds one entry: an invalid colour if no component was given since the
        // last one, as for the leading auto entry, else the collected red, green and blue. Past
        // kMostTableEntries nothing is added, but the components still reset.
        for (QChar c : chars)
            if (c == QLatin1Char(';')) {
                if (m_tables.colors.size() < kMostTableEntries)
                    m_tables.colors.push_back(m_colorTouched ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorTouched = false;
            }
        break;
    case Dest::FieldInstruction:
        if (FieldState* field = openField(group.fieldIndex))
            field->instruction += chars;
        break;
    case Dest::FieldResult:
        if (FieldState* field = openField(group.fieldIndex)) {
            // A merge field's result is gathered, with the format of its first text, into one
            // field run that endField adds; other fields' results go straight into the flow as
            // text.
            if (field->merge) {
                if (!field->haveResultChr) {
                    field->resultChr = group.chr;
                    field->haveResultChr = true;
                }
                field->result += chars;
            } else if (group.flow) {
                addTextRun(chars, group.chr);
            }
        }
        break;
    case Dest::Picture:
        // Only hex digits count; other characters in the picture data are dropped.
        if (PictureState* pict = openPicture(group.pictureIndex))
            for (QChar c : chars)
                if (std::isxdigit(c.toLatin1()))
                    pict->hex += c.toLatin1();
        break;
    case Dest::PageOneKey:
        if (group.flow)
            paragraph().pageOneKey += chars;
        break;
    case Dest::Skip:
    case Dest::Bullet:
        break;
    }
}

void Parser::endParagraph(bool page)
{
    Flow* flow = g().flow;
    // A paragraph end outside text or a field result, e.g. in a font table, is ignored and not
    // counted.
    if (!flow || (g().dest != Dest::Text && g().dest != Dest::FieldResult))
        return;
    countParagraph();
    Paragraph& p = flow->current;
    p.mark = g().chr;
    if (p.pageOne && m_pageOne.size() >= kMostPageOneTexts) {
        // More fixed texts than any letter has: the rest are dropped.
    } else if (p.pageOne) {
        // The fixed text joins the text of all runs but pictures; its box uses posx, posy and the
        // frame width, and is 10 twips per half point high, from the first run's size or else the
        // current one (24 gives 240).
        PageOneText fixed;
        fixed.key = p.pageOneKey;
        for (const Run& run : p.runs)
            if (run.kind != Run::Picture)
                fixed.text += run.text;
        const CharState& chr = p.runs.empty() ? g().chr : p.runs.front().chr;
        fixed.boxTwips = QRect(p.posX, p.posY, p.frameWidth, chr.halfPoints * 10);
        fixed.bold = chr.bold;
        fixed.italic = chr.italic;
        m_pageOne.append(fixed);
    } else if (p.para.inTable) {
        flow->cellParagraphs.push_back(p);
    } else {
        // A pending table is closed first so it comes before this paragraph in items; a break left
        // by an earlier page end is put on this paragraph.
        closeTable(*flow);
        Item item;
        item.paragraph = p;
        if (m_pageBreakNext) {
            item.paragraph.para.pageBreakBefore = true;
            m_pageBreakNext = false;
        }
        flow->items.push_back(std::move(item));
    }
    flow->used = true;
    // The next paragraph keeps this paragraph's format; a bullet carries on only with a list
    // number other than 0.
    const ParaState keep = p.para;
    p = Paragraph();
    p.para = keep;
    p.para.bullet = keep.bullet && keep.list == 0 ? false : keep.bullet;
    // With page set, the break goes before the following paragraph, not this one.
    if (page)
        m_pageBreakNext = true;
}

// Unlike endParagraph it does not check the destination: the current paragraph, even an empty one,
// becomes the last of the collected paragraphs, which together form a new cell in rowCells.
void Parser::endCell()
{
    Flow* flow = g().flow;
    if (!flow)
        return;
    countParagraph();
    Paragraph& p = flow->current;
    p.mark = g().chr;
    flow->cellParagraphs.push_back(p);
    Cell cell;
    cell.paragraphs = std::move(flow->cellParagraphs);
    flow->cellParagraphs.clear();
    flow->rowCells.push_back(std::move(cell));
    const ParaState keep = p.para;
    p = Paragraph();
    p.para = keep;
    flow->used = true;
}

void Parser::endRow()
{
    Flow* flow = g().flow;
    if (!flow)
        return;
    // An open cell with content is closed first; a row with no cells is dropped. rowDefs is copied
    // and stays in place for the rows that follow.
    if (!flow->cellParagraphs.empty() || flow->current.touched)
        endCell();
    Row row;
    row.cells = std::move(flow->rowCells);
    row.defs = flow->rowDefs;
    flow->rowCells.clear();
    if (!row.cells.empty())
        flow->tableRows.push_back(std::move(row));
    // Here the paragraph format is reset too, unlike after a paragraph or a cell.
    flow->current = Paragraph();
}

void Parser::closeTable(Flow& flow)
{
    if (!flow.rowCells.empty() || !flow.cellParagraphs.empty()) {
        // A row broken off without \row still shows its cells.
        if (!flow.cellParagraphs.empty()) {
            Cell cell;
            cell.paragraphs = std::move(flow.cellParagraphs);
            flow.cellParagraphs.clear();
            flow.rowCells.push_back(std::move(cell));
        }
        Row row;
        row.cells = std::move(flow.rowCells);
        row.defs = flow.rowDefs;
        flow.rowCells.clear();
        flow.tableRows.push_back(std::move(row));
    }
    if (flow.tableRows.empty())
        return;
    // Every row of a table has as many cells as its widest row.
    m_tableCells += qint64(flow.tableRows.size()) * tableColumns(flow.tableRows, kMostTableColumns);
    // E.g. 10 rows whose widest has 4 cells add 40, and the total runs over all tables of the
    // document.
    if (m_tableCells > kMostTableCells)
        fail(QStringLiteral("seine Tabellen haben zusammen mehr als %1 Zellen").arg(number(kMostTableCells)));
    Item item;
    item.isTable = true;
    item.rows = std::move(flow.tableRows);
    flow.tableRows.clear();
    flow.items.push_back(std::move(item));
}

void Parser::finishFlow(Flow& flow)
{
    // An open table paragraph that has content or belongs to a table still being built goes into
    // the last cell before the table is closed.
    if (flow.current.para.inTable && (flow.current.touched || !flow.cellParagraphs.empty() || !flow.rowCells.empty())) {
        flow.cellParagraphs.push_back(flow.current);
        flow.current = Paragraph();
    }
    closeTable(flow);
    // The last paragraph is there whether or not a \par ends it.
    Item item;
    item.paragraph = flow.current;
    // Marked not in a table, so a last paragraph still flagged that way is emitted as a plain
    // paragraph.
    item.paragraph.para.inTable = false;
    flow.items.push_back(std::move(item));
}

void Parser::endPicture(const Group& ending)
{
    const auto it = m_pictures.find(ending.pictureIndex);
    if (it == m_pictures.end())
        return;
    // The state is taken and erased even if no run results, so m_pictures holds only open
    // pictures.
    const PictureState pict = std::move(it->second);
    m_pictures.erase(it);
    Flow* flow = m_stack.empty() ? nullptr : m_stack.back().flow;
    // Only a group whose own destination is the picture, within a flow, adds a run.
    if (ending.dest != Dest::Picture || !flow)
        return;
    // Goal size times the scale percentage: goal 2880 at 50 gives 1440 twips; no goal gives 0, and
    // the long long product is capped at 2^30 before it becomes int.
    auto scaled = [](int goal, int scale) {
        return int(std::min<long long>(goal > 0 ? (long long)goal * scale / 100 : 0, 1LL << 30));
    };
    const int w = scaled(pict.goalWidth, pict.scaleX);
    const int h = scaled(pict.goalHeight, pict.scaleY);
    // A picture never grows beyond 22 inches (it keeps its ratio).
    auto capped = [](QSize size) {
        if (size.width() > kMaxPictureTwips || size.height() > kMaxPictureTwips)
            size = size.scaled(kMaxPictureTwips, kMaxPictureTwips, Qt::KeepAspectRatio);
        return size.expandedTo(QSize(1, 1));
    };
    // Without both goal sizes the picture is decoded for the largest allowed size and shown at its
    // natural size, capped.
    const bool sized = w > 0 && h > 0;
    const QImage image = decodePicture(pict, sized ? capped(QSize(w, h)) : QSize(kMaxPictureTwips, kMaxPictureTwips));
    // A picture the decoder cannot read is left out without an error.
    if (image.isNull())
        return;
    Run run;
    run.kind = Run::Picture;
    run.image = image;
    run.chr = ending.chr;
    run.size = capped(sized ? QSize(w, h) : naturalPictureSize(image));
    addRunTo(flow->current, std::move(run));
}

void Parser::endField(const Group& ending)
{
    const auto it = m_fields.find(ending.fieldIndex);
    if (it == m_fields.end())
        return;
    const FieldState field = std::move(it->second);
    m_fields.erase(it);
    // Other fields have already put their result into the flow as text, so only a merge field adds
    // a run here, formatted like its result's first text or else like the closing group.
    if (!field.merge || m_stack.empty() || !m_stack.back().flow)
        return;
    Run run;
    run.kind = Run::Field;
    run.fieldName = field.name;
    run.text = field.result;
    run.chr = field.haveResultChr ? field.resultChr : ending.chr;
    addRunTo(m_stack.back().flow->current, std::move(run));
}

QImage Parser::decodePicture(const PictureState& pict, QSize drawnTwips)
{
    // \bin data wins over hex text.
    QByteArray bytes = pict.binary.isEmpty() ? QByteArray::fromHex(pict.hex) : pict.binary;
    if (bytes.isEmpty())
        return QImage();
    const char* format = nullptr;
    // Other kinds keep a null format.
    if (pict.kind == Word::pngblip) {
        format = "PNG";
    } else if (pict.kind == Word::jpegblip) {
        format = "JPEG";
    } else if (pict.kind == Word::dibitmap) {
        // A device-independent bitmap is wrapped by bmpFileOfDib and decoded as BMP.
        bytes = bmpFileOfDib(bytes);
        format = "BMP";
    }
    QImage image;
    // The decoder is given the pixels the drawn size in twips needs. Too large and over budget
    // both fail, each with its own message; an unreadable picture gives a null image, which
    // endPicture skips.
    switch (m_decoder.decode(bytes, format, PictureDecoder::pixelsForTwips(drawnTwips), image)) {
    case PictureDecoder::Result::Decoded:
        return image;
    case PictureDecoder::Result::Unreadable:
        return QImage();
    case PictureDecoder::Result::TooLarge:
        fail(QStringLiteral("ein Bild in ihr hat mehr als %1 Millionen Bildpunkte")
                 .arg(number(kLargestStoredPicturePixels / 1000000)));
    case PictureDecoder::Result::OverBudget:
        break;
    }
    fail(QStringLiteral("ihre Bilder sind zusammen zu groß, um sie anzuzeigen"));
}

void Parser::parse()
{
    const int size = m_data.size();
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    QByteArray pendingText;
    // Plain bytes are gathered and decoded with fromCp1252 in one piece before each brace or
    // backslash, so text gets whole stretches rather than single characters.
    auto flushText = [&] {
        if (pendingText.isEmpty())
            return;
        text(fromCp1252(pendingText));
        pendingText.clear();
    };
    // Stops at the end of the data or once the outermost group has closed.
    while (m_pos < size && !m_ended) {
        const char c = m_data[m_pos];
        if (c == '{') {
            flushText();
            ++m_pos;
            groupStart();
        } else if (c == '}') {
            flushText();
            ++m_pos;
            groupEnd();
        } else if (c == '\\') {
            flushText();
            ++m_pos;
            if (m_pos >= size)
                break;
            const char n = m_data[m_pos];
            if (isLetter(n)) {
                const int start = m_pos;
                while (m_pos < size && isLetter(m_data[m_pos]) && m_pos - start < 32)
                    ++m_pos;
                const Word word = wordOf(m_data.constData() + start, m_pos - start);
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                // A minus counts only when a digit follows it.
                if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size && std::isdigit(uchar(m_data[m_pos + 1]))) {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < size && std::isdigit(uchar(m_data[m_pos]))) {
                    // Only the first 10 digits are used, so the value stays below 10^10 in a long
                    // long before the clamp to int: \fs99999999999 gives 2147483647.
                    if (digits < 10)
                        value = value * 10 + (m_data[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                // The one space that ends a control word belongs to it, not to the text.
                if (m_pos < size && m_data[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp(value, 0LL, 2147483647LL);
                const int param = int(negative ? -value : value);
                // \bin is handled before the skip count and takes count raw bytes unread, adding
                // them to the current picture when inside one; a count past the end of the data
                // fails.
                if (word == Word::bin) {
                    const int count = std::max(0, param);
                    if (count > size - m_pos)
                        fail(QStringLiteral("die Datei endet mitten in Binärdaten"));
                    if (!m_stack.empty() && g().dest == Dest::Picture)
                        if (PictureState* pict = openPicture(g().pictureIndex))
                            pict->binary += m_data.mid(m_pos, count);
                    m_pos += count;
                    continue;
                }
                // While m_skipChars is positive, each token (word, escape, symbol or byte) uses up
                // one and is dropped.
                if (m_skipChars > 0) {
                    --m_skipChars;
                    continue;
                }
                if (!m_stack.empty())
                    controlWord(word, hasParam, param);
            } else if (n == '\'') {
                ++m_pos;
                // Up to two hex digits; with none, toInt fails and the escape gives nothing.
                // Inside a picture, hex escapes are not picture data.
                int digits = 0;
                while (digits < 2 && m_pos + digits < size && std::isxdigit(uchar(m_data[m_pos + digits])))
                    ++digits;
                bool ok = false;
                const int byte = m_data.mid(m_pos, digits).toInt(&ok, 16);
                m_pos += digits;
                if (m_skipChars > 0) {
                    --m_skipChars;
                    continue;
                }
                if (!ok || m_stack.empty())
                    continue;
                if (g().dest == Dest::Picture)
                    continue;
                text(fromCp1252(QByteArray(1, char(byte))));
            } else {
                ++m_pos;
                if (m_skipChars > 0) {
                    --m_skipChars;
                    continue;
                }
                if (!m_stack.empty()) {
                    // first stays true only across \*, so the group's first real word can still be
                    // seen as its first.
                    g().first = g().first && n == '*';
                    controlSymbol(n);
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source are never text.
            ++m_pos;
        } else {
            ++m_pos;
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            if (m_stack.empty())
                continue;
            // In a text destination, any character other than a space also ends first.
            if (g().first && g().dest == Dest::Text && c != ' ')
                g().first = false;
            pendingText += c;
        }
    }
    flushText();
    // Data that ends before the outermost group closes is refused.
    if (!m_ended)
        fail(QStringLiteral("sie endet, bevor alle Gruppen geschlossen sind"));
    // Finishing turns each flow's last paragraph and open table into items.
    finishFlow(m_body);
    for (Flow* flow : {header(), footer()})
        if (flow)
            finishFlow(*flow);
}

} // namespace rtf

namespace {

void readInto(const QByteArray& data, const QString& fileName, RichTextDocument& into)
{
    if (!looksLikeRtf(data)) {
        if (fileName.isEmpty())
            throw RtfError(QStringLiteral("Der Text ist kein RTF-Text."));
        throw RtfError(QStringLiteral("Die Datei \"%1\" ist keine RTF-Datei.").arg(fileName));
    }
    PictureDecoder pictures;
    rtf::Parser parser(data, fileName, pictures);
    // Checked after the parser exists so the message names the file like every other parse error.
    if (data.size() > kMostDocumentBytes)
        parser.fail(QStringLiteral("sie ist größer als %1 MB").arg(kMostDocumentBytes / (1024 * 1024)));
    parser.parse();

    // What the layout would be asked to do, before it is asked: a header or a footer taller than
    // any page, or a body taller than the layout can work with, would keep it busy for minutes.
    into.clear();
    into.setPageSetup(parser.pageSetup());
    into.setPageOneTexts(parser.pageOneTexts());
    const PageSetup setup = into.pageSetup();
    // Estimates assume a text width of at least 720 twips.
    const int width = std::max(setup.textWidth(), 720);
    double headerHeight = 0, footerHeight = 0;
    for (rtf::Flow* flow : {parser.header(), parser.footer()}) {
        if (!flow)
            continue;
        const rtf::Extent extent = rtf::flowExtent(flow->items, width);
        if (extent.lines > kMostHeaderLines)
            parser.fail(QStringLiteral("ihre %1 hat mehr als %2 Zeilen")
                            .arg(flow == parser.header() ? QStringLiteral("Kopfzeile") : QStringLiteral("Fußzeile"))
                            .arg(kMostHeaderLines));
        (flow == parser.header() ? headerHeight : footerHeight) = extent.height;
    }
    // The body begins below the top margin or below the header, at its offset plus estimated
    // height, whichever is lower: margin 1440, offset 720 and a header of 1000 give 1720. The
    // bottom works the same with the footer.
    const double top = std::max<double>(setup.marginTop, parser.header() ? setup.headerY + headerHeight : 0);
    const double bottom = std::max<double>(setup.marginBottom, parser.footer() ? setup.footerY + footerHeight : 0);
    // At least one inch of page is assumed for the body, less RichTextDocument::kLineAllowance.
    const double usable = std::max<double>(setup.pageHeight - top - bottom, 1440) - RichTextDocument::kLineAllowance;
    // The message gives the page count as kMostLayoutTwips divided by the page height.
    if (rtf::pagedHeight(parser.body().items, width, int(usable), setup.pageHeight) > double(kMostLayoutTwips))
        parser.fail(QStringLiteral("sie ergäbe weit über %1 Seiten").arg(rtf::Parser::number(kMostLayoutTwips / setup.pageHeight)));

    const rtf::Emitter emitter(parser.tables());
    // Undo is off while the flows are written, so the import records no undo steps, and on again
    // afterwards.
    for (QTextDocument* block : {into.body(), into.header(), into.footer()})
        block->setUndoRedoEnabled(false);
    // Header and footer first: their heights decide where the body's lines go.
    if (rtf::Flow* header = parser.header())
        emitter.emitFlow(*header, into.header(), setup.textWidth());
    if (rtf::Flow* footer = parser.footer())
        emitter.emitFlow(*footer, into.footer(), setup.textWidth());
    emitter.emitFlow(parser.body(), into.body(), setup.textWidth());
    for (QTextDocument* block : {into.body(), into.header(), into.footer()})
        block->setUndoRedoEnabled(true);
}

} // namespace

// Only RtfError clears the document before being rethrown, so no partly read document remains
// after it.
void readRtf(const QByteArray& rtf, RichTextDocument& into, const QString& fileName)
{
    try {
        readInto(rtf, fileName, into);
    } catch (const RtfError&) {
        into.clear();
        throw;
    }
}

} // namespace platform
