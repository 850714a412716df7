#pragma once
// The grid page preview `PagePreview`: the printed pages of the measurement sheet or of the line
// items, as the opener prepared them (size, print button caption, print title), with a button
// that prints what it shows. Closing sets the column widths of both grids back to fixed values.
#include "platform/form.h"

class QToolButton;
class QWidget;

namespace platform {
class PageBox;
class StringGrid;
}

class TPagePreview : public platform::Form {
    Q_OBJECT
public:
    explicit TPagePreview(QWidget* parent = nullptr);

    platform::PageBox* PaintBox1; // pages of the measurement sheet `aufmass_grid`
    platform::PageBox* PaintBox2; // pages of the line items `asg1_grid`
    QWidget* AdvPanel1;
    QToolButton* btn_gridprint;

    // Column widths that closing sets.
    static constexpr int kAufmassWidths[12] = {84, 222, 69, 51, 51, 51, 51, 43, 43, 0, 80, 45};
    static constexpr int kLineItemWidths[6] = {90, 300, 90, 65, 100, 130};

    // The box the opener made visible lays out its grid's pages anew.
    void PaintBox1Paint();
    void PaintBox2Paint();
    void FormClose();
    // Prints the pages of the box that is shown.
    void btn_gridprintClick();
    // Makes a box fill the window and shows it (what the openers do).
    void showBox(platform::PageBox* box);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    platform::PageBox* shownBox() const;
};

extern TPagePreview* PagePreview;
