// The RTF reader's control words and symbols: destinations, character and paragraph formats,
// page set-up, tables and pictures. Words it does not know are skipped.
#include "platform/readlimits.h"
#include "platform/richtext/rtfparser.h"
#include "platform/richtext/tables.h"

#include <algorithm>

namespace platform::rtf {

void Parser::setDestinationFlow(const QByteArray& name)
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

void Parser::controlSymbol(char symbol)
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

void Parser::controlWord(const QByteArray& word, bool hasParam, int param)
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
            group.fieldIndex = m_nextField++;
            m_fields[group.fieldIndex] = FieldState();
            return;
        }
        if (word == "fldinst") { group.dest = group.fieldIndex >= 0 ? Dest::FieldInstruction : Dest::Skip; return; }
        if (word == "fldrslt") {
            if (group.fieldIndex < 0) {
                group.dest = Dest::Skip;
                return;
            }
            FieldState& field = m_fields[group.fieldIndex]; // open while its group is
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
            group.pictureIndex = m_nextPicture++;
            m_pictures[group.pictureIndex] = PictureState();
            group.dest = group.dest == Dest::Skip ? Dest::Skip : Dest::Picture;
            return;
        }
        if (word == "shppict") return; // the picture inside counts
        if (word == "pn") { group.dest = Dest::Bullet; return; }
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
        PictureState* open = openPicture(group.pictureIndex);
        if (!open)
            return;
        PictureState& pict = *open;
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
    const int length = std::clamp(param, -kMaxLength, kMaxLength);
    // Characters.
    if (word == "plain") { chr = CharState(); chr.font = m_tables.defaultFont; return; }
    if (word == "f") { chr.font = param; return; }
    if (word == "fs") { chr.halfPoints = hasParam && param > 0 ? std::min(param, 2 * kLargestFontPoints) : 24; return; }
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
    if (word == "deff") { m_tables.defaultFont = param; return; }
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
        // Columns beyond those a table shows are not kept.
        if (group.flow->rowDefs.size() < size_t(kMostTableColumns))
            group.flow->rowDefs.push_back({std::max(0, length), m_pendingBorders, m_pendingCellBackground});
        m_pendingBorders = 0;
        m_pendingCellBackground = 0;
        return;
    }
    if (word == "cell" || word == "nestcell") { endCell(); return; }
    if (word == "row") { endRow(); return; }
}

} // namespace platform::rtf
