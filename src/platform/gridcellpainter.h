#pragma once
// Paints one cell of a grid model as the grid widget shows it: background, grid lines, the text in
// its font, colour and alignment. The widget, the grid page preview and printing all paint with it.
#include "platform/gridmodel.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>

#include <vector>

class QPainter;
class QPaintDevice;

namespace platform {

// How a grid looks: fonts and colours of header, body and footer, column alignments, and the
// selection colours.
struct GridCellLook {
    QFont cellFont;
    QFont fixedFont;
    QFont footerFont;
    QColor fixedColor = QColor(240, 240, 240);
    QColor footerColor = QColor(240, 240, 240);
    QColor cellBackground = Qt::white;
    QColor gridLineColor = QColor(192, 192, 192);
    std::vector<Qt::Alignment> alignments; // per column; missing ones are left-aligned
    bool multiLine = false;
    QPalette palette;                      // selection colours
    bool focused = false;                  // the grid has the focus: the selection hides own colours
};

// Paints cell (col, row) of model into rect; selected paints it highlighted.
void paintGridCell(QPainter& painter, const QRect& rect, const GridModel& model, const GridCellLook& look,
                   int col, int row, bool selected = false);

} // namespace platform
