/*
 * Stores column lists as text files with one comma-text line per item, and reads them back either
 * straight into a list box or first into ListItems. A bill of quantities is the pair base.shd,
 * holding the main positions, and base.sld, holding the positions.
 */
#include "workbench/lvfiles.h"

#include "platform/columnlistbox.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/safefile.h"
#include "platform/textfile.h"
#include "shared/commatext.h"

namespace workbench {

namespace {
// A list item costs far more than its line: more items than any customer list or bill of
// quantities holds mark a file that is not one.
constexpr int kMaxListFileItems = 200000;
} // namespace

void requireStorableTexts(const QStringList& texts)
{
    // The first text that cannot be stored stops the check with an error that names it, so the
    // caller can refuse to store before any byte is written.
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A line break or a NUL inside a text would split or cut the item's line in the file.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
                throw platform::KontavoError(
                    QStringLiteral("Ein Zeilenumbruch kann nicht gespeichert werden.\r"
                                   "Bitte entfernen Sie ihn aus \"%1\".")
                        .arg(text.simplified()));
            if (platform::isCp1252Encodable(c))
                continue;
            // A character outside the basic plane is a surrogate pair, so both halves are cut out
            // to name the whole character in the message.
            const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            throw platform::KontavoError(
                QStringLiteral("Das Zeichen \"%1\" kann nicht gespeichert werden.\rBitte ersetzen Sie es.")
                    .arg(text.mid(i, length)));
        }
    }
}

QByteArray columnListBytes(const platform::ColumnListBox& list)
{
    QStringList lines;
    lines.reserve(list.count());
    // Each item becomes one line in list order, so line i of the file reads back as item i.
    for (int i = 0; i < list.count(); ++i)
        lines << shared::joinCommaText(list.texts(i));
    return platform::textFileBytes(lines);
}

void writeColumnListFile(const QString& path, const platform::ColumnListBox& list)
{
    platform::writeFileSafely(path, columnListBytes(list));
}

void readColumnListFile(const QString& path, platform::ColumnListBox& list)
{
    list.clear();
    // Item by item from the bytes, so that the lines are never all held at once beside the items.
    const QByteArray bytes = platform::readTextFileBytes(path);
    // If a line fails, or the item limit is passed, the list is emptied again before the error is
    // passed on. The caller then sees either the whole file or an empty list.
    try {
        platform::forEachTextLine(
            bytes, path, [&list](const QString& line) { list.addItem(shared::splitCommaText(line)); }, kMaxListFileItems);
    } catch (...) {
        list.clear();
        throw;
    }
}

// Reading into ListItems leaves every list box untouched, so a caller can read all files first and
// fill the lists only when every read has worked.
ListItems readColumnListItems(const QString& path)
{
    const QByteArray bytes = platform::readTextFileBytes(path);
    ListItems items;
    platform::forEachTextLine(
        bytes, path, [&items](const QString& line) { items << shared::splitCommaText(line); }, kMaxListFileItems);
    return items;
}

void fillColumnList(platform::ColumnListBox& list, const ListItems& items)
{
    list.clear();
    for (const QStringList& item : items)
        list.addItem(item);
}

LvItems readLvItems(const QString& base)
{
    LvItems items;
    // If reading .sld throws, no LvItems is returned, even though .shd was read.
    items.mainPositions = readColumnListItems(base + QStringLiteral(".shd"));
    items.positions = readColumnListItems(base + QStringLiteral(".sld"));
    return items;
}

void writeLvFiles(const QString& base, const platform::ColumnListBox& mainPositions,
                  const platform::ColumnListBox& positions)
{
    // Both byte arrays are built before commit. An error while building either one leaves commit
    // unreached, so neither file is written.
    platform::SafeFileSet files;
    files.add(base + QStringLiteral(".shd"), columnListBytes(mainPositions));
    files.add(base + QStringLiteral(".sld"), columnListBytes(positions));
    files.commit();
}

void readLvFiles(const QString& base, platform::ColumnListBox& mainPositions, platform::ColumnListBox& positions)
{
    // Both lists are cleared first. If .sld then fails, the main positions keep the items from
    // .shd and the positions stay empty.
    mainPositions.clear();
    positions.clear();
    readColumnListFile(base + QStringLiteral(".shd"), mainPositions);
    readColumnListFile(base + QStringLiteral(".sld"), positions);
}

} // namespace workbench
