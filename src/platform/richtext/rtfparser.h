#pragma once
// The RTF reader's parser (internal to the reader): groups, destinations, control words and text
// build the flows of rtfmodel.h, counted against the limits of readlimits.h as they grow.
#include "platform/richtext/pagesetup.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/rtfemitter.h"
#include "platform/richtext/rtfmodel.h"
#include "platform/richtext/rtfreader.h"

#include <QByteArray>
#include <map>
#include <vector>

namespace platform {

class PictureDecoder;

namespace rtf {

// The control words the reader knows; every other word is unknown.
enum class Word {
    unknown,
    absw,
    annotation,
    atnid,
    b,
    bin,
    bkmkend,
    bkmkstart,
    blue,
    bullet,
    cb,
    cbpat,
    cell,
    cellx,
    cf,
    chcbpat,
    clbrdrb,
    clbrdrl,
    clbrdrr,
    clbrdrt,
    clcbpat,
    colorschememapping,
    colortbl,
    datastore,
    deff,
    dibitmap,
    dn,
    do_,
    emdash,
    emfblip,
    emspace,
    endash,
    enspace,
    f,
    fi,
    field,
    filetbl,
    fldinst,
    fldrslt,
    fonttbl,
    footer,
    footerf,
    footerl,
    footerr,
    footery,
    footnote,
    fs,
    generator,
    green,
    header,
    headerf,
    headerl,
    headerr,
    headery,
    highlight,
    i,
    info,
    intbl,
    jpegblip,
    kontavofeld,
    latentstyles,
    ldblquote,
    li,
    line,
    listoverridetable,
    listtable,
    listtext,
    lquote,
    ls,
    macpict,
    margb,
    margbsxn,
    margl,
    marglsxn,
    margr,
    margrsxn,
    margt,
    margtsxn,
    mmathPr,
    nestcell,
    nonshppict,
    nosupersub,
    object,
    page,
    pagebb,
    paperh,
    paperw,
    par,
    pard,
    pgdsctbl,
    pghsxn,
    pgwsxn,
    pich,
    pichgoal,
    picscalex,
    picscaley,
    pict,
    picw,
    picwgoal,
    plain,
    pn,
    pngblip,
    pnlvlblt,
    pnlvlbody,
    pnlvlcont,
    pntext,
    posx,
    posy,
    qc,
    qj,
    ql,
    qmspace,
    qr,
    rdblquote,
    red,
    revtbl,
    ri,
    row,
    rquote,
    rsidtbl,
    sa,
    sb,
    shpinst,
    shppict,
    sl,
    slmult,
    sp,
    strike,
    striked,
    stylesheet,
    sub,
    super,
    tab,
    themedata,
    trowd,
    u,
    uc,
    ul,
    uld,
    uldash,
    uldb,
    ulnone,
    ulth,
    ulw,
    ulwave,
    up,
    userprops,
    wbitmap,
    wmetafile,
    xmlnstbl,
};
// The word of size characters at data.
Word wordOf(const char* data, qsizetype size);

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
    Word kind = Word::unknown;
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

// Texts fixed on page 1 that are kept; more than any letter has, the rest are dropped.
constexpr qsizetype kMostPageOneTexts = 200;
// Fonts and colours a table may name; further entries are not kept.
constexpr size_t kMostTableEntries = 32768;

// Lengths beyond any paper (44 inches) are cut there; a picture never grows beyond 22 inches.
constexpr int kMaxLength = 44 * 1440;
constexpr int kMaxPictureTwips = 22 * 1440;

class Parser {
public:
    Parser(const QByteArray& data, const QString& fileName, PictureDecoder& pictures)
        : m_data(data), m_fileName(fileName), m_decoder(pictures)
    {
    }

    // Reads the whole text; throws RtfError.
    void parse();
    // A German message on a broken or oversized text.
    [[noreturn]] void fail(const QString& reason) const;
    // A number as the messages write it ("50.000").
    static QString number(qint64 n);

    const Tables& tables() const { return m_tables; }
    const PageSetup& pageSetup() const { return m_setup; }
    // The flows, each finished (its last paragraph and table closed); header and footer may be
    // nullptr.
    Flow& body() { return m_body; }
    Flow* header();
    Flow* footer();
    const QList<PageOneText>& pageOneTexts() const { return m_pageOne; }

private:
    void controlWord(Word word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void text(const QString& chars);
    void groupStart();
    void groupEnd();
    void endPicture(const Group& ending);
    void endField(const Group& ending);

    Group& g() { return m_stack.back(); }
    Paragraph& paragraph() { return g().flow->current; }
    void endParagraph(bool page = false);
    void endCell();
    void endRow();
    void closeTable(Flow& flow);
    void finishFlow(Flow& flow);
    void addRun(Run run);
    void addRunTo(Paragraph& p, Run run);
    void addFont();
    FieldState* openField(int index);
    PictureState* openPicture(int index);
    void addTextRun(const QString& chars, const CharState& chr);
    void setDestinationFlow(Word name);
    void countParagraph();
    QImage decodePicture(const PictureState& pict, QSize drawnTwips);

    const QByteArray& m_data;
    QString m_fileName;
    PictureDecoder& m_decoder;
    int m_pos = 0;
    std::vector<Group> m_stack;
    int m_skipChars = 0;
    bool m_ended = false;

    Tables m_tables;
    int m_fontNumber = 0;
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorTouched = false;

    PageSetup m_setup;
    Flow m_body;
    std::map<int, Flow> m_headers; // by priority: 0 \header/\headerr, 1 \headerl, 2 \headerf
    std::map<int, Flow> m_footers;
    // Fields and pictures whose groups are open, by number.
    std::map<int, FieldState> m_fields;
    std::map<int, PictureState> m_pictures;
    QList<PageOneText> m_pageOne;
    int m_nextField = 0;
    int m_nextPicture = 0;
    int m_pendingBorders = 0;
    int m_pendingCellBackground = 0;
    bool m_pageBreakNext = false;

    int m_paragraphs = 0;
    int m_runs = 0;
    qint64 m_tableCells = 0;
};

} // namespace rtf
} // namespace platform
