#include "preview/rechnung_xls.h"

#include "designer/formbuild.h"
#include "shared/amounts.h"

#include <cmath>

namespace preview {

namespace {

const QString kNbsp(shared::kNoBreakSpace);

QString join(std::initializer_list<QString> parts)
{
    return shared::noBreakJoin(QStringList(parts));
}

bool isAmountRow(int row)
{
    switch (row) {
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
    case 40: return true;
    default: return false;
    }
}

} // namespace

QString xlsAmount(const QString& amount) { return shared::pageAmount(amount, 12, QStringLiteral("Euro")); }

XlsInvoice invoiceCells(const designer::FormValues& v)
{
    XlsInvoice x;
    const auto cell = [&x](int col, int row, const QString& text) { x.cells.push_back({col, row, text}); };
    const auto merge = [&x](int col, int row, int cols, int rows) { x.merges.push_back({col, row, cols, rows}); };
    const auto pair = [&cell](int row, const QString& label, const QString& value) {
        cell(5, row, label);
        cell(7, row, value);
    };

    x.logo = {0, 0, 8, 5};
    merge(0, 0, 8, 5);

    // Company name and customer block; the merges stand whether or not their cell is written.
    merge(0, 9, 3, 1);
    cell(0, 9, v.name);
    // The customer block as the invoice page prints it: the page's texts under the page's switches.
    const designer::LoaderRules page = designer::LoaderRules::invoicePage();
    const auto pageText = [&](int item) { return designer::itemText(item, v, page.composition); };
    const auto customerLine = [&](int row, int cols, int item) {
        merge(0, row, cols, 1);
        if (designer::itemPresence(item, v, page) == designer::Presence::Shown)
            cell(0, row, pageText(item));
    };
    customerLine(12, 3, 42); // name
    customerLine(13, 3, 43); // second name line
    customerLine(14, 3, 44); // street
    customerLine(15, 3, 45); // second address line
    customerLine(17, 4, 46); // postcode and town

    // Invoice data and company contacts.
    // The heading the invoice page carries ("<n>.AZ"), so that one invoice has one number.
    pair(9, QStringLiteral("Rechnung"), pageText(54));
    pair(11, QStringLiteral("Projekt:"), v.projekt);
    pair(12, QStringLiteral("Rechnungs-Nr.:"), v.rechnr);
    pair(13, QStringLiteral("Rechnungsdatum:"), v.rechdatum);
    if (v.chkZeitraum)
        pair(14, QStringLiteral("Rechnungszeitraum:"), v.leistungzeit1 + QLatin1Char('-') + v.leistungzeit2);
    if (v.chkKnr)
        pair(15, QStringLiteral("Kunden-Nr.:"), v.knr);
    if (v.chkTel)
        pair(17, QStringLiteral("Telefon:"), v.tel);
    if (v.chkFax)
        pair(18, QStringLiteral("Fax:"), v.fax);
    if (v.chkMobil)
        pair(19, QStringLiteral("Mobil:"), v.mobil);

    // Footer lines of the company.
    if (v.chkInhkto || (v.chkBank && v.chkBlz && v.chkKto)) {
        merge(0, 55, 8, 1);
        cell(0, 55, join({QStringLiteral("Kto-Inh:"), v.inhkto, QStringLiteral("-"), QStringLiteral("Bank:"), v.bank,
                          QStringLiteral("-"), QStringLiteral("BLZ:"), v.blz, QStringLiteral("-"),
                          QStringLiteral("Kto.Nr.:"), v.kto}));
    }
    if (v.chkSteuer || v.chkHandel || v.chkInh) {
        merge(0, 54, 8, 1);
        cell(0, 54, join({QStringLiteral("Inhaber:"), v.inh, QStringLiteral("-"), QStringLiteral("Steuer-Nr.:"),
                          v.steuer, QStringLiteral("-"), QStringLiteral("HandelsRegister:"), v.handel,
                          QStringLiteral("-"), QStringLiteral("Ust IDNr.:"), v.ust}));
    }
    if (v.chkEmail || v.chkWeb) {
        merge(0, 56, 8, 1);
        cell(0, 56, join({QStringLiteral("EMail:"), v.email, QStringLiteral("-"), QStringLiteral("Web:"), v.web}));
    }

    // Totals.
    pair(25, QStringLiteral("Nettosumme:"), xlsAmount(v.netto));
    if (shared::amountShown(v.skonto)) {
        pair(26, join({QStringLiteral("Skonto"), v.skPro, QStringLiteral("%:")}), xlsAmount(v.skonto));
        cell(7, 27, v.zwsumme + kNbsp + kNbsp + QStringLiteral("Euro"));
    }
    if (shared::amountShown(v.mwst))
        pair(28, join({QStringLiteral("Mwst"), v.mwPro, QStringLiteral("%:")}), xlsAmount(v.mwst));
    pair(30, QStringLiteral("Bruttosumme:"), xlsAmount(v.brutto));
    if (shared::amountShown(v.azsumme))
        pair(31, QStringLiteral("Erhaltene AZ :"), QLatin1Char('-') + xlsAmount(v.azsumme));
    pair(40, QStringLiteral("Rechnungssumme:"), xlsAmount(v.endsumme));

    merge(0, 44, 8, 2);
    cell(0, 44, v.rsatz + kNbsp + v.rsatz2);
    return x;
}

XlsCellFont invoiceCellFont(int col, int row)
{
    XlsCellFont f;
    const auto own = [&f](int size, bool bold, bool underline = false, QColor color = Qt::black) {
        f.own = true;
        f.size = size;
        f.bold = bold;
        f.underline = underline;
        f.color = color;
    };
    if (col == 0) {
        switch (row) {
        case 9: own(7, true, false, QColor(0, 0, 255)); break;
        case 12:
        case 14:
        case 17: own(11, true); break;
        case 13: own(10, true); break;
        case 15: own(9, true); break;
        case 44: own(10, true); break;
        case 54:
        case 55:
        case 56: own(6, true); break;
        default: break;
        }
    } else if (col == 5) {
        if (row == 9)
            own(11, true);
        else if (row >= 11 && row <= 19)
            own(8, true);
        else if (isAmountRow(row))
            own(10, true);
    } else if (col == 7) {
        if (row == 9)
            own(11, false);
        else if (row == 30 || row == 40)
            own(10, true, true);
        else if (isAmountRow(row))
            own(10, true);
    }
    return f;
}

std::array<int, kXlsCols> fitTexts(XlsInvoice& x, const std::function<double(const QString&, const XlsCellFont&)>& textWidth)
{
    // Room a spreadsheet keeps free beside a cell's text, and a margin for readers whose
    // substitute font runs a little wider than the one measured.
    constexpr double kPadding = 8;
    constexpr double kMargin = 1.05;
    std::array<int, kXlsCols> widths = kXlsColWidths;
    const auto blockAt = [&x](int col, int row) -> XlsMerge* {
        for (XlsMerge& m : x.merges)
            if (m.col == col && m.row == row)
                return &m;
        return nullptr;
    };
    // Whether a cell holds a text or lies in a block.
    const auto taken = [&x](int col, int row) {
        for (const XlsCell& c : x.cells)
            if (c.row == row && c.col == col && !c.text.isEmpty())
                return true;
        for (const XlsMerge& m : x.merges)
            if (col >= m.col && col < m.col + m.cols && row >= m.row && row < m.row + m.rows)
                return true;
        return false;
    };
    const auto room = [&widths](int first, int last) {
        int sum = 0;
        for (int col = first; col <= last; ++col)
            sum += widths[size_t(col)];
        return sum;
    };
    for (const XlsCell& c : x.cells) {
        if (c.text.isEmpty())
            continue;
        const double need = textWidth(c.text, invoiceCellFont(c.col, c.row)) * kMargin + kPadding;
        const Qt::Alignment alignment = invoiceCellAlignment(c.col, c.row);
        if (XlsMerge* m = blockAt(c.col, c.row)) {
            // A block of one row grows over the empty cells to its right as far as its text needs.
            if (m->rows == 1 && alignment == Qt::AlignLeft) {
                while (room(m->col, m->col + m->cols - 1) < need && m->col + m->cols < kXlsCols
                       && !taken(m->col + m->cols, m->row))
                    ++m->cols;
            }
            const int last = std::min(kXlsCols - 1, m->col + m->cols - 1);
            const int have = room(m->col, last) * m->rows; // a block of several rows wraps
            if (need > have)
                widths[size_t(last)] += int(std::ceil((need - have) / m->rows));
            continue;
        }
        // Outside a block a text runs on into the empty cells beside it: to the right when it is
        // left-aligned, to the left when right-aligned.
        int first = c.col, last = c.col;
        if (alignment == Qt::AlignLeft) {
            while (last + 1 < kXlsCols && !taken(last + 1, c.row))
                ++last;
        } else if (alignment == Qt::AlignRight) {
            while (first > 0 && !taken(first - 1, c.row))
                --first;
        }
        const int have = room(first, last);
        if (need > have)
            widths[size_t(c.col)] += int(std::ceil(need - have));
    }
    return widths;
}

Qt::Alignment invoiceCellAlignment(int col, int row)
{
    if (row >= 54 && row <= 56)
        return Qt::AlignHCenter;
    if (col == 7 && isAmountRow(row))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace preview
