/*
 * Works out, from a folder's file names and from plain texts, how far a project's progress
 * payments have got and which invoice file set already exists. highestSavedAz scans the folder's
 * file names for the highest saved number, and projectLock takes the largest of that number, the
 * window's text and the stored text. existingSetFile probes the set's extensions in a fixed order,
 * and headingToStore picks between the opened heading and the shown one. sameFileSet compares two
 * set bases by the real path of their ".srd" file.
 */
#include "workbench/azstand.h"

#include "shared/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace workbench {

namespace {

// existingSetFile probes these in this order and returns the first hit, so the order decides which
// file is reported when several exist.
const QStringList kSetExtensions = {QStringLiteral(".srd"), QStringLiteral(".sdd"), QStringLiteral(".spd"),
                                    QStringLiteral(".sad"), QStringLiteral(".szd"), QStringLiteral(".shd"),
                                    QStringLiteral(".sld")};

// The number of a whole-number text; 0 for anything else (and for negative numbers).
qlonglong wholeOrZero(const QString& text)
{
    try {
        // A negative result is clamped to 0, and an exception of any type from the parse also
        // gives 0.
        return std::max(0, shared::parseWholeNumber(text));
    } catch (...) {
        return 0;
    }
}

} // namespace

int highestSavedAz(const QString& folder, const QString& project)
{
    if (folder.isEmpty() || project.isEmpty())
        return 0;
    const QString tail = QStringLiteral(".AZ_") + project + QStringLiteral(".srd");
    int highest = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // A name no longer than the tail has no digits before it, so "<tail>" alone is skipped.
        // Example: project "P7", file "12.AZ_P7.srd" leaves the digits "12".
        if (name.size() <= tail.size() || !name.endsWith(tail))
            continue;
        const QStringView digits = QStringView(name).first(name.size() - tail.size());
        // Only bare digits count; signs, blanks or other characters that toInt might accept make
        // the name be ignored.
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        // ok is false when the digits overflow int, so an overlong run of digits is skipped rather
        // than counted.
        const int n = digits.toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest;
}

QString projectLock(const QString& lock, const QString& stored, int highestSaved)
{
    // Example: lock "", stored "" and highestSaved 0 give a highest of 0, and the empty lock then
    // yields "0".
    const qlonglong highest = std::max({wholeOrZero(lock), wholeOrZero(stored), qlonglong(std::max(highestSaved, 0))});
    // The window's own text stays as it is when it is the highest ("03" is not rewritten as "3").
    if (wholeOrZero(lock) == highest && !lock.trimmed().isEmpty())
        return lock;
    return QString::number(highest);
}

QString existingSetFile(const QString& base)
{
    for (const QString& extension : kSetExtensions) {
        const QFileInfo info(base + extension);
        // exists() follows links, so a dangling link reports false; isSymLink still counts it as
        // present.
        if (info.exists() || info.isSymLink())
            return info.filePath();
    }
    return QString();
}

QString headingToStore(const QString& shown, const QString& az, const OpenedHeading* opened)
{
    // Without an opened invoice (null), the shown heading is always stored.
    if (opened && shown == opened->shown && az == opened->az)
        return opened->own;
    return shown;
}

bool sameFileSet(const QString& base, const QString& loaded)
{
    if (base.isEmpty() || loaded.isEmpty())
        return false;
    // canonicalFilePath is empty when the file is missing, so the comparison falls back to the
    // cleaned absolute paths of the two bases.
    const QString a = QFileInfo(base + QStringLiteral(".srd")).canonicalFilePath();
    const QString b = QFileInfo(loaded + QStringLiteral(".srd")).canonicalFilePath();
    if (!a.isEmpty() && !b.isEmpty())
        return a == b;
    return QDir::cleanPath(QFileInfo(base).absoluteFilePath()) == QDir::cleanPath(QFileInfo(loaded).absoluteFilePath());
}

} // namespace workbench
