#pragma once
// The recipient's address and the letter's reference data, painted behind the first page of the
// letter window's editors, and the merge fields they answer.
#include "platform/richtext/pagepainter.h"
#include "platform/richtext/richtextdocument.h"

#include <QString>
#include <optional>

class QPainter;

struct AddressBlock {
    QString sender;
    QString recipient;
    QString street;
    QString town;
    QString project;
    QString customerNo;
    QString invoiceNo;
    QString date;
    QString phone;
    QString fax;
    QString mobile;
    bool showCustomerNo = true;
    bool showPhone = true;
    bool showFax = true;
    bool showMobile = true;
};

// One line of the block: its box in centimetres from the page's top-left edge, the height of its
// characters in centimetres, bold/italic, and its text.
struct AddressLine {
    double left, top, width, charHeight;
    bool bold, italic;
    QString text;
    QString key = QString(); // the block's own field it shows; empty for labels and company data
};

// The lines painted for a block, in painting order (lines switched off are left out).
QVector<AddressLine> addressLines(const AddressBlock& block);

// Paints the block on page 0 (other pages: nothing): white boxes, then the texts; centimetres
// become pixels by MulDiv of their twips with the context's resolution.
void paintAddressBlock(QPainter& painter, const AddressBlock& block, const platform::WatermarkContext& context);

// The merge fields "Absender", "Empfänger", "Adresse" and "Plz_Ort" (exact names); other names
// get no text.
std::optional<QString> addressMergeText(const AddressBlock& block, const QString& fieldName);

// The block as texts fixed on page 1 of a saved document (the lines painted, at their places), so
// that the file keeps the address and reference data it was written with.
QList<platform::PageOneText> addressPageOneTexts(const AddressBlock& block);
// The block's own fields (sender, recipient, street, town, project, customer and invoice number,
// date) read back from a document's page-one texts into block; false, leaving block as it is,
// when the document holds no address block (a file written before the block was kept, or one from
// elsewhere).
bool addressFromPageOneTexts(const QList<platform::PageOneText>& texts, AddressBlock& block);
