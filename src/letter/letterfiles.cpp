#include "letter/letterfiles.h"

#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/rtfreader.h"
#include "platform/safefile.h"
#include "platform/errors.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace letter {

namespace {

// The invoice list holds one short line per saved invoice; a file beyond this is no such list.
constexpr qsizetype kMaxListBytes = 16 * 1024 * 1024;

// Characters that no line of the program's text files holds: control characters besides the tab
// (line ends are split off before), and the five bytes that cp1252 leaves unassigned.
bool istSteuerzeichen(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

bool enthaeltSteuerzeichen(const QStringList& lines)
{
    for (const QString& line : lines)
        for (const QChar c : line)
            if (istSteuerzeichen(c))
                return true;
    return false;
}

// The bytes of a file that is about to be replaced; an unreadable one counts as empty.
QByteArray vorhandeneBytes(const QString& path)
{
    try {
        return platform::readFileBytes(path);
    } catch (const platform::KontavoError&) {
        return QByteArray();
    }
}

// Whether the file (read whole just before) starts like RTF.
bool istRtfDatei(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && platform::looksLikeRtf(file.read(4096));
}

} // namespace

QString briefTextDatei(const QString& chosen) { return chosen + QStringLiteral(".rtf"); }

QString briefDatenDateiZumSpeichern(const QString& chosen) { return chosen + QStringLiteral(".dat"); }

QString briefDatenDateiZumLaden(const QString& chosen)
{
    // A name typed without its three-letter extension keeps all of its characters.
    const bool hasExtension = chosen.size() >= 4 && chosen.at(chosen.size() - 4) == QLatin1Char('.');
    return (hasExtension ? chosen.chopped(4) : chosen) + QStringLiteral(".dat");
}

QByteArray briefDatenBytes(const QStringList& sixteenTexts)
{
    QStringList lines = sixteenTexts.mid(0, BriefDatenZeilen);
    while (lines.size() < BriefDatenZeilen)
        lines << QString();
    return platform::textFileBytes(lines);
}

QStringList briefDatenLesen(const QByteArray& bytes, const QString& path)
{
    QStringList lines = platform::splitTextLines(platform::fromCp1252(bytes)).mid(0, BriefDatenZeilen);
    if (enthaeltSteuerzeichen(lines))
        throw platform::KontavoError(
            QStringLiteral("Die Datei \"%1\" ist keine Briefdatei: Sie enthält Steuerzeichen, die in den "
                           "Feldern eines Briefs nicht vorkommen. Die Felder bleiben unverändert.")
                .arg(path));
    while (lines.size() < BriefDatenZeilen)
        lines << QString();
    return lines;
}

bool istBriefDatenDatei(const QByteArray& bytes)
{
    if (!bytes.endsWith("\r\n"))
        return false;
    const QStringList lines = platform::splitTextLines(platform::fromCp1252(bytes));
    return lines.size() == BriefDatenZeilen && bytes.count("\r\n") == BriefDatenZeilen
           && !enthaeltSteuerzeichen(lines);
}

QString nichtSpeicherbareZeichen(const QStringList& texts)
{
    QString found;
    for (const QString& text : texts)
        for (const QChar c : text)
            if (!platform::isCp1252Encodable(c) && !found.contains(c))
                found += c;
    return found;
}

QStringList rechnungslisteLesen(const QByteArray& bytes, const QString& path)
{
    const QString damaged = QStringLiteral("Die Rechnungsliste \"%1\" ist beschädigt (%2). Die Liste und die "
                                           "Datei bleiben unverändert.");
    if (bytes.size() > kMaxListBytes)
        throw platform::KontavoError(damaged.arg(path, QStringLiteral("sie ist viel zu groß")));
    const QStringList entries = platform::splitTextLines(platform::fromCp1252(bytes));
    if (enthaeltSteuerzeichen(entries))
        throw platform::KontavoError(damaged.arg(path, QStringLiteral("sie enthält Steuerzeichen")));
    return entries;
}

QByteArray rechnungslisteBytes(const QStringList& entries) { return platform::textFileBytes(entries); }

QList<bool> markierungenUebertragen(const QStringList& shown, const QList<bool>& shownMarks,
                                    const QStringList& fromFile)
{
    // For every text, the marks of its occurrences in the list, counted from the last one.
    QHash<QString, QList<bool>> marksFromEnd;
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        marksFromEnd[shown[i]] << (i < shownMarks.size() && shownMarks[i]);

    QList<bool> marks(fromFile.size(), false);
    QHash<QString, qsizetype> seenFromEnd;
    for (qsizetype i = fromFile.size() - 1; i >= 0; --i) {
        const qsizetype occurrence = seenFromEnd[fromFile[i]]++;
        const auto it = marksFromEnd.constFind(fromFile[i]);
        if (it != marksFromEnd.constEnd() && occurrence < it->size())
            marks[i] = it->at(occurrence);
    }
    return marks;
}

QStringList unmarkierteEintraege(const QStringList& entries, const QList<bool>& marks)
{
    QStringList rest;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (i >= marks.size() || !marks[i])
            rest << entries[i];
    return rest;
}

bool briefSpeichern(const QString& chosen, const platform::RichTextDocument& dokument,
                    const QStringList& sixteenTexts)
{
    const QString textDatei = briefTextDatei(chosen);
    const QString datenDatei = briefDatenDateiZumSpeichern(chosen);
    // Refused before any question when the program could not open it again.
    const QByteArray text = platform::documentFileBytes(dokument, textDatei);

    const QString fremd = nichtSpeicherbareZeichen(sixteenTexts);
    if (!fremd.isEmpty()
        && !platform::MessageBox::confirm(
            QStringLiteral("Diese Zeichen kann die Briefdatei nicht aufnehmen, sie werden als \"?\" "
                           "gespeichert:\r%1\r\rTrotzdem speichern?")
                .arg(fremd)))
        return false;

    const bool datenDateiDa = QFileInfo(datenDatei).isFile();
    const bool briefDatenDa = datenDateiDa && istBriefDatenDatei(vorhandeneBytes(datenDatei));
    // A closing invoice is stored as a rich-text document under the name as chosen; a letter of
    // the same name would replace it. A letter saved before has its data file beside it.
    if (QFileInfo(textDatei).isFile() && !briefDatenDa) {
        if (platform::looksLikeRtf(vorhandeneBytes(textDatei))
            && !platform::MessageBox::confirm(
                QStringLiteral("Die Datei \"%1\" gibt es schon, und sie ist ein formatiertes Dokument (etwa eine "
                               "gespeicherte Schlussrechnung), kein gespeicherter Brief.\r\rSoll sie trotzdem "
                               "durch diesen Brief ersetzt werden? Wählen Sie sonst einen anderen Namen.")
                    .arg(textDatei)))
            return false;
    }

    if (datenDateiDa && !briefDatenDa
        && !platform::MessageBox::confirm(
            QStringLiteral("Die Datei \"%1\" gibt es schon, und sie enthält keine Briefdaten. "
                           "Vermutlich ist es die Datei, in der ein Projekt gleichen Namens die Nummer "
                           "seiner letzten Abschlagszahlung aufbewahrt.\r\rSoll sie trotzdem durch die "
                           "Daten dieses Briefs ersetzt werden? Wählen Sie sonst einen anderen Namen.")
                .arg(datenDatei)))
        return false;

    platform::SafeFileSet files;
    files.add(textDatei, text);
    files.add(datenDatei, briefDatenBytes(sixteenTexts));
    files.commit();
    return true;
}

GeladenerBrief briefLaden(const QString& chosen)
{
    // The text and the data file are one set: a save that a crash cut short is put right first.
    platform::recoverFolder(QFileInfo(chosen).absolutePath());
    GeladenerBrief brief;
    // A letter is RTF since the letters keep their formatting; one saved before as plain text
    // (cp1252, one paragraph per line) still opens, as its lines.
    brief.dokument = std::make_shared<platform::RichTextDocument>();
    platform::loadDocumentFile(*brief.dokument, chosen);
    brief.formatiert = istRtfDatei(chosen);
    brief.zeilen = platform::blockLines(brief.dokument->body());

    const QString datenDatei = briefDatenDateiZumLaden(chosen);
    if (!QFileInfo(datenDatei).isFile()) {
        brief.datenFehler = QStringLiteral("Zu diesem Brief fehlt die Datei \"%1\" mit den Briefdaten "
                                           "(Betreff, Anrede, Adresse, ...). Die Felder bleiben unverändert.")
                                .arg(datenDatei);
        return brief;
    }
    try {
        brief.daten = briefDatenLesen(platform::readFileBytes(datenDatei), datenDatei);
    } catch (const platform::KontavoError& e) {
        brief.datenFehler = e.message();
    }
    return brief;
}

QStringList rechnungslisteBereinigen(const QString& path, const QStringList& shown, const QList<bool>& shownMarks)
{
    if (!QFileInfo(path).isFile())
        throw platform::KontavoError(
            QStringLiteral("Die Rechnungsliste \"%1\" gibt es noch nicht. Sie entsteht mit der ersten "
                           "gespeicherten Rechnung.")
                .arg(path));
    const QStringList stored = rechnungslisteLesen(platform::readFileBytes(path), path);
    const QStringList rest = unmarkierteEintraege(stored, markierungenUebertragen(shown, shownMarks, stored));
    if (rest.size() != stored.size())
        platform::writeFileSafely(path, rechnungslisteBytes(rest));
    return rest;
}

} // namespace letter
