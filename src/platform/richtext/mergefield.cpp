/*
 * Puts merge fields into text documents, draws them and fills in their text. A field is an object
 * character whose format carries a name and an id; the text it shows is kept in the owning
 * RichTextDocument's mergeTexts under that id. That owner is found through the QTextDocument's
 * parent. One shared MergeFieldHandler, registered on each document's layout, measures and draws
 * that text. So mergeFieldsOf only changes mergeTexts and marks the field for layout again.
 */
#include "platform/richtext/mergefield.h"

#include "platform/richtext/richtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

// Each inserted field takes the next id, whichever document it goes into.
std::atomic<int> g_nextFieldId{1};

const RichTextDocument* ownerOf(const QTextDocument* document)
{
    // A document whose parent is not a RichTextDocument has no owner, and its fields show an empty
    // text.
    return document ? qobject_cast<const RichTextDocument*>(document->parent()) : nullptr;
}

class MergeFieldHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QFontMetricsF metrics(fieldFont(format));
        // As high as the characters above the baseline: the object's bottom sits on the baseline.
        return QSizeF(metrics.horizontalAdvance(mergeFieldText(doc, format)), metrics.ascent());
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        const QFont font = fieldFont(format);
        painter->save();
        painter->setFont(font);
        const QBrush fg = cf.foreground();
        // A field without a colour of its own is drawn in black, like the page's text.
        painter->setPen(fg.style() == Qt::NoBrush ? QColor(Qt::black) : fg.color());
        // The object is as high as the ascent, so its bottom edge is the baseline the text is
        // drawn on.
        painter->drawText(QPointF(rect.left(), rect.bottom()), mergeFieldText(doc, format));
        painter->restore();
    }

private:
    // The field's font with its size in layout units (twips), so that it draws at the same size
    // on any painter that is scaled from twips.
    static QFont fieldFont(const QTextFormat& format)
    {
        const QTextCharFormat cf = format.toCharFormat();
        QFont font = RichTextDocument::defaultFont();
        const QStringList families = cf.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            font.setFamilies(families);
        font.setBold(cf.fontWeight() >= QFont::DemiBold);
        font.setItalic(cf.fontItalic());
        font.setUnderline(cf.fontUnderline());
        font.setStrikeOut(cf.fontStrikeOut());
        const double points = cf.fontPointSize() > 0 ? cf.fontPointSize() : RichTextDocument::defaultFont().pointSizeF();
        // Example: 12 points give a pixel size of 240, as a point is 20 twips; an unset size (0)
        // takes the default font's size.
        font.setPixelSize(std::max(1, int(std::lround(points * 20))));
        return font;
    }
};

MergeFieldHandler* handler()
{
    // Created once and not deleted, so every layout it is registered on keeps a handler.
    static MergeFieldHandler* instance = new MergeFieldHandler;
    return instance;
}

} // namespace

void registerMergeFieldHandler(QTextDocument* document)
{
    document->documentLayout()->registerHandler(kMergeFieldObject, handler());
}

bool isMergeField(const QTextFormat& format) { return format.objectType() == kMergeFieldObject; }

QString mergeFieldText(const QTextDocument* document, const QTextFormat& format)
{
    if (const RichTextDocument* owner = ownerOf(document)) {
        const auto it = owner->mergeTexts().constFind(format.intProperty(kMergeFieldId));
        if (it != owner->mergeTexts().constEnd())
            return *it;
    }
    return QString();
}

void insertMergeField(QTextCursor& cursor, const QString& name, const QString& text)
{
    // The field takes over the surrounding character format, so it looks like the text around it.
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(kMergeFieldObject);
    format.setProperty(kMergeFieldName, name);
    const int id = g_nextFieldId++;
    format.setProperty(kMergeFieldId, id);
    if (auto* owner = const_cast<RichTextDocument*>(ownerOf(cursor.document())))
        owner->mergeTexts().insert(id, text);
    // One object replacement character carries the whole field.
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

QVector<MergeFieldRef> mergeFields(QTextDocument* document)
{
    QVector<MergeFieldRef> fields;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !isMergeField(fragment.charFormat()))
                continue;
            // Equal formats next to each other share one fragment: one field per character.
            for (int i = 0; i < fragment.length(); ++i)
                fields.append({document, fragment.position() + i, fragment.charFormat().stringProperty(kMergeFieldName),
                               fragment.charFormat().intProperty(kMergeFieldId)});
        }
    }
    return fields;
}

void mergeFieldsOf(RichTextDocument& document, const MergeAnswer& answer)
{
    for (TextBlock which : {TextBlock::Header, TextBlock::Body, TextBlock::Footer}) {
        QTextDocument* text = document.block(which);
        for (const MergeFieldRef& field : mergeFields(text)) {
            // An empty answer function gives no answer, so nothing changes.
            const std::optional<QString> value = answer ? answer(field.name) : std::nullopt;
            if (!value)
                continue;
            // operator[] makes an entry for an id not yet in mergeTexts.
            QString& shown = document.mergeTexts()[field.id];
            // An unchanged text is skipped, so its line is not laid out again.
            if (shown == *value)
                continue;
            shown = *value;
            // The document's text stays the same, so its layout would not notice the new field
            // text; marking this one character dirty makes the line measure the field again.
            text->markContentsDirty(field.position, 1);
        }
    }
}

QString paragraphText(const QTextBlock& block)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (isMergeField(format)) {
            // Each character of a field fragment adds that field's text once.
            for (int i = 0; i < fragment.length(); ++i)
                text += mergeFieldText(block.document(), format);
            continue;
        }
        QString part = fragment.text();
        // Other object characters add nothing; line separators become line breaks.
        part.remove(QChar::ObjectReplacementCharacter);
        part.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text += part;
    }
    return text;
}

} // namespace platform

#include "mergefield.moc"
