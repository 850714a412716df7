/*
 * Builds the German messages carried by XlsError. reason picks the sentence for each kind; the two
 * constructors put an opening sentence before it, one general and one naming the file by its name
 * alone, and keep the kind so a caller can rethrow it with a file name.
 */
#include "platform/xls/xlserror.h"

#include "platform/readlimits.h"

#include <QFileInfo>

namespace platform::xls {

QString XlsError::reason(Kind kind)
{
    switch (kind) {
    case NotXls: return QStringLiteral("Sie ist keine Excel-Datei im Format .xls.");
    case Xlsx:
        return QStringLiteral("Sie ist eine Excel-Arbeitsmappe im neueren Format .xlsx; gelesen werden nur "
                              ".xls-Dateien.");
    case Damaged: return QStringLiteral("Sie ist beschädigt oder unvollständig.");
    case ChainLoop: return QStringLiteral("Sie ist beschädigt: eine Kette ihrer Sektoren läuft im Kreis.");
    case TooLarge: return QStringLiteral("Sie ist beschädigt: sie gibt eine unmögliche Größe an.");
    case Encrypted: return QStringLiteral("Sie ist mit einem Kennwort geschützt.");
    case OldVersion:
        return QStringLiteral("Sie stammt aus einer Excel-Version vor Excel 5; gelesen werden Dateien ab Excel 5.");
    case NoWorkbook: return QStringLiteral("Sie enthält keine Excel-Arbeitsmappe.");
    case TooManyCells: return QStringLiteral("Sie enthält mehr Zellen, als das Programm anzeigen kann.");
    case TooManySheets: return QStringLiteral("Sie enthält mehr als 1000 Tabellenblätter.");
    case FileTooLarge: return QStringLiteral("Sie ist größer als 200 MB.");
    case NotAFile: return QStringLiteral("Sie ist keine gewöhnliche Datei.");
    case PictureTooLarge:
        // The limit is shown in millions of pixels: kLargestStoredPicturePixels divided by
        // 1,000,000.
        return QStringLiteral("Ein Bild in ihr hat mehr als %1 Millionen Bildpunkte.").arg(kLargestStoredPicturePixels / 1000000);
    case PicturesTooLarge:
        return QStringLiteral("Ihre Bilder sind zusammen zu groß, um sie anzuzeigen.");
    }
    // A value outside the enumeration gets no reason, so the message is only the opening sentence.
    return QString();
}

XlsError::XlsError(Kind kind)
    : KontavoError(QStringLiteral("Die Excel-Datei kann nicht gelesen werden. ") + reason(kind)), m_kind(kind)
{
}

// QFileInfo::fileName drops the folders, so the message names the file without its path.
XlsError::XlsError(Kind kind, const QString& fileName)
    : KontavoError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. ").arg(QFileInfo(fileName).fileName())
                   + reason(kind)),
      m_kind(kind)
{
}

} // namespace platform::xls
