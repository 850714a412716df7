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

namespace platform {

namespace {

std::atomic<int> g_nextFieldId{1};

const RichTextDocument* ownerOf(const QTextDocument* document)
{
    return document ? qobject_cast<const RichTextDocument*>(document->parent()) : nullptr;
}

class MergeFieldHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QFont font(format.toCharFormat().font(), doc->documentLayout()->paintDevice());
        const QFontMetricsF metrics(font);
        return QSizeF(metrics.horizontalAdvance(mergeFieldText(doc, format)), metrics.height());
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextCharFormat cf = format.toCharFormat();
        const QFont font(cf.font(), doc->documentLayout()->paintDevice());
        painter->save();
        painter->setFont(font);
        const QBrush fg = cf.foreground();
        painter->setPen(fg.style() == Qt::NoBrush ? QColor(Qt::black) : fg.color());
        const QFontMetricsF metrics(font);
        painter->drawText(QPointF(rect.left(), rect.bottom() - metrics.descent()), mergeFieldText(doc, format));
        painter->restore();
    }
};

MergeFieldHandler* handler()
{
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
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(kMergeFieldObject);
    format.setProperty(kMergeFieldName, name);
    const int id = g_nextFieldId++;
    format.setProperty(kMergeFieldId, id);
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    if (auto* owner = const_cast<RichTextDocument*>(ownerOf(cursor.document())))
        owner->mergeTexts().insert(id, text);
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
            const std::optional<QString> value = answer ? answer(field.name) : std::nullopt;
            if (!value)
                continue;
            QString& shown = document.mergeTexts()[field.id];
            if (shown == *value)
                continue;
            shown = *value;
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
            for (int i = 0; i < fragment.length(); ++i)
                text += mergeFieldText(block.document(), format);
            continue;
        }
        QString part = fragment.text();
        part.remove(QChar::ObjectReplacementCharacter);
        part.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text += part;
    }
    return text;
}

} // namespace platform

#include "mergefield.moc"
