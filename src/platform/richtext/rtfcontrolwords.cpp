// The RTF reader's control words and symbols: destinations, character and paragraph formats,
// page set-up, tables and pictures. Words it does not know are skipped.
#include "platform/readlimits.h"
#include "platform/richtext/rtfparser.h"
#include "platform/richtext/tables.h"

#include <algorithm>

namespace platform::rtf {

// The table is built once, on the first call (function-local static). The lookup is exact and
// case-sensitive, and any name not in the table gives Word::unknown.
Word wordOf(const char* data, qsizetype size)
{
    static const QHash<QByteArray, Word> words = [] {
        QHash<QByteArray, Word> table;
#define KONTAVO_RTF_WORD(name, id) table.insert(QByteArrayLiteral(name), Word::id);
        KONTAVO_RTF_WORD("absw", absw)
        KONTAVO_RTF_WORD("annotation", annotation)
        KONTAVO_RTF_WORD("atnid", atnid)
        KONTAVO_RTF_WORD("b", b)
        KONTAVO_RTF_WORD("bin", bin)
        KONTAVO_RTF_WORD("bkmkend", bkmkend)
        KONTAVO_RTF_WORD("bkmkstart", bkmkstart)
        KONTAVO_RTF_WORD("blue", blue)
        KONTAVO_RTF_WORD("bullet", bullet)
        KONTAVO_RTF_WORD("cb", cb)
        KONTAVO_RTF_WORD("cbpat", cbpat)
        KONTAVO_RTF_WORD("cell", cell)
        KONTAVO_RTF_WORD("cellx", cellx)
        KONTAVO_RTF_WORD("cf", cf)
        KONTAVO_RTF_WORD("chcbpat", chcbpat)
        KONTAVO_RTF_WORD("clbrdrb", clbrdrb)
        KONTAVO_RTF_WORD("clbrdrl", clbrdrl)
        KONTAVO_RTF_WORD("clbrdrr", clbrdrr)
        KONTAVO_RTF_WORD("clbrdrt", clbrdrt)
        KONTAVO_RTF_WORD("clcbpat", clcbpat)
        KONTAVO_RTF_WORD("colorschememapping", colorschememapping)
        KONTAVO_RTF_WORD("colortbl", colortbl)
        KONTAVO_RTF_WORD("datastore", datastore)
        KONTAVO_RTF_WORD("deff", deff)
        KONTAVO_RTF_WORD("dibitmap", dibitmap)
        KONTAVO_RTF_WORD("dn", dn)
        KONTAVO_RTF_WORD("do", do_)
        KONTAVO_RTF_WORD("emdash", emdash)
        KONTAVO_RTF_WORD("emfblip", emfblip)
        KONTAVO_RTF_WORD("emspace", emspace)
        KONTAVO_RTF_WORD("endash", endash)
        KONTAVO_RTF_WORD("enspace", enspace)
        KONTAVO_RTF_WORD("f", f)
        KONTAVO_RTF_WORD("fi", fi)
        KONTAVO_RTF_WORD("field", field)
        KONTAVO_RTF_WORD("filetbl", filetbl)
        KONTAVO_RTF_WORD("fldinst", fldinst)
        KONTAVO_RTF_WORD("fldrslt", fldrslt)
        KONTAVO_RTF_WORD("fonttbl", fonttbl)
        KONTAVO_RTF_WORD("footer", footer)
        KONTAVO_RTF_WORD("footerf", footerf)
        KONTAVO_RTF_WORD("footerl", footerl)
        KONTAVO_RTF_WORD("footerr", footerr)
        KONTAVO_RTF_WORD("footery", footery)
        KONTAVO_RTF_WORD("footnote", footnote)
        KONTAVO_RTF_WORD("fs", fs)
        KONTAVO_RTF_WORD("generator", generator)
        KONTAVO_RTF_WORD("green", green)
        KONTAVO_RTF_WORD("header", header)
        KONTAVO_RTF_WORD("headerf", headerf)
        KONTAVO_RTF_WORD("headerl", headerl)
        KONTAVO_RTF_WORD("headerr", headerr)
        KONTAVO_RTF_WORD("headery", headery)
        KONTAVO_RTF_WORD("highlight", highlight)
        KONTAVO_RTF_WORD("i", i)
        KONTAVO_RTF_WORD("info", info)
        KONTAVO_RTF_WORD("intbl", intbl)
        KONTAVO_RTF_WORD("jpegblip", jpegblip)
        KONTAVO_RTF_WORD("kontavofeld", kontavofeld)
        KONTAVO_RTF_WORD("latentstyles", latentstyles)
        KONTAVO_RTF_WORD("ldblquote", ldblquote)
        KONTAVO_RTF_WORD("li", li)
        KONTAVO_RTF_WORD("line", line)
        KONTAVO_RTF_WORD("listoverridetable", listoverridetable)
        KONTAVO_RTF_WORD("listtable", listtable)
        KONTAVO_RTF_WORD("listtext", listtext)
        KONTAVO_RTF_WORD("lquote", lquote)
        KONTAVO_RTF_WORD("ls", ls)
        KONTAVO_RTF_WORD("macpict", macpict)
        KONTAVO_RTF_WORD("margb", margb)
        KONTAVO_RTF_WORD("margbsxn", margbsxn)
        KONTAVO_RTF_WORD("margl", margl)
        KONTAVO_RTF_WORD("marglsxn", marglsxn)
        KONTAVO_RTF_WORD("margr", margr)
        KONTAVO_RTF_WORD("margrsxn", margrsxn)
        KONTAVO_RTF_WORD("margt", margt)
        KONTAVO_RTF_WORD("margtsxn", margtsxn)
        KONTAVO_RTF_WORD("mmathPr", mmathPr)
        KONTAVO_RTF_WORD("nestcell", nestcell)
        KONTAVO_RTF_WORD("nonshppict", nonshppict)
        KONTAVO_RTF_WORD("nosupersub", nosupersub)
        KONTAVO_RTF_WORD("object", object)
        KONTAVO_RTF_WORD("page", page)
        KONTAVO_RTF_WORD("pagebb", pagebb)
        KONTAVO_RTF_WORD("paperh", paperh)
        KONTAVO_RTF_WORD("paperw", paperw)
        KONTAVO_RTF_WORD("par", par)
        KONTAVO_RTF_WORD("pard", pard)
        KONTAVO_RTF_WORD("pgdsctbl", pgdsctbl)
        KONTAVO_RTF_WORD("pghsxn", pghsxn)
        KONTAVO_RTF_WORD("pgwsxn", pgwsxn)
        KONTAVO_RTF_WORD("pich", pich)
        KONTAVO_RTF_WORD("pichgoal", pichgoal)
        KONTAVO_RTF_WORD("picscalex", picscalex)
        KONTAVO_RTF_WORD("picscaley", picscaley)
        KONTAVO_RTF_WORD("pict", pict)
        KONTAVO_RTF_WORD("picw", picw)
        KONTAVO_RTF_WORD("picwgoal", picwgoal)
        KONTAVO_RTF_WORD("plain", plain)
        KONTAVO_RTF_WORD("pn", pn)
        KONTAVO_RTF_WORD("pngblip", pngblip)
        KONTAVO_RTF_WORD("pnlvlblt", pnlvlblt)
        KONTAVO_RTF_WORD("pnlvlbody", pnlvlbody)
        KONTAVO_RTF_WORD("pnlvlcont", pnlvlcont)
        KONTAVO_RTF_WORD("pntext", pntext)
        KONTAVO_RTF_WORD("posx", posx)
        KONTAVO_RTF_WORD("posy", posy)
        KONTAVO_RTF_WORD("qc", qc)
        KONTAVO_RTF_WORD("qj", qj)
        KONTAVO_RTF_WORD("ql", ql)
        KONTAVO_RTF_WORD("qmspace", qmspace)
        KONTAVO_RTF_WORD("qr", qr)
        KONTAVO_RTF_WORD("rdblquote", rdblquote)
        KONTAVO_RTF_WORD("red", red)
        KONTAVO_RTF_WORD("revtbl", revtbl)
        KONTAVO_RTF_WORD("ri", ri)
        KONTAVO_RTF_WORD("row", row)
        KONTAVO_RTF_WORD("rquote", rquote)
        KONTAVO_RTF_WORD("rsidtbl", rsidtbl)
        KONTAVO_RTF_WORD("sa", sa)
        KONTAVO_RTF_WORD("sb", sb)
        KONTAVO_RTF_WORD("shpinst", shpinst)
        KONTAVO_RTF_WORD("shppict", shppict)
        KONTAVO_RTF_WORD("sl", sl)
        KONTAVO_RTF_WORD("slmult", slmult)
        KONTAVO_RTF_WORD("sp", sp)
        KONTAVO_RTF_WORD("strike", strike)
        KONTAVO_RTF_WORD("striked", striked)
        KONTAVO_RTF_WORD("stylesheet", stylesheet)
        KONTAVO_RTF_WORD("sub", sub)
        KONTAVO_RTF_WORD("super", super)
        KONTAVO_RTF_WORD("tab", tab)
        KONTAVO_RTF_WORD("themedata", themedata)
        KONTAVO_RTF_WORD("trowd", trowd)
        KONTAVO_RTF_WORD("u", u)
        KONTAVO_RTF_WORD("uc", uc)
        KONTAVO_RTF_WORD("ul", ul)
        KONTAVO_RTF_WORD("uld", uld)
        KONTAVO_RTF_WORD("uldash", uldash)
        KONTAVO_RTF_WORD("uldb", uldb)
        KONTAVO_RTF_WORD("ulnone", ulnone)
        KONTAVO_RTF_WORD("ulth", ulth)
        KONTAVO_RTF_WORD("ulw", ulw)
        KONTAVO_RTF_WORD("ulwave", ulwave)
        KONTAVO_RTF_WORD("up", up)
        KONTAVO_RTF_WORD("userprops", userprops)
        KONTAVO_RTF_WORD("wbitmap", wbitmap)
        KONTAVO_RTF_WORD("wmetafile", wmetafile)
        KONTAVO_RTF_WORD("xmlnstbl", xmlnstbl)
#undef KONTAVO_RTF_WORD
        return table;
    }();
    // fromRawData wraps the caller's bytes without copying them, which holds only for the length
    // of this lookup.
    return words.value(QByteArray::fromRawData(data, size), Word::unknown);
}

void Parser::setDestinationFlow(Word name)
{
    // Maps each header and footer word to a header-or-footer flag and a slot: 0 for both or
    // right-hand pages, 1 for left, 2 for the first page. Thus "header" and "headerr" share one
    // slot.
    static const std::map<Word, std::pair<bool, int>> kinds = {
        {Word::header, {true, 0}},  {Word::headerr, {true, 0}},  {Word::headerl, {true, 1}}, {Word::headerf, {true, 2}},
        {Word::footer, {false, 0}}, {Word::footerr, {false, 0}}, {Word::footerl, {false, 1}}, {Word::footerf, {false, 2}},
    };
    // Called only with the eight words in this map, because controlWord checks them first.
    const auto it = kinds.find(name);
    auto& target = it->second.first ? m_headers : m_footers;
    Flow& flow = target[it->second.second];
    // Each slot takes only its first destination. A later one for the same slot, such as a second
    // \headerr, has its whole group skipped.
    if (flow.used) {
        g().dest = Dest::Skip;
        return;
    }
    // The slot is reset before use and becomes the group's flow. fieldIndex is cleared so a field
    // begun outside does not reach into the header or footer.
    flow = Flow();
    flow.used = true;
    g().dest = Dest::Text;
    g().flow = &flow;
    g().fieldIndex = -1;
    flow.current = Paragraph();
}

void Parser::controlSymbol(char symbol)
{
    // Escaped backslash and braces are literal text; ~ gives a no-break space, - a soft hyphen,
    // and _ a non-breaking hyphen. Any symbol not listed is ignored.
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
        // Marks the group so that its next destination word, if unknown or listed, makes the group
        // skipped.
        g().starred = true;
        break;
    case '\n':
    case '\r':
        // A backslash before a line end ends a paragraph, but only in text or a field result.
        if (g().dest == Dest::Text || g().dest == Dest::FieldResult)
            endParagraph();
        break;
    default:
        break;
    }
}

void Parser::controlWord(Word word, bool hasParam, int param)
{
    Group& group = g();
    // Only the group's first word can make it a destination; the flag is cleared whatever that
    // word is.
    const bool first = group.first;
    group.first = false;

    // Destinations: the first word of a group.
    if (first) {
        if (word == Word::fonttbl) { group.dest = Dest::FontTable; return; }
        if (word == Word::colortbl) { group.dest = Dest::ColorTable; return; }
        if (word == Word::header || word == Word::headerr || word == Word::headerl || word == Word::headerf || word == Word::footer
            || word == Word::footerr || word == Word::footerl || word == Word::footerf) {
            setDestinationFlow(word);
            return;
        }
        if (word == Word::field) {
            // Fields are numbered in reading order and each gets fresh state. The group's
            // destination stays as it was, so the instruction and result groups inside decide how
            // the field is read.
            group.fieldIndex = m_nextField++;
            m_fields[group.fieldIndex] = FieldState();
            return;
        }
        // An instruction outside any field is skipped.
        if (word == Word::fldinst) { group.dest = group.fieldIndex >= 0 ? Dest::FieldInstruction : Dest::Skip; return; }
        if (word == Word::fldrslt) {
            if (group.fieldIndex < 0) {
                group.dest = Dest::Skip;
                return;
            }
            FieldState& field = m_fields[group.fieldIndex]; // open while its group is
            // The instruction is split on whitespace. For `MERGEFIELD "Kunde Name" \*
            // MERGEFORMAT`, parts[1] is `"Kunde`, so the name is taken between the first two
            // quotes of the instruction, giving `Kunde Name`. With no closing quote, only the
            // leading quote is dropped.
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
            // A result inside a skipped group stays skipped, so no text from it is kept.
            group.dest = group.dest == Dest::Skip ? Dest::Skip : Dest::FieldResult;
            return;
        }
        if (word == Word::pict) {
            // Each picture gets its own index and fresh state, even when its group is skipped.
            group.pictureIndex = m_nextPicture++;
            m_pictures[group.pictureIndex] = PictureState();
            group.dest = group.dest == Dest::Skip ? Dest::Skip : Dest::Picture;
            return;
        }
        // The destination is left unchanged, so the \pict group inside this one is read.
        if (word == Word::shppict) return; // the picture inside counts
        if (word == Word::pn) { group.dest = Dest::Bullet; return; }
        // Honoured only as a starred destination inside a text group with a flow. It marks the
        // current paragraph as fixed on page 1, and the key group itself goes to Dest::PageOneKey.
        if (word == Word::kontavofeld && group.starred && group.flow && group.dest == Dest::Text) {
            group.flow->current.pageOne = true;
            group.dest = Dest::PageOneKey;
            return;
        }
        if (word == Word::nonshppict || word == Word::listtext || word == Word::pntext || word == Word::stylesheet || word == Word::info
            || word == Word::listtable || word == Word::listoverridetable || word == Word::generator || word == Word::xmlnstbl
            || word == Word::themedata || word == Word::colorschememapping || word == Word::latentstyles || word == Word::datastore
            || word == Word::rsidtbl || word == Word::mmathPr || word == Word::pgdsctbl || word == Word::object || word == Word::bkmkstart
            || word == Word::bkmkend || word == Word::footnote || word == Word::annotation || word == Word::atnid || word == Word::do_
            || word == Word::shpinst || word == Word::sp || word == Word::filetbl || word == Word::revtbl || word == Word::userprops) {
            group.dest = Dest::Skip;
            return;
        }
        // Any other starred destination, which includes every unknown one, is skipped whole.
        if (group.starred) {
            group.dest = Dest::Skip;
            return;
        }
    }
    // In a skipped group every further word, nested destinations included, is ignored.
    if (group.dest == Dest::Skip)
        return;
    if (group.dest == Dest::Bullet) {
        if (word == Word::pnlvlblt || word == Word::pnlvlbody || word == Word::pnlvlcont) {
            // A bullet-level word in the numbering group marks the current paragraph of the
            // nearest enclosing group with a flow, found by searching outward from the innermost
            // group. Only the level words do anything here.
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
        // In the font table only the font number is recorded.
        if (word == Word::f)
            m_fontNumber = param;
        return;
    }
    if (group.dest == Dest::ColorTable) {
        // Each colour component is clamped to 0–255, and m_colorTouched records that the current
        // entry set at least one component.
        if (word == Word::red) { m_red = std::clamp(param, 0, 255); m_colorTouched = true; }
        else if (word == Word::green) { m_green = std::clamp(param, 0, 255); m_colorTouched = true; }
        else if (word == Word::blue) { m_blue = std::clamp(param, 0, 255); m_colorTouched = true; }
        return;
    }
    if (group.dest == Dest::Picture) {
        // Words for a picture that openPicture does not return are ignored.
        PictureState* open = openPicture(group.pictureIndex);
        if (!open)
            return;
        PictureState& pict = *open;
        if (word == Word::pngblip || word == Word::jpegblip || word == Word::dibitmap || word == Word::wbitmap || word == Word::emfblip
            || word == Word::wmetafile || word == Word::macpict)
            pict.kind = word;
        else if (word == Word::picw) pict.width = param;
        else if (word == Word::pich) pict.height = param;
        else if (word == Word::picwgoal) pict.goalWidth = std::max(0, param);
        else if (word == Word::pichgoal) pict.goalHeight = std::max(0, param);
        else if (word == Word::picscalex) pict.scaleX = param > 0 ? param : 100;
        else if (word == Word::picscaley) pict.scaleY = param > 0 ? param : 100;
        return;
    }

    CharState& chr = group.chr;
    // A toggle with no parameter or a nonzero one switches on: \b is on, \b0 is off.
    const bool on = !hasParam || param != 0;
    // Lengths in twips are clamped to ±kMaxLength before use, for sizes, margins, spacing and
    // indents alike.
    const int length = std::clamp(param, -kMaxLength, kMaxLength);
    // Characters.
    if (word == Word::plain) { chr = CharState(); chr.font = m_tables.defaultFont; return; }
    if (word == Word::f) { chr.font = param; return; }
    // \fs without a parameter, or with zero or below, falls back to 24 half points (12 pt). Larger
    // values are capped at 2 × kLargestFontPoints half points.
    if (word == Word::fs) { chr.halfPoints = hasParam && param > 0 ? std::min(param, 2 * kLargestFontPoints) : 24; return; }
    if (word == Word::b) { chr.bold = on; return; }
    if (word == Word::i) { chr.italic = on; return; }
    if (word == Word::ul || word == Word::uld || word == Word::uldb || word == Word::ulw || word == Word::uldash || word == Word::ulth
        || word == Word::ulwave) { chr.underline = on; return; }
    if (word == Word::ulnone) { chr.underline = false; return; }
    if (word == Word::strike || word == Word::striked) { chr.strike = on; return; }
    if (word == Word::super) { chr.vertical = 1; return; }
    if (word == Word::sub) { chr.vertical = 2; return; }
    if (word == Word::nosupersub) { chr.vertical = 0; return; }
    if (word == Word::up) { chr.vertical = on ? 1 : 0; return; }
    if (word == Word::dn) { chr.vertical = on ? 2 : 0; return; }
    // Negative colour indices become 0.
    if (word == Word::cf) { chr.foreground = std::max(0, param); return; }
    if (word == Word::highlight || word == Word::chcbpat || word == Word::cb) { chr.background = std::max(0, param); return; }
    // The fallback character count is kept within 0–10.
    if (word == Word::uc) { group.uc = std::clamp(param, 0, 10); return; }
    if (word == Word::u) {
        const int code = param < 0 ? param + 65536 : param;
        text(QString(QChar(char16_t(code & 0xFFFF))));
        m_skipChars = group.uc;
        return;
    }
    if (word == Word::tab) { text(QStringLiteral("\t")); return; }
    if (word == Word::line) { text(QString(QChar(QChar::LineSeparator))); return; }
    if (word == Word::emdash) { text(QString(QChar(0x2014))); return; }
    if (word == Word::endash) { text(QString(QChar(0x2013))); return; }
    if (word == Word::bullet) { text(QString(QChar(0x2022))); return; }
    if (word == Word::lquote) { text(QString(QChar(0x2018))); return; }
    if (word == Word::rquote) { text(QString(QChar(0x2019))); return; }
    if (word == Word::ldblquote) { text(QString(QChar(0x201C))); return; }
    if (word == Word::rdblquote) { text(QString(QChar(0x201D))); return; }
    // All three special spaces become an ordinary space.
    if (word == Word::emspace || word == Word::enspace || word == Word::qmspace) { text(QStringLiteral(" ")); return; }

    // Document and section.
    if (word == Word::deff) { m_tables.defaultFont = param; return; }
    // A page size is taken only when the parameter is positive, and then as the clamped length.
    if (word == Word::paperw || word == Word::pgwsxn) { if (param > 0) m_setup.pageWidth = length; return; }
    if (word == Word::paperh || word == Word::pghsxn) { if (param > 0) m_setup.pageHeight = length; return; }
    if (word == Word::margl || word == Word::marglsxn) { m_setup.marginLeft = std::max(0, length); return; }
    if (word == Word::margr || word == Word::margrsxn) { m_setup.marginRight = std::max(0, length); return; }
    if (word == Word::margt || word == Word::margtsxn) { m_setup.marginTop = std::max(0, length); return; }
    if (word == Word::margb || word == Word::margbsxn) { m_setup.marginBottom = std::max(0, length); return; }
    if (word == Word::headery) { m_setup.headerY = std::max(0, length); return; }
    if (word == Word::footery) { m_setup.footerY = std::max(0, length); return; }

    // Paragraph and table words act only in a group that writes into a flow. Outside one, they are
    // dropped here.
    if (!group.flow)
        return;
    // The reference is taken once and serves all the paragraph words below.
    ParaState& para = paragraph().para;
    // Paragraphs.
    if (word == Word::par) { endParagraph(); return; }
    // Ends the paragraph like \par, passing true to endParagraph().
    if (word == Word::page) { endParagraph(true); return; }
    if (word == Word::pard) {
        // Only the paragraph format is reset; the character format of the group is kept.
        para = ParaState();
        return;
    }
    // Alignment codes are 0 left, 1 centre, 2 right and 3 justified.
    if (word == Word::ql) { para.align = 0; return; }
    if (word == Word::qc) { para.align = 1; return; }
    if (word == Word::qr) { para.align = 2; return; }
    if (word == Word::qj) { para.align = 3; return; }
    if (word == Word::sb) { para.spaceBefore = std::max(0, length); return; }
    if (word == Word::sa) { para.spaceAfter = std::max(0, length); return; }
    // Line spacing may stay negative, unlike the spacing before and after, which is clamped to
    // zero or above.
    if (word == Word::sl) { para.lineSpacing = length; return; }
    if (word == Word::slmult) { para.lineMultiple = param; return; }
    if (word == Word::li) { para.leftIndent = length; return; }
    if (word == Word::ri) { para.rightIndent = length; return; }
    if (word == Word::fi) { para.firstIndent = length; return; }
    if (word == Word::cbpat) { para.background = std::max(0, param); return; }
    if (word == Word::pagebb) { para.pageBreakBefore = true; return; }
    // Where a frame stands: kept for a text fixed on page 1, ignored otherwise.
    if (word == Word::posx) { paragraph().posX = length; return; }
    if (word == Word::posy) { paragraph().posY = length; return; }
    if (word == Word::absw) { paragraph().frameWidth = std::max(0, length); return; }
    // A list number above zero marks the paragraph as a bullet, and a zero clears it.
    if (word == Word::ls) { para.list = std::max(0, param); para.bullet = para.list > 0; return; }
    if (word == Word::intbl) { para.inTable = true; return; }
    // Tables.
    if (word == Word::trowd) {
        // A new row definition discards the flow's previous column list and any borders or shading
        // not yet given a \cellx.
        group.flow->rowDefs.clear();
        m_pendingBorders = 0;
        m_pendingCellBackground = 0;
        return;
    }
    // Border flags add up until the next \cellx takes them.
    if (word == Word::clbrdrt) { m_pendingBorders |= BorderTop; return; }
    if (word == Word::clbrdrl) { m_pendingBorders |= BorderLeft; return; }
    if (word == Word::clbrdrb) { m_pendingBorders |= BorderBottom; return; }
    if (word == Word::clbrdrr) { m_pendingBorders |= BorderRight; return; }
    if (word == Word::clcbpat) { m_pendingCellBackground = std::max(0, param); return; }
    if (word == Word::cellx) {
        // Columns beyond those a table shows are not kept.
        if (group.flow->rowDefs.size() < size_t(kMostTableColumns))
            group.flow->rowDefs.push_back({std::max(0, length), m_pendingBorders, m_pendingCellBackground});
        // Cleared even when the column is not kept, so a dropped column's borders and shading
        // never pass to the next one.
        m_pendingBorders = 0;
        m_pendingCellBackground = 0;
        return;
    }
    // A nested cell is ended the same way as an ordinary cell.
    if (word == Word::cell || word == Word::nestcell) { endCell(); return; }
    if (word == Word::row) { endRow(); return; }
}

} // namespace platform::rtf
