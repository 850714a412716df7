/*
 * Checks a name against the rules for a file name in a folder and returns the first rule it breaks
 * as a German message, or an empty text when it breaks none. The checks run in a fixed order: "/",
 * control characters, "." and "..", a leading dot, then length. shownName() makes a name fit for a
 * message.
 */
#include "platform/filenames.h"

#include <QFile>

namespace platform {

QString fileNameProblem(const QString& name, const QString& extension, bool hiddenAllowed)
{
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("darf kein \"/\" enthalten.");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("darf keine Steuerzeichen wie einen Zeilenumbruch enthalten.");
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("darf nicht \".\" oder \"..\" sein.");
    if (!hiddenAllowed && name.startsWith(QLatin1Char('.')))
        return QStringLiteral("darf nicht mit einem Punkt beginnen (das ergäbe versteckte Dateien).");
    // The limit counts encoded bytes, not characters, so the name and extension are measured
    // together; a character that encodes to two bytes counts twice.
    const qsizetype bytes = QFile::encodeName(name + extension).size();
    if (bytes > kMaxFileNameBytes)
        return QStringLiteral("ist zu lang: ein Dateiname hat höchstens %1 Zeichen (Umlaute zählen doppelt).")
            .arg(kMaxFileNameBytes - QFile::encodeName(extension).size());
    return QString();
}

QString shownName(const QString& name)
{
    QString shown = name.left(80);
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    // A 100-character name shows its first 80 characters plus "…"; a name of exactly 80 characters
    // shows no ellipsis.
    return name.size() > 80 ? shown + QStringLiteral("…") : shown;
}

} // namespace platform
