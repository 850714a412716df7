#pragma once
// The workbook view (the role of TMS's TAdvGridWorkbook): every sheet of a workbook as a tab with
// its cells, merged blocks, fonts, alignment, column widths, row heights and pictures. Cells can
// be edited; edits stay in the view and are saved nowhere. A new view shows three empty sheets
// "Sheet 1", "Sheet 2" and "Sheet 3".
#include "platform/xls/workbook.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <memory>

namespace platform {

class PictureDecoder;

// One sheet as a table model: display text, font, colour and alignment per cell.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Whether the cell's text breaks into lines.
    static constexpr int WrapRole = Qt::UserRole + 1;

    SheetModel(std::shared_ptr<const xls::Workbook> workbook, int sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const xls::Sheet& sheet() const;
    // The text the cell shows (an edit replaces it).
    QString text(int row, int col) const;

    // Column letters: 0 "A", 25 "Z", 26 "AA".
    static QString columnName(int col);

private:
    const xls::Cell* cellAt(int row, int col) const;

    std::shared_ptr<const xls::Workbook> m_workbook;
    int m_sheet;
    int m_rows;
    int m_cols;
    QHash<quint32, int> m_index;       // row << 8 | col -> cell
    QHash<quint32, QString> m_edits;
};

// The table of one sheet, with its pictures drawn over the cells.
class SheetView : public QTableView {
    Q_OBJECT
public:
    // pictures holds the sheet's pictures decoded (a null image for one that is not shown).
    SheetView(std::shared_ptr<const xls::Workbook> workbook, int sheet, const std::vector<QImage>& pictures,
              QWidget* parent = nullptr);
    SheetModel* sheetModel() const { return m_model; }
    int pictureCount() const { return int(m_pictures.size()); }
    // Where picture i lies in the viewport now.
    QRect pictureRect(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int edge(int index, int offset, int unit, bool horizontal) const;

    SheetModel* m_model;
    std::vector<std::pair<xls::Picture, QImage>> m_pictures;
};

class WorkbookView : public QTabWidget {
    Q_OBJECT
public:
    explicit WorkbookView(QWidget* parent = nullptr);

    // Replaces all sheets by those of workbook. Its pictures are decoded at the size they are
    // drawn as the sheets open, within kMostPicturePixels together; a workbook whose pictures need
    // more raises XlsError and leaves the view as it was.
    void setWorkbook(xls::Workbook workbook);
    // Back to the three empty sheets.
    void clearWorkbook();

    int sheetCount() const;
    QString sheetName(int i) const;
    SheetView* sheetView(int i) const;

    // The picture of a stored picture (PNG, JPEG or a bitmap without its file header), at most
    // atMost pixels (empty: as stored), counted against decoder's budget when given; a null image
    // for one that does not read. Throws XlsError when it is too large or over the budget.
    static QImage pictureImage(const xls::Picture& picture, QSize atMost = QSize(), PictureDecoder* decoder = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    static std::vector<std::vector<QImage>> decodePictures(const xls::Workbook& workbook);
    // The three empty sheets of a new view are made when first shown or asked for.
    void makePendingSheets() const;
    bool m_emptyPending = false;
};

} // namespace platform
