/*
 * Saves and loads page documents as compact JSON. The root holds the format name, the version, the
 * default page size, the current page, and one object per page with its own size, if it has one,
 * and its shapes' properties. Loading checks the whole file first: format, version, pages, shape
 * kinds, number range and page size. It then builds a separate PageDocument and hands its pages to
 * the target only on the last step, so a failure before that leaves the target's pages as they
 * were. Saving goes through the safe file writer.
 */
#include "platform/page/documentfile.h"

#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapekinds.h"
#include "platform/page/shapes.h"
#include "platform/safefile.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace platform {

namespace {

const QString kFormat = QStringLiteral("Kontavo-Seitendokument");
// A file with a higher version is refused with a message of its own; a version below 1 counts as
// damaged.
constexpr int kVersion = 1;

QJsonArray shapesOf(const Page& page)
{
    QJsonArray shapes;
    for (int i = 0; i < page.shapeCount(); ++i) {
        QJsonObject shape;
        page.shape(i)->writeProperties(shape);
        shapes.append(shape);
    }
    return shapes;
}

[[noreturn]] void damaged(const QString& fileName)
{
    throw KontavoError(QStringLiteral("Die Datei \"%1\" ist kein Seitendokument oder ist beschädigt.").arg(fileName));
}

// Whether every shape (children included) is of a known kind.
bool knownKinds(const QJsonArray& shapes)
{
    for (const QJsonValue& value : shapes) {
        if (!value.isObject())
            return false;
        const QJsonObject shape = value.toObject();
        // A kind counts as known only when createShape returns a shape for it.
        if (!createShape(shape.value(QStringLiteral("kind")).toString()))
            return false;
        const QJsonValue children = shape.value(QStringLiteral("children"));
        // Children are checked at every depth; a "children" value that is not an array is not
        // checked.
        if (children.isArray() && !knownKinds(children.toArray()))
            return false;
    }
    return true;
}

// Whether every number in value fits the single precision in which pages and shapes keep their
// values: a larger one would be written back as null and read as a default.
bool numbersFit(const QJsonValue& value)
{
    // For example, 1e39 exceeds the largest float and fails, while strings, booleans and null
    // pass.
    if (value.isDouble())
        return std::abs(value.toDouble()) <= double(std::numeric_limits<float>::max());
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (!numbersFit(item))
                return false;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!numbersFit(it.value()))
                return false;
    }
    return true;
}

} // namespace

QByteArray documentFileBytes(const PageDocument& document)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("pageWidth"), double(document.pageWidth()));
    root.insert(QStringLiteral("pageHeight"), double(document.pageHeight()));
    root.insert(QStringLiteral("currentPage"), document.currentPageIndex());
    QJsonArray pages;
    for (int p = 0; p < document.pageCount(); ++p) {
        const Page& page = *document.page(p);
        QJsonObject object;
        if (page.hasOwnSize()) {
            object.insert(QStringLiteral("width"), double(page.width()));
            object.insert(QStringLiteral("height"), double(page.height()));
        }
        object.insert(QStringLiteral("shapes"), shapesOf(page));
        pages.append(object);
    }
    root.insert(QStringLiteral("pages"), pages);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void readDocumentFileBytes(PageDocument& document, const QByteArray& bytes, const QString& fileName)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        damaged(fileName);
    const QJsonObject root = json.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        damaged(fileName);
    // A missing or non-integer version reads as -1 and so counts as damaged.
    const int version = root.value(QStringLiteral("version")).toInt(-1);
    if (version < 1)
        damaged(fileName);
    if (version > kVersion)
        throw KontavoError(QStringLiteral("Die Datei \"%1\" wurde mit einer neueren Programmversion gespeichert "
                                          "(Format %2) und kann nicht gelesen werden.")
                               .arg(fileName)
                               .arg(version));
    const QJsonValue pagesValue = root.value(QStringLiteral("pages"));
    // At least one page is required, since page 0 of the new document is filled from the first
    // entry.
    if (!pagesValue.isArray() || pagesValue.toArray().isEmpty())
        damaged(fileName);
    const QJsonArray pages = pagesValue.toArray();
    for (const QJsonValue& page : pages) {
        // numbersFit on the whole page object covers its width, its height and every number of
        // every shape.
        if (!page.isObject() || !page.toObject().value(QStringLiteral("shapes")).isArray()
            || !knownKinds(page.toObject().value(QStringLiteral("shapes")).toArray()) || !numbersFit(page))
            damaged(fileName);
    }
    // A missing or non-numeric page size falls back to 210 by 297. The range check rejects zero,
    // negatives, NaN (every comparison is false) and values of 1e5 and above.
    const double width = root.value(QStringLiteral("pageWidth")).toDouble(210);
    const double height = root.value(QStringLiteral("pageHeight")).toDouble(297);
    if (!(width > 0 && height > 0 && width < 1e5 && height < 1e5))
        damaged(fileName);

    // Everything is built into a document of its own first; only a complete one replaces the pages.
    PageDocument loaded;
    loaded.setPageSize(float(width), float(height));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QJsonObject object = pages[p].toObject();
        // The new document's existing first page is reused, and later pages are added.
        Page* page = p == 0 ? loaded.page(0) : loaded.addPage();
        if (object.contains(QStringLiteral("width")))
            page->setSize(float(object.value(QStringLiteral("width")).toDouble()),
                          float(object.value(QStringLiteral("height")).toDouble()));
        for (const QJsonValue& shape : object.value(QStringLiteral("shapes")).toArray())
            page->addShape(shapeFromProperties(shape.toObject()));
    }
    loaded.setCurrentPageIndex(root.value(QStringLiteral("currentPage")).toInt(0));
    // Only now does the target change: pages built above replace its own.
    document.takePagesFrom(loaded);
}

void saveDocumentFile(const PageDocument& document, const QString& path)
{
    writeFileSafely(path, documentFileBytes(document));
}

void loadDocumentFile(PageDocument& document, const QString& path)
{
    const QFileInfo info(path);
    // An empty path, a missing file and a directory are refused before anything is read.
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw KontavoError(QStringLiteral("Cannot find file \"%1\"").arg(path));
    readDocumentFileBytes(document, readFileBytes(path), path);
}

} // namespace platform
