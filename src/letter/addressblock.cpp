/*
 * Lays out the address block as boxes in centimetres and uses that one layout three ways. It
 * paints the boxes on the first page, turns them into page-one texts stored with a saved document,
 * and reads them back by key from such texts. addressLines is the only source of positions, so the
 * painted lines and the saved lines sit in the same places.
 */
#include "letter/addressblock.h"

#include "platform/richtext/units.h"

#include <QFont>
#include <QHash>
#include <QFontMetrics>
#include <QPainter>

// Each reference line is a label at 13.5 cm and a value at 16.5 cm. Only the value carries a key,
// and phone, fax and mobile get none, so those are not read back. Tops are fixed, so a line
// switched off leaves a gap; without a customer number, for example, nothing stands at 6.4 cm.
QVector<AddressLine> addressLines(const AddressBlock& b)
{
    QVector<AddressLine> lines = {
        {1.5, 6.0, 12, 0.2, true, true, b.sender, QStringLiteral("Absender")},
        {1.5, 6.4, 12, 0.4, true, false, b.recipient, QStringLiteral("Empfänger")},
        {1.5, 7.0, 12, 0.4, true, false, b.street, QStringLiteral("Adresse")},
        {1.5, 7.7, 12, 0.6, true, false, b.town, QStringLiteral("Plz_Ort")},
    };
    auto reference = [&lines](double top, const QString& label, const QString& value, const QString& key = QString()) {
        lines.append({13.5, top, 3, 0.3, true, false, label});
        lines.append({16.5, top, 3, 0.3, true, false, value, key});
    };
    reference(5.9, QStringLiteral("Projekt:"), b.project, QStringLiteral("Projekt"));
    if (b.showCustomerNo)
        reference(6.4, QStringLiteral("Kunden-Nr.:"), b.customerNo, QStringLiteral("Kunden-Nr"));
    reference(6.9, QStringLiteral("Rechnungs-Nr.:"), b.invoiceNo, QStringLiteral("Rechnungs-Nr"));
    if (b.showPhone)
        reference(7.7, QStringLiteral("Telefon:"), b.phone);
    if (b.showFax)
        reference(8.2, QStringLiteral("Fax:"), b.fax);
    if (b.showMobile)
        reference(8.7, QStringLiteral("Mobil:"), b.mobile);
    reference(9.4, QStringLiteral("Datum:"), b.date, QStringLiteral("Datum"));
    return lines;
}

void paintAddressBlock(QPainter& painter, const AddressBlock& block, const platform::WatermarkContext& context)
{
    // Only the first page gets the block.
    if (context.pageNr != 0)
        return;
    // Centimetres become twips, then pixels as twips × resolution / 1440; for example, 1440 twips
    // at 96 dpi give 96 pixels.
    auto horizontal = [&](double cm) { return platform::mulDiv(platform::cmToTwips(cm), context.xRes, 1440); };
    auto vertical = [&](double cm) { return platform::mulDiv(platform::cmToTwips(cm), context.yRes, 1440); };
    const int left = context.pageRect.left();
    // The page's bottom edge as a Windows rectangle has it: one past the last pixel row.
    const int top = context.pageRect.top() + context.pageRect.height() - vertical(29.7);
    const int offset = vertical(0.1);
    painter.save();
    painter.setPen(Qt::black);
    for (const AddressLine& line : addressLines(block)) {
        QFont font(QStringLiteral("Arial"));
        // The pixel size is at least 1, so a very small resolution never gives a zero font size.
        font.setPixelSize(std::max(1, vertical(line.charHeight)));
        font.setBold(line.bold);
        font.setItalic(line.italic);
        painter.setFont(font);
        const QRect box(left + horizontal(line.left), top + vertical(line.top), horizontal(line.width),
                        vertical(line.charHeight));
        // The white fill covers whatever document content lies under the box, so the text stays
        // readable.
        painter.fillRect(box, Qt::white);
        const QFontMetrics metrics(font, painter.device());
        // The baseline sits at the box top plus 0.1 cm plus the ascent, which puts the glyph tops
        // 0.1 cm inside the box, as addressPageOneTexts also does.
        painter.drawText(QPoint(box.left() + offset, box.top() + offset + metrics.ascent()), line.text);
    }
    painter.restore();
}

std::optional<QString> addressMergeText(const AddressBlock& block, const QString& fieldName)
{
    if (fieldName == QLatin1String("Absender"))
        return block.sender;
    if (fieldName == QStringLiteral("Empfänger"))
        return block.recipient;
    if (fieldName == QLatin1String("Adresse"))
        return block.street;
    if (fieldName == QLatin1String("Plz_Ort"))
        return block.town;
    // Project, numbers and date are not merge fields here.
    return std::nullopt;
}

QList<platform::PageOneText> addressPageOneTexts(const AddressBlock& block)
{
    QList<platform::PageOneText> texts;
    for (const AddressLine& line : addressLines(block)) {
        platform::PageOneText t;
        t.key = line.key;
        t.text = line.text;
        // The text stands 0.1 cm right of and below the box's corner.
        t.boxTwips = QRect(platform::cmToTwips(line.left + 0.1), platform::cmToTwips(line.top + 0.1),
                           platform::cmToTwips(line.width - 0.1), platform::cmToTwips(line.charHeight));
        t.bold = line.bold;
        t.italic = line.italic;
        texts.append(t);
    }
    return texts;
}

bool addressFromPageOneTexts(const QList<platform::PageOneText>& texts, AddressBlock& block)
{
    // The first text for each key wins, and later duplicates and keyless labels are skipped.
    QHash<QString, QString> byKey;
    for (const platform::PageOneText& t : texts)
        if (!t.key.isEmpty() && !byKey.contains(t.key))
            byKey.insert(t.key, t.text);
    // A recipient key marks a document that holds a block; without one, the block is left
    // untouched.
    if (!byKey.contains(QStringLiteral("Empfänger")))
        return false;
    const std::pair<const char16_t*, QString*> fields[] = {
        {u"Absender", &block.sender},     {u"Empfänger", &block.recipient}, {u"Adresse", &block.street},
        {u"Plz_Ort", &block.town},        {u"Projekt", &block.project},     {u"Kunden-Nr", &block.customerNo},
        {u"Rechnungs-Nr", &block.invoiceNo}, {u"Datum", &block.date},
    };
    // Keys that are missing keep the block's current value; for example, a file saved with the
    // customer number hidden keeps the window's customer number.
    for (const auto& [key, field] : fields) {
        const auto it = byKey.constFind(QString::fromUtf16(key));
        if (it != byKey.constEnd())
            *field = *it;
    }
    return true;
}
