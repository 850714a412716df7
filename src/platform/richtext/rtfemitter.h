#pragma once
// Turns the flows of an RTF document as read into text documents: formats in Qt's terms, lists,
// tables with their column widths, borders and backgrounds, merge fields and pictures.
#include "platform/richtext/rtfmodel.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <map>

class QTextCursor;
class QTextDocument;
class QTextList;

namespace platform::rtf {

struct Tables {
    QHash<int, QString> fonts;
    int defaultFont = 0;
    std::vector<QColor> colors; // [0] is "auto" (invalid)
};

class Emitter {
public:
    explicit Emitter(const Tables& tables) : m_tables(tables) {}

    // Appends the flow's items to target, whose text is textWidth twips wide.
    void emitFlow(const Flow& flow, QTextDocument* target, int textWidth) const;

    QTextCharFormat charFormat(const CharState& chr) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;

private:
    QColor color(int index) const;
    void emitParagraph(QTextCursor& cursor, const Paragraph& p, std::map<int, QTextList*>* lists) const;
    void emitTable(QTextCursor& cursor, const Item& item, int textWidth) const;

    const Tables& m_tables;
};

} // namespace platform::rtf
