#pragma once
// The bill-of-quantities files of an invoice file set: base name + ".shd" holds the main positions
// (clb_Lvhaupt), base name + ".sld" the positions (clb_lvpos). Both are text files with one
// comma-text line per list item, holding all texts of the item. Failures raise the platform's file
// errors (FileOpenError, InOutError). The customer list ("kdndat.dat") is stored the same way.
#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

namespace platform {
class ColumnListBox;
}

namespace workbench {

// Raises a KontavoError naming the first character of texts that a list file cannot hold: one
// outside the Windows code page (it would be written as "?"), or a line break or NUL (the item
// would no longer read back as one line). Checked when an item is added to a list that is stored.
void requireStorableTexts(const QStringList& texts);

// The file for list: one comma-text line per item, in list order.
QByteArray columnListBytes(const platform::ColumnListBox& list);
// Rewrites path with one comma-text line per item of list, in list order.
void writeColumnListFile(const QString& path, const platform::ColumnListBox& list);
// Empties list, then adds one item per line of path, the line read as comma text. An empty line
// gives an item without texts. A file of more than 200,000 lines is refused, as are the files the
// text file reader refuses. On a failed read the list stays empty.
void readColumnListFile(const QString& path, platform::ColumnListBox& list);

// Writes base".shd" from mainPositions and base".sld" from positions, both or neither. A symbolic
// link in place of either is replaced, never written through.
void writeLvFiles(const QString& base, const platform::ColumnListBox& mainPositions,
                  const platform::ColumnListBox& positions);
// The items of a list file, one per line, each line read as comma text; refused like
// readColumnListFile() refuses a file.
using ListItems = QList<QStringList>;
ListItems readColumnListItems(const QString& path);
// The list becomes items.
void fillColumnList(platform::ColumnListBox& list, const ListItems& items);

// Both bill-of-quantities files of base read, or the error of the first that cannot be.
struct LvItems {
    ListItems mainPositions; // base".shd"
    ListItems positions;     // base".sld"
};
LvItems readLvItems(const QString& base);

// Empties both lists, then reads base".shd" into mainPositions and base".sld" into positions.
// A file that cannot be read stops the reading with its error; a list not read stays empty, so no
// list of an earlier invoice survives a failed open.
void readLvFiles(const QString& base, platform::ColumnListBox& mainPositions, platform::ColumnListBox& positions);

} // namespace workbench
