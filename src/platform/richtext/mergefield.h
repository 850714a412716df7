#pragma once
// Merge fields: a named place in the text whose shown text is filled in by a merge. A field is one
// inline object character; its name and id live in the character format, the text it shows in
// the owning RichTextDocument (mergeTexts, by id). So a field keeps its place even when its text
// is empty, and a merge changes no text and adds no undo step.
#include <QString>
#include <QTextFormat>
#include <QVector>
#include <functional>
#include <optional>

class QTextCursor;
class QTextDocument;
class QTextBlock;

namespace platform {

class RichTextDocument;

constexpr int kMergeFieldObject = QTextFormat::UserObject + 1;
constexpr int kMergeFieldName = QTextFormat::UserProperty + 1;
constexpr int kMergeFieldId = QTextFormat::UserProperty + 2;

struct MergeFieldRef {
    QTextDocument* document = nullptr;
    int position = 0;
    QString name;
    int id = 0;
};

// Inserts a field at the cursor with the cursor's character format; text is what it shows until
// the next merge. The cursor's document must belong to a RichTextDocument.
void insertMergeField(QTextCursor& cursor, const QString& name, const QString& text);
bool isMergeField(const QTextFormat& format);
// The fields of a text document in text order.
QVector<MergeFieldRef> mergeFields(QTextDocument* document);
// The text a field shows.
QString mergeFieldText(const QTextDocument* document, const QTextFormat& format);

// Asks answer for each field of the three blocks; a field whose name gets an answer shows it, a
// field without an answer keeps its text. Lays the changed fields out anew.
using MergeAnswer = std::function<std::optional<QString>(const QString& name)>;
void mergeFieldsOf(RichTextDocument& document, const MergeAnswer& answer);

// The text of a paragraph as a reader sees it: fields replaced by their text, no object
// characters, no-break spaces kept.
QString paragraphText(const QTextBlock& block);

// Makes the text layout draw the fields of a document (done for every block of a RichTextDocument).
void registerMergeFieldHandler(QTextDocument* document);

} // namespace platform
