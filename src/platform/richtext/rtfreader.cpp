#include "platform/richtext/rtfreader.h"

#include "platform/cp1252.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/tables.h"
#include "platform/richtext/units.h"

#include <QLocale>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace platform {

RtfError::RtfError(const QString& message) : KontavoError(message) {}

bool looksLikeRtf(const QByteArray& bytes)
{
    int i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

namespace {

constexpr int kMaxDepth = 512;
constexpr qint64 kMaxSize = qint64(512) * 1024 * 1024;
constexpr int kMaxPictureTwips = 22 * 1440;
constexpr int kMaxLength = 44 * 1440;
constexpr qsizetype kMostPageOneTexts = 200;

// --- the document as read, before it becomes text documents ---

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int vertical = 0; // 1 superscript, 2 subscript
    int foreground = 0;
    int background = 0;
    bool operator==(const CharState& o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic
            && underline == o.underline && strike == o.strike && vertical == o.vertical && foreground == o.foreground
            && background == o.background;
    }
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 0;
    int lineMultiple = 0;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int background = 0;
    bool inTable = false;
    int list = 0;
    bool bullet = false;
    bool pageBreakBefore = false;
};

struct Run {
    enum Kind { Text, Field, Picture } kind = Text;
    QString text;
    CharState chr;
    QString fieldName;
    QImage image;
    QSize size;
};

struct Paragraph {
    ParaState para;
    std::vector<Run> runs;
    CharState mark;
    bool touched = false;
    qsizetype length = 0; // characters of its text runs
    // A text fixed on page 1 ({\*\kontavofeld key} in the paragraph): kept apart from the flow.
    bool pageOne = false;
    QString pageOneKey;
    int posX = 0, posY = 0, frameWidth = 0;
};

struct CellDef {
    int right = 0;
    int borders = 0;
    int background = 0;
};

struct Cell {
    std::vector<Paragraph> paragraphs;
};

struct Row {
    std::vector<Cell> cells;
    std::vector<CellDef> defs;
};

struct Item {
    bool isTable = false;
    Paragraph paragraph;
    std::vector<Row> rows;
};

struct Flow {
    std::vector<Item> items;
    Paragraph current;
    std::vector<Paragraph> cellParagraphs;
    std::vector<Cell> rowCells;
    std::vector<Row> tableRows;
    std::vector<CellDef> rowDefs;
    bool used = false;
};

enum class Dest {
    Text,        // a flow: body, header or footer
    Skip,
    FontTable,
    ColorTable,
    FieldInstruction,
    FieldResult,
    Picture,
    Bullet,      // {\*\pn ...}: only tells that the paragraph is a bullet
    PageOneKey,  // {\*\kontavofeld key}: the paragraph is a text fixed on page 1
};

struct PictureState {
    QByteArray hex;
    QByteArray binary;
    QByteArray kind;
    int width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
};

struct FieldState {
    QString instruction;
    QString result;
    CharState resultChr;
    bool haveResultChr = false;
    bool merge = false;
    QString name;
};

struct Group {
    Dest dest = Dest::Text;
    Flow* flow = nullptr;
    CharState chr;
    int uc = 1;
    bool starred = false;   // {\* ...}: skip the group unless its first word is known
    bool first = true;      // no control word seen yet in this group
    int fieldIndex = -1;    // the field this group belongs to
    int pictureIndex = -1;
};

class RtfReader {
public:
    RtfReader(const QByteArray& data, const QString& fileName) : m_data(data), m_fileName(fileName) {}

    void read(RichTextDocument& into);

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        if (m_fileName.isEmpty())
            throw RtfError(QStringLiteral("Der RTF-Text ist beschädigt: %1.").arg(reason));
        throw RtfError(QStringLiteral("Die RTF-Datei \"%1\" ist beschädigt: %2.").arg(m_fileName, reason));
    }

    void parse();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void text(const QString& chars);
    void groupStart();
    void groupEnd();

    Group& g() { return m_stack.back(); }
    Paragraph& paragraph() { return g().flow->current; }
    void endParagraph(bool page = false);
    void endCell();
    void endRow();
    void closeTable(Flow& flow);
    void finishFlow(Flow& flow);
    void addRun(Run run);
    void addTextRun(const QString& chars, const CharState& chr);
    void setDestinationFlow(const QByteArray& name);

    void emitFlow(Flow& flow, QTextDocument* target, RichTextDocument& owner);
    QTextCharFormat charFormat(const CharState& chr) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    void emitParagraph(QTextCursor& cursor, const Paragraph& p, std::map<int, QTextList*>* lists);
    QImage decodePicture(const PictureState& pict) const;

    const QByteArray& m_data;
    QString m_fileName;
    int m_pos = 0;
    std::vector<Group> m_stack;
    int m_skipChars = 0;
    bool m_ended = false;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorTouched = false;

    PageSetup m_setup;
    Flow m_body;
    std::map<int, Flow> m_headers; // by priority: 0 \header/\headerr, 1 \headerl, 2 \headerf
    std::map<int, Flow> m_footers;
    std::vector<FieldState> m_fields;
    std::vector<PictureState> m_pictures;
    QList<PageOneText> m_pageOne;
    int m_pendingBorders = 0;
    int m_pendingCellBackground = 0;
    bool m_pageBreakNext = false;
};

void RtfReader::groupStart()
{
    if (int(m_stack.size()) >= kMaxDepth)
        fail(QStringLiteral("die Gruppen sind zu tief verschachtelt"));
    Group next = m_stack.empty() ? Group() : g();
    if (m_stack.empty())
        next.flow = &m_body;
    next.starred = false;
    next.first = true;
    m_stack.push_back(next);
    m_skipChars = 0;
}

void RtfReader::groupEnd()
{
    if (m_stack.empty())
        return;
    Group ending = m_stack.back();
    m_stack.pop_back();
    m_skipChars = 0;
    // The characters in effect where a text ends format its last paragraph mark.
    if (ending.dest == Dest::Text && ending.flow && (m_stack.empty() || m_stack.back().flow != ending.flow))
        ending.flow->current.mark = ending.chr;
    if (ending.dest == Dest::FontTable && !m_fontName.isEmpty()) {
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
        m_fontName.clear();
    }
    if (ending.dest == Dest::Picture && ending.pictureIndex >= 0
        && (m_stack.empty() || m_stack.back().pictureIndex != ending.pictureIndex)) {
        const PictureState& pict = m_pictures[ending.pictureIndex];
        const QImage image = decodePicture(pict);
        if (!image.isNull() && ending.flow) {
            Run run;
            run.kind = Run::Picture;
            run.image = image;
            run.chr = ending.chr;
            auto scaled = [](int goal, int scale) {
                return int(std::min<long long>(goal > 0 ? (long long)goal * scale / 100 : 0, 1LL << 30));
            };
            const int w = scaled(pict.goalWidth, pict.scaleX);
            const int h = scaled(pict.goalHeight, pict.scaleY);
            run.size = (w > 0 && h > 0) ? QSize(w, h) : naturalPictureSize(image);
            // A picture never grows beyond 22 inches (it keeps its ratio).
            if (run.size.width() > kMaxPictureTwips || run.size.height() > kMaxPictureTwips)
                run.size = run.size.scaled(kMaxPictureTwips, kMaxPictureTwips, Qt::KeepAspectRatio);
            run.size = run.size.expandedTo(QSize(1, 1));
            Flow* saved = m_stack.empty() ? nullptr : m_stack.back().flow;
            if (saved) {
                saved->current.runs.push_back(run);
                saved->current.touched = true;
            }
        }
    }
    if (ending.fieldIndex >= 0 && (m_stack.empty() || m_stack.back().fieldIndex != ending.fieldIndex)) {
        // The field group itself ends.
        FieldState& field = m_fields[ending.fieldIndex];
        if (field.merge && !m_stack.empty() && m_stack.back().flow) {
            Run run;
            run.kind = Run::Field;
            run.fieldName = field.name;
            run.text = field.result;
            run.chr = field.haveResultChr ? field.resultChr : ending.chr;
            m_stack.back().flow->current.runs.push_back(run);
            m_stack.back().flow->current.touched = true;
        }
    }
    if (m_stack.empty())
        m_ended = true;
}

void RtfReader::addTextRun(const QString& chars, const CharState& chr)
{
    Run run;
    run.text = chars;
    run.chr = chr;
    addRun(std::move(run));
}

void RtfReader::addRun(Run run)
{
    Paragraph& p = paragraph();
    p.touched = true;
    // Laying out a paragraph of millions of characters would stop the program for minutes.
    p.length += run.text.size();
    if (p.length > kMostParagraphCharacters)
        fail(QStringLiteral("ein Absatz hat mehr als %1 Zeichen").arg(QLocale(QLocale::German).toString(kMostParagraphCharacters)));
    if (run.kind == Run::Text && !p.runs.empty() && p.runs.back().kind == Run::Text && p.runs.back().chr == run.chr) {
        p.runs.back().text += run.text;
        return;
    }
    p.runs.push_back(std::move(run));
}

void RtfReader::text(const QString& chars)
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
        for (QChar c : chars) {
            if (c == QLatin1Char(';')) {
                m_fonts.insert(m_fontNumber, m_fontName.trimmed());
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
        }
        break;
    case Dest::ColorTable:
        for (QChar c : chars)
            if (c == QLatin1Char(';')) {
                m_colors.push_back(m_colorTouched ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorTouched = false;
            }
        break;
    case Dest::FieldInstruction:
        if (group.fieldIndex >= 0)
            m_fields[group.fieldIndex].instruction += chars;
        break;
    case Dest::FieldResult:
        if (group.fieldIndex >= 0) {
            FieldState& field = m_fields[group.fieldIndex];
            if (field.merge) {
                if (!field.haveResultChr) {
                    field.resultChr = group.chr;
                    field.haveResultChr = true;
                }
                field.result += chars;
            } else if (group.flow) {
                addTextRun(chars, group.chr);
            }
        }
        break;
    case Dest::Picture:
        if (group.pictureIndex >= 0)
            for (QChar c : chars)
                if (std::isxdigit(c.toLatin1()))
                    m_pictures[group.pictureIndex].hex += c.toLatin1();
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

void RtfReader::endParagraph(bool page)
{
    Flow* flow = g().flow;
    if (!flow || (g().dest != Dest::Text && g().dest != Dest::FieldResult))
        return;
    Paragraph& p = flow->current;
    p.mark = g().chr;
    if (p.pageOne && m_pageOne.size() >= kMostPageOneTexts) {
        // More fixed texts than any letter has: the rest are dropped.
    } else if (p.pageOne) {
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
    const ParaState keep = p.para;
    p = Paragraph();
    p.para = keep;
    p.para.bullet = keep.bullet && keep.list == 0 ? false : keep.bullet;
    if (page)
        m_pageBreakNext = true;
}

void RtfReader::endCell()
{
    Flow* flow = g().flow;
    if (!flow)
        return;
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

void RtfReader::endRow()
{
    Flow* flow = g().flow;
    if (!flow)
        return;
    if (!flow->cellParagraphs.empty() || flow->current.touched)
        endCell();
    Row row;
    row.cells = std::move(flow->rowCells);
    row.defs = flow->rowDefs;
    flow->rowCells.clear();
    if (!row.cells.empty())
        flow->tableRows.push_back(std::move(row));
    flow->current = Paragraph();
}

void RtfReader::closeTable(Flow& flow)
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
    Item item;
    item.isTable = true;
    item.rows = std::move(flow.tableRows);
    flow.tableRows.clear();
    flow.items.push_back(std::move(item));
}

void RtfReader::finishFlow(Flow& flow)
{
    if (flow.current.para.inTable && (flow.current.touched || !flow.cellParagraphs.empty() || !flow.rowCells.empty())) {
        flow.cellParagraphs.push_back(flow.current);
        flow.current = Paragraph();
    }
    closeTable(flow);
    // The last paragraph is there whether or not a \par ends it.
    Item item;
    item.paragraph = flow.current;
    item.paragraph.para.inTable = false;
    flow.items.push_back(std::move(item));
}

void RtfReader::setDestinationFlow(const QByteArray& name)
{
    static const std::map<QByteArray, std::pair<bool, int>> kinds = {
        {"header", {true, 0}},  {"headerr", {true, 0}},  {"headerl", {true, 1}}, {"headerf", {true, 2}},
        {"footer", {false, 0}}, {"footerr", {false, 0}}, {"footerl", {false, 1}}, {"footerf", {false, 2}},
    };
    const auto it = kinds.find(name);
    auto& target = it->second.first ? m_headers : m_footers;
    Flow& flow = target[it->second.second];
    if (flow.used) {
        g().dest = Dest::Skip;
        return;
    }
    flow = Flow();
    flow.used = true;
    g().dest = Dest::Text;
    g().flow = &flow;
    g().fieldIndex = -1;
    flow.current = Paragraph();
}

void RtfReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        text(QString(QLatin1Char(symbol)));
        break;
    case '~':
        text(QString(QChar(0x00A0)));
        break;
    case '-':
        text(QString(QChar(0x00AD)));
        break;
    case '_':
        text(QString(QChar(0x2011)));
        break;
    case '*':
        g().starred = true;
        break;
    case '\n':
    case '\r':
        if (g().dest == Dest::Text || g().dest == Dest::FieldResult)
            endParagraph();
        break;
    default:
        break;
    }
}

void RtfReader::controlWord(const QByteArray& word, bool hasParam, int param)
{
    Group& group = g();
    const bool first = group.first;
    group.first = false;

    // Destinations: the first word of a group.
    if (first) {
        if (word == "fonttbl") { group.dest = Dest::FontTable; return; }
        if (word == "colortbl") { group.dest = Dest::ColorTable; return; }
        if (word.startsWith("header") || word.startsWith("footer")) {
            if (word == "header" || word == "headerr" || word == "headerl" || word == "headerf" || word == "footer"
                || word == "footerr" || word == "footerl" || word == "footerf") {
                setDestinationFlow(word);
                return;
            }
        }
        if (word == "field") {
            m_fields.push_back(FieldState());
            group.fieldIndex = int(m_fields.size()) - 1;
            return;
        }
        if (word == "fldinst") { group.dest = group.fieldIndex >= 0 ? Dest::FieldInstruction : Dest::Skip; return; }
        if (word == "fldrslt") {
            if (group.fieldIndex < 0) {
                group.dest = Dest::Skip;
                return;
            }
            FieldState& field = m_fields[group.fieldIndex];
            const QStringList parts = field.instruction.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() >= 2 && parts[0].compare(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive) == 0) {
                field.merge = true;
                QString name = parts[1];
                if (name.startsWith(QLatin1Char('"'))) {
                    const int open = field.instruction.indexOf(QLatin1Char('"'));
                    const int close = field.instruction.indexOf(QLatin1Char('"'), open + 1);
                    name = close > open ? field.instruction.mid(open + 1, close - open - 1) : name.mid(1);
                }
                field.name = name;
            }
            group.dest = group.dest == Dest::Skip ? Dest::Skip : Dest::FieldResult;
            return;
        }
        if (word == "pict") {
            m_pictures.push_back(PictureState());
            group.pictureIndex = int(m_pictures.size()) - 1;
            group.dest = group.dest == Dest::Skip ? Dest::Skip : Dest::Picture;
            return;
        }
        if (word == "shppict") return; // the picture inside counts
        if (word == "pn") { group.dest = Dest::Bullet; return; }
        if (word == "kontavofeld" && group.starred && group.flow && group.dest == Dest::Text) {
            group.flow->current.pageOne = true;
            group.dest = Dest::PageOneKey;
            return;
        }
        if (word == "nonshppict" || word == "listtext" || word == "pntext" || word == "stylesheet" || word == "info"
            || word == "listtable" || word == "listoverridetable" || word == "generator" || word == "xmlnstbl"
            || word == "themedata" || word == "colorschememapping" || word == "latentstyles" || word == "datastore"
            || word == "rsidtbl" || word == "mmathPr" || word == "pgdsctbl" || word == "object" || word == "bkmkstart"
            || word == "bkmkend" || word == "footnote" || word == "annotation" || word == "atnid" || word == "do"
            || word == "shpinst" || word == "sp" || word == "filetbl" || word == "revtbl" || word == "userprops") {
            group.dest = Dest::Skip;
            return;
        }
        if (group.starred) {
            group.dest = Dest::Skip;
            return;
        }
    }
    if (group.dest == Dest::Skip)
        return;
    if (group.dest == Dest::Bullet) {
        if (word == "pnlvlblt" || word == "pnlvlbody" || word == "pnlvlcont") {
            if (m_stack.size() >= 2) {
                for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
                    if (it->flow) {
                        it->flow->current.para.bullet = true;
                        break;
                    }
            }
        }
        return;
    }
    if (group.dest == Dest::FontTable) {
        if (word == "f")
            m_fontNumber = param;
        return;
    }
    if (group.dest == Dest::ColorTable) {
        if (word == "red") { m_red = std::clamp(param, 0, 255); m_colorTouched = true; }
        else if (word == "green") { m_green = std::clamp(param, 0, 255); m_colorTouched = true; }
        else if (word == "blue") { m_blue = std::clamp(param, 0, 255); m_colorTouched = true; }
        return;
    }
    if (group.dest == Dest::Picture) {
        if (group.pictureIndex < 0)
            return;
        PictureState& pict = m_pictures[group.pictureIndex];
        if (word == "pngblip" || word == "jpegblip" || word == "dibitmap" || word == "wbitmap" || word == "emfblip"
            || word == "wmetafile" || word == "macpict")
            pict.kind = word;
        else if (word == "picw") pict.width = param;
        else if (word == "pich") pict.height = param;
        else if (word == "picwgoal") pict.goalWidth = std::max(0, param);
        else if (word == "pichgoal") pict.goalHeight = std::max(0, param);
        else if (word == "picscalex") pict.scaleX = param > 0 ? param : 100;
        else if (word == "picscaley") pict.scaleY = param > 0 ? param : 100;
        return;
    }

    CharState& chr = group.chr;
    const bool on = !hasParam || param != 0;
    // Lengths beyond any paper (44 inches) are cut there.
    const int length = std::clamp(param, -kMaxLength, kMaxLength);
    // Characters.
    if (word == "plain") { chr = CharState(); chr.font = m_defaultFont; return; }
    if (word == "f") { chr.font = param; return; }
    if (word == "fs") { chr.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24; return; }
    if (word == "b") { chr.bold = on; return; }
    if (word == "i") { chr.italic = on; return; }
    if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth"
        || word == "ulwave") { chr.underline = on; return; }
    if (word == "ulnone") { chr.underline = false; return; }
    if (word == "strike" || word == "striked") { chr.strike = on; return; }
    if (word == "super") { chr.vertical = 1; return; }
    if (word == "sub") { chr.vertical = 2; return; }
    if (word == "nosupersub") { chr.vertical = 0; return; }
    if (word == "up") { chr.vertical = on ? 1 : 0; return; }
    if (word == "dn") { chr.vertical = on ? 2 : 0; return; }
    if (word == "cf") { chr.foreground = std::max(0, param); return; }
    if (word == "highlight" || word == "chcbpat" || word == "cb") { chr.background = std::max(0, param); return; }
    if (word == "uc") { group.uc = std::clamp(param, 0, 10); return; }
    if (word == "u") {
        const int code = param < 0 ? param + 65536 : param;
        text(QString(QChar(char16_t(code & 0xFFFF))));
        m_skipChars = group.uc;
        return;
    }
    if (word == "tab") { text(QStringLiteral("\t")); return; }
    if (word == "line") { text(QString(QChar(QChar::LineSeparator))); return; }
    if (word == "emdash") { text(QString(QChar(0x2014))); return; }
    if (word == "endash") { text(QString(QChar(0x2013))); return; }
    if (word == "bullet") { text(QString(QChar(0x2022))); return; }
    if (word == "lquote") { text(QString(QChar(0x2018))); return; }
    if (word == "rquote") { text(QString(QChar(0x2019))); return; }
    if (word == "ldblquote") { text(QString(QChar(0x201C))); return; }
    if (word == "rdblquote") { text(QString(QChar(0x201D))); return; }
    if (word == "emspace" || word == "enspace" || word == "qmspace") { text(QStringLiteral(" ")); return; }

    // Document and section.
    if (word == "deff") { m_defaultFont = param; return; }
    if (word == "paperw" || word == "pgwsxn") { if (param > 0) m_setup.pageWidth = length; return; }
    if (word == "paperh" || word == "pghsxn") { if (param > 0) m_setup.pageHeight = length; return; }
    if (word == "margl" || word == "marglsxn") { m_setup.marginLeft = std::max(0, length); return; }
    if (word == "margr" || word == "margrsxn") { m_setup.marginRight = std::max(0, length); return; }
    if (word == "margt" || word == "margtsxn") { m_setup.marginTop = std::max(0, length); return; }
    if (word == "margb" || word == "margbsxn") { m_setup.marginBottom = std::max(0, length); return; }
    if (word == "headery") { m_setup.headerY = std::max(0, length); return; }
    if (word == "footery") { m_setup.footerY = std::max(0, length); return; }

    if (!group.flow)
        return;
    ParaState& para = paragraph().para;
    // Paragraphs.
    if (word == "par") { endParagraph(); return; }
    if (word == "page") { endParagraph(true); return; }
    if (word == "pard") {
        para = ParaState();
        return;
    }
    if (word == "ql") { para.align = 0; return; }
    if (word == "qc") { para.align = 1; return; }
    if (word == "qr") { para.align = 2; return; }
    if (word == "qj") { para.align = 3; return; }
    if (word == "sb") { para.spaceBefore = std::max(0, length); return; }
    if (word == "sa") { para.spaceAfter = std::max(0, length); return; }
    if (word == "sl") { para.lineSpacing = length; return; }
    if (word == "slmult") { para.lineMultiple = param; return; }
    if (word == "li") { para.leftIndent = length; return; }
    if (word == "ri") { para.rightIndent = length; return; }
    if (word == "fi") { para.firstIndent = length; return; }
    if (word == "cbpat") { para.background = std::max(0, param); return; }
    if (word == "pagebb") { para.pageBreakBefore = true; return; }
    // Where a frame stands: kept for a text fixed on page 1, ignored otherwise.
    if (word == "posx") { paragraph().posX = length; return; }
    if (word == "posy") { paragraph().posY = length; return; }
    if (word == "absw") { paragraph().frameWidth = std::max(0, length); return; }
    if (word == "ls") { para.list = std::max(0, param); para.bullet = para.list > 0; return; }
    if (word == "intbl") { para.inTable = true; return; }
    // Tables.
    if (word == "trowd") {
        group.flow->rowDefs.clear();
        m_pendingBorders = 0;
        m_pendingCellBackground = 0;
        return;
    }
    if (word == "clbrdrt") { m_pendingBorders |= BorderTop; return; }
    if (word == "clbrdrl") { m_pendingBorders |= BorderLeft; return; }
    if (word == "clbrdrb") { m_pendingBorders |= BorderBottom; return; }
    if (word == "clbrdrr") { m_pendingBorders |= BorderRight; return; }
    if (word == "clcbpat") { m_pendingCellBackground = std::max(0, param); return; }
    if (word == "cellx") {
        group.flow->rowDefs.push_back({std::max(0, length), m_pendingBorders, m_pendingCellBackground});
        m_pendingBorders = 0;
        m_pendingCellBackground = 0;
        return;
    }
    if (word == "cell" || word == "nestcell") { endCell(); return; }
    if (word == "row") { endRow(); return; }
}

void RtfReader::parse()
{
    const int size = m_data.size();
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    QByteArray pendingText;
    auto flushText = [&] {
        if (pendingText.isEmpty())
            return;
        text(fromCp1252(pendingText));
        pendingText.clear();
    };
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
                const QByteArray word = m_data.mid(start, m_pos - start);
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size && std::isdigit(uchar(m_data[m_pos + 1]))) {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < size && std::isdigit(uchar(m_data[m_pos]))) {
                    if (digits < 10)
                        value = value * 10 + (m_data[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                if (m_pos < size && m_data[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp(value, 0LL, 2147483647LL);
                const int param = int(negative ? -value : value);
                if (word == "bin") {
                    const int count = std::max(0, param);
                    if (count > size - m_pos)
                        fail(QStringLiteral("die Datei endet mitten in Binärdaten"));
                    if (!m_stack.empty() && g().dest == Dest::Picture && g().pictureIndex >= 0)
                        m_pictures[g().pictureIndex].binary += m_data.mid(m_pos, count);
                    m_pos += count;
                    continue;
                }
                if (m_skipChars > 0) {
                    --m_skipChars;
                    continue;
                }
                if (!m_stack.empty())
                    controlWord(word, hasParam, param);
            } else if (n == '\'') {
                ++m_pos;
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
                    g().first = g().first && n == '*';
                    controlSymbol(n);
                }
            }
        } else if (c == '\r' || c == '\n') {
            ++m_pos;
        } else {
            ++m_pos;
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            if (m_stack.empty())
                continue;
            if (g().first && g().dest == Dest::Text && c != ' ')
                g().first = false;
            pendingText += c;
        }
    }
    flushText();
    if (!m_ended)
        fail(QStringLiteral("sie endet, bevor alle Gruppen geschlossen sind"));
}

QTextCharFormat RtfReader::charFormat(const CharState& chr) const
{
    QTextCharFormat f;
    const QString family = m_fonts.value(chr.font < 0 ? m_defaultFont : chr.font);
    f.setFontFamilies(QStringList{family.isEmpty() ? RichTextDocument::defaultFont().family() : family});
    f.setFontPointSize(chr.halfPoints / 2.0);
    if (chr.bold)
        f.setFontWeight(QFont::Bold);
    if (chr.italic)
        f.setFontItalic(true);
    if (chr.underline)
        f.setFontUnderline(true);
    if (chr.strike)
        f.setFontStrikeOut(true);
    if (chr.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chr.foreground > 0 && chr.foreground < int(m_colors.size()) && m_colors[chr.foreground].isValid())
        f.setForeground(m_colors[chr.foreground]);
    if (chr.background > 0 && chr.background < int(m_colors.size()) && m_colors[chr.background].isValid())
        f.setBackground(m_colors[chr.background]);
    return f;
}

QTextBlockFormat RtfReader::blockFormat(const ParaState& p) const
{
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (p.align > 0)
        f.setAlignment(aligns[std::clamp(p.align, 0, 3)]);
    if (p.spaceBefore > 0)
        f.setTopMargin(twipsToFormat(p.spaceBefore));
    if (p.spaceAfter > 0)
        f.setBottomMargin(twipsToFormat(p.spaceAfter));
    if (!p.bullet) {
        if (p.leftIndent > 0)
            f.setLeftMargin(twipsToFormat(p.leftIndent));
        if (p.firstIndent != 0)
            f.setTextIndent(twipsToFormat(p.firstIndent));
    }
    if (p.rightIndent > 0)
        f.setRightMargin(twipsToFormat(p.rightIndent));
    if (p.lineSpacing != 0) {
        if (p.lineMultiple == 1 && p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(twipsToFormat(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(twipsToFormat(-double(p.lineSpacing)), QTextBlockFormat::FixedHeight);
    }
    if (p.background > 0 && p.background < int(m_colors.size()) && m_colors[p.background].isValid())
        f.setBackground(m_colors[p.background]);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

QImage RtfReader::decodePicture(const PictureState& pict) const
{
    QByteArray bytes = pict.binary.isEmpty() ? QByteArray::fromHex(pict.hex) : pict.binary;
    if (bytes.isEmpty())
        return QImage();
    if (pict.kind == "pngblip")
        return QImage::fromData(bytes, "PNG");
    if (pict.kind == "jpegblip")
        return QImage::fromData(bytes, "JPEG");
    if (pict.kind == "dibitmap") {
        // A device-independent bitmap without its file header.
        if (bytes.size() < 40)
            return QImage();
        const quint32 headerSize = quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8;
        const quint16 bits = quint16(uchar(bytes[14])) | quint16(uchar(bytes[15])) << 8;
        const quint32 used = quint32(uchar(bytes[32])) | quint32(uchar(bytes[33])) << 8;
        const quint32 paletteSize = bits <= 8 ? (used ? used : (1u << bits)) * 4 : 0;
        const quint32 offset = 14 + headerSize + paletteSize;
        QByteArray file("BM");
        const quint32 total = 14 + bytes.size();
        for (quint32 v : {total, 0u, offset})
            for (int i = 0; i < 4; ++i)
                file += char((v >> (8 * i)) & 0xFF);
        file += bytes;
        return QImage::fromData(file, "BMP");
    }
    return QImage::fromData(bytes);
}

void RtfReader::emitParagraph(QTextCursor& cursor, const Paragraph& p, std::map<int, QTextList*>* lists)
{
    cursor.setBlockFormat(blockFormat(p.para));
    // Merged: in a table cell the first paragraph's mark also carries the cell's format.
    cursor.mergeBlockCharFormat(charFormat(p.mark));
    if (lists && p.para.bullet) {
        const int key = p.para.list;
        auto it = lists->find(key);
        if (it == lists->end() || !it->second) {
            QTextListFormat format;
            format.setStyle(QTextListFormat::ListDisc);
            format.setIndent(1);
            QTextList* list = cursor.createList(format);
            (*lists)[key] = list;
        } else {
            it->second->add(cursor.block());
        }
    }
    for (const Run& run : p.runs) {
        const QTextCharFormat format = charFormat(run.chr);
        switch (run.kind) {
        case Run::Text:
            cursor.insertText(run.text, format);
            break;
        case Run::Field:
            cursor.setCharFormat(format);
            insertMergeField(cursor, run.fieldName, run.text);
            break;
        case Run::Picture:
            cursor.setCharFormat(format);
            insertPicture(cursor, run.image, run.size);
            break;
        }
    }
}

void RtfReader::emitFlow(Flow& flow, QTextDocument* target, RichTextDocument& owner)
{
    QTextCursor cursor(target);
    // One edit block: the text is laid out once at its end, not after every paragraph.
    QTextCursor whole(target);
    whole.beginEditBlock();
    bool fresh = true; // the cursor's block is empty and not yet used
    std::map<int, QTextList*> lists;
    for (const Item& item : flow.items) {
        if (!item.isTable) {
            // A new block starts from plain formats: it would otherwise take over the formats of
            // the paragraph mark before it (a bold heading's mark would make the next marks bold).
            if (!fresh)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            if (!item.paragraph.para.bullet)
                lists.clear();
            emitParagraph(cursor, item.paragraph, &lists);
            fresh = false;
            continue;
        }
        lists.clear();
        int columns = 0;
        for (const Row& row : item.rows)
            columns = std::max(columns, int(std::max(row.cells.size(), row.defs.size())));
        columns = std::clamp(columns, 1, 63);
        const int rows = int(item.rows.size());
        QTextTable* table = insertTable(cursor, rows, columns, owner.pageSetup().textWidth());
        // A page break before the table's first paragraph begins the table on a new page.
        const std::vector<Cell>& firstCells = item.rows.front().cells;
        if (!firstCells.empty() && !firstCells.front().paragraphs.empty() &&
            firstCells.front().paragraphs.front().para.pageBreakBefore) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        }
        const std::vector<CellDef>& defs = item.rows.front().defs;
        int left = 0;
        for (int c = 0; c < columns; ++c) {
            if (c < int(defs.size())) {
                setColumnWidth(table, c, std::max(defs[c].right - left, 0));
                left = defs[c].right;
            }
        }
        for (int r = 0; r < rows; ++r) {
            const Row& row = item.rows[r];
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (c < int(row.defs.size())) {
                    setCellBorders(cell, row.defs[c].borders);
                    const int bg = row.defs[c].background;
                    if (bg > 0 && bg < int(m_colors.size()) && m_colors[bg].isValid()) {
                        QTextTableCellFormat cf = cell.format().toTableCellFormat();
                        cf.setBackground(m_colors[bg]);
                        cell.setFormat(cf);
                    }
                }
                if (c >= int(row.cells.size()))
                    continue;
                QTextCursor inCell = cell.firstCursorPosition();
                const auto& paragraphs = row.cells[c].paragraphs;
                for (size_t i = 0; i < paragraphs.size(); ++i) {
                    if (i > 0)
                        inCell.insertBlock(QTextBlockFormat(), QTextCharFormat());
                    Paragraph inTable = paragraphs[i];
                    inTable.para.pageBreakBefore = false; // the table's, see above
                    emitParagraph(inCell, inTable, nullptr);
                }
            }
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        fresh = true;
    }
    whole.endEditBlock();
}

void RtfReader::read(RichTextDocument& into)
{
    if (!looksLikeRtf(m_data)) {
        if (m_fileName.isEmpty())
            throw RtfError(QStringLiteral("Der Text ist kein RTF-Text."));
        throw RtfError(QStringLiteral("Die Datei \"%1\" ist keine RTF-Datei.").arg(m_fileName));
    }
    if (m_data.size() > kMaxSize)
        fail(QStringLiteral("sie ist zu groß"));
    m_pos = m_data.indexOf('{');
    m_stack.reserve(64);
    parse();
    finishFlow(m_body);

    into.clear();
    into.setPageSetup(m_setup);
    into.setPageOneTexts(m_pageOne);
    for (QTextDocument* block : {into.body(), into.header(), into.footer()})
        block->setUndoRedoEnabled(false);
    // Header and footer first: their heights decide where the body's lines go.
    for (auto* flows : {&m_headers, &m_footers}) {
        if (flows->empty())
            continue;
        Flow& flow = flows->begin()->second;
        finishFlow(flow);
        emitFlow(flow, flows == &m_headers ? into.header() : into.footer(), into);
    }
    emitFlow(m_body, into.body(), into);
    for (QTextDocument* block : {into.body(), into.header(), into.footer()})
        block->setUndoRedoEnabled(true);
}

} // namespace

void readRtf(const QByteArray& rtf, RichTextDocument& into, const QString& fileName)
{
    RtfReader reader(rtf, fileName);
    try {
        reader.read(into);
    } catch (const RtfError&) {
        into.clear();
        throw;
    }
}

} // namespace platform
