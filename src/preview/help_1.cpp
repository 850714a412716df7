/*
 * Works in two modes, chosen in FormShow by which view is not hidden: only rech_grid means export,
 * and only excel_wbook means load a workbook. For the export, rechnung_fuellen takes the invoice
 * cells from invoiceCells, widens the columns with fitTexts as measured by xlsTextWidth, then puts
 * merges, the logo and the texts into the grid. The grid is then written as .xls through
 * rechnungExcelIO1, whose font and alignment callbacks route to the two handlers here. The 1 ms
 * timer's switch starts on; while it is on, the window closes at the first tick after its FormShow
 * work, dialogs included, is done. Closing frees the logo.
 */
#include "preview/help_1.h"

#include "designer/pageitems.h"
#include "platform/application.h"
#include "platform/handler.h"
#include "platform/page/shapes.h"
#include "platform/stringgrid.h"
#include "platform/workbookview.h"
#include "platform/xls/xlsfile.h"
#include "preview/rechnung_xls.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Thelp_info* help_info = nullptr;

namespace {

// The width in pixels of a text in a cell's font on a sheet shown at 96 dots per inch.
double xlsTextWidth(const QString& text, const preview::XlsCellFont& cell)
{
    // Metrics taken on an image rather than the screen do not change with the display's scaling,
    // so the widths fit the sheet.
    static const QImage sheet(1, 1, QImage::Format_RGB32); // 96 dots per inch
    QFont font(QStringLiteral("Tahoma"));
    // A cell with no font of its own still carries size 8 and no bold, which matches the grid's
    // Tahoma 8.
    font.setPointSize(cell.size);
    font.setBold(cell.bold);
    font.setUnderline(cell.underline);
    return QFontMetricsF(font, &sheet).horizontalAdvance(text);
}

} // namespace

Thelp_info::Thelp_info(QWidget* parent) : platform::Form(QStringLiteral("help_info"), QString(), parent)
{
    setClientSize(600, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    rech_grid = new platform::StringGrid(this);
    rech_grid->setObjectName(QStringLiteral("rech_grid"));
    rech_grid->setColCount(preview::kXlsCols);
    rech_grid->setRowCount(preview::kXlsRows);
    rech_grid->setFixedRows(0);
    rech_grid->setDefaultColWidth(70);
    for (int col = 0; col < preview::kXlsCols; ++col)
        rech_grid->setColWidth(col, preview::kXlsColWidths[size_t(col)]);
    rech_grid->setDefaultRowHeight(19);
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPointSize(8);
    rech_grid->setFont(gridFont);
    // Two decimals for the grid's float format.
    rech_grid->setFloatFormat(QStringLiteral("%.2f"));
    rech_grid->hide();
    layout->addWidget(rech_grid, 1);

    rechnungExcelIO1.setGrid(rech_grid);
    rechnungExcelIO1.getCellFont = [this](int col, int row, QFont& font, QColor& color) {
        rech_gridGetCellColor(col, row, font, color);
    };
    rechnungExcelIO1.getAlignment = [this](int col, int row, Qt::Alignment& alignment) {
        rech_gridGetAlignment(col, row, alignment);
    };

    excel_wbook = new platform::WorkbookView(this);
    excel_wbook->setObjectName(QStringLiteral("excel_wbook"));
    layout->addWidget(excel_wbook, 1);

    pn_excel = new QWidget(this);
    pn_excel->setObjectName(QStringLiteral("pn_excel"));
    auto* panel = new QHBoxLayout(pn_excel);
    btn_ende_1 = new QPushButton(QStringLiteral("Schliessen"), pn_excel);
    btn_ende_1->setObjectName(QStringLiteral("btn_ende_1"));
    panel->addStretch(1);
    panel->addWidget(btn_ende_1);
    pn_excel->hide();
    layout->addWidget(pn_excel);

    Timer_prn = new QTimer(this);
    Timer_prn->setObjectName(QStringLiteral("Timer_prn"));
    // The timer is only set up here; showEvent or setTimer_prnEnabled starts it.
    Timer_prn->setInterval(1);

    platform::connectHandler(btn_ende_1, &QPushButton::clicked, this, &Thelp_info::btn_ende_1Click);
    platform::connectHandler(Timer_prn, &QTimer::timeout, this, &Thelp_info::Timer_prnTimer);
}

Thelp_info::~Thelp_info() = default;

void Thelp_info::setTimer_prnEnabled(bool enabled)
{
    m_timerEnabled = enabled;
    // Switching the timer on while the window is hidden only records the switch; showEvent starts
    // the timer on the next showing.
    if (enabled && isVisible())
        Timer_prn->start();
    else if (!enabled)
        Timer_prn->stop();
}

void Thelp_info::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    platform::runHandler([this] { FormShow(); });
    // The timer ticks only while the window is showing: switched on, it closes the window at its
    // first tick.
    if (m_timerEnabled)
        Timer_prn->start();
}

void Thelp_info::hideEvent(QHideEvent* event)
{
    Timer_prn->stop();
    Form::hideEvent(event);
}

void Thelp_info::done(int result)
{
    platform::runHandler([this] { FormClose(); });
    Form::done(result);
}

void Thelp_info::FormShow()
{
    const bool wbookShown = !excel_wbook->isHidden();
    const bool gridShown = !rech_grid->isHidden();
    // When both views are shown, or both hidden, nothing happens.
    if (!wbookShown && gridShown)
        rechnung_xls();
    else if (wbookShown && !gridShown)
        excel_laden();
}

// Releasing the logo picture makes holdsLogo false until the next export.
void Thelp_info::FormClose() { m_logo.reset(); }

void Thelp_info::rechnung_fuellen()
{
    preview::XlsInvoice invoice = preview::invoiceCells(designer::FormValues::fromWindows());
    // Blocks and columns as wide as the texts need, so that a spreadsheet shows each of them whole.
    const std::array<int, preview::kXlsCols> widths = preview::fitTexts(invoice, xlsTextWidth);
    // Texts, merges and pictures from an earlier export are cleared so that a second export starts
    // from an empty grid.
    rech_grid->clear();
    rechnungExcelIO1.clearMerges();
    rechnungExcelIO1.clearPictures();
    for (int col = 0; col < preview::kXlsCols; ++col)
        rech_grid->setColWidth(col, widths[size_t(col)]);

    auto logo = std::make_unique<platform::BitmapShape>();
    logo->loadFromFile(platform::programFile(QStringLiteral("stlogo.bmp")));
    // m_logo keeps the picture object until FormClose. By the header's note, a logo that cannot be
    // read raises here, after the grid was already cleared.
    m_logo = std::move(logo);

    for (const preview::XlsMerge& m : invoice.merges)
        rechnungExcelIO1.mergeCells(m.col, m.row, m.cols, m.rows);
    rechnungExcelIO1.addCellPicture(invoice.logo.col, invoice.logo.row, m_logo->picture());
    for (const preview::XlsCell& c : invoice.cells)
        rech_grid->setCell(c.col, c.row, c.text);
}

void Thelp_info::rechnung_xls()
{
    rechnung_fuellen();
    const designer::FormValues values = designer::FormValues::fromWindows();
    SaveDialog1.Title = QStringLiteral("Aufmass als *.xls speichern");
    SaveDialog1.Filter = QStringLiteral("XLS (*.xls)|*.xls|");
    SaveDialog1.DefaultExt = QStringLiteral(".xls");
    // For example, az "12" and projekt "Hallenbau" propose the name "12_Hallenbau_R".
    SaveDialog1.FileName = values.az + QLatin1Char('_') + values.projekt + QStringLiteral("_R");
    // A cancel leaves the grid filled but writes no file.
    if (!SaveDialog1.execute())
        return;
    // An existing file is replaced without a question; the safe writer keeps it until the new
    // one is complete.
    rechnungExcelIO1.xlsExport(SaveDialog1.FileName);
}

void Thelp_info::excel_laden()
{
    OpenDialog1.Title = QStringLiteral("Excel-Datei öffnen als *.xls speichern");
    OpenDialog1.Filter = QStringLiteral("XLS (*.xls)|*.xls|");
    OpenDialog1.DefaultExt = QStringLiteral(".xls");
    if (!OpenDialog1.execute())
        return;
    // Read first: a file that cannot be read leaves the view as it was.
    excel_wbook->setWorkbook(platform::xls::readWorkbookFile(OpenDialog1.FileName));
}

void Thelp_info::rech_gridGetCellColor(int col, int row, QFont& font, QColor& color)
{
    const preview::XlsCellFont f = preview::invoiceCellFont(col, row);
    // Cells without a font of their own keep the grid's font and colour. For example, column 0,
    // row 9 gets bold 7-point blue.
    if (!f.own)
        return;
    font.setPointSize(f.size);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    color = f.color;
}

void Thelp_info::rech_gridGetAlignment(int col, int row, Qt::Alignment& alignment)
{
    // For example, column 7 of row 30 is right-aligned, and rows 54 to 56 are centred in every
    // column.
    alignment = preview::invoiceCellAlignment(col, row);
}

void Thelp_info::Timer_prnTimer()
{
    // A tick that arrives after the window was hidden does nothing.
    if (isVisible())
        close();
}

void Thelp_info::btn_ende_1Click()
{
    // The switch stays on after this close, so the next showing also closes itself once its work
    // is done.
    setTimer_prnEnabled(true);
    close();
}
