#pragma once
// The shape property window `info_eigen`: fifteen value labels that show the properties of the
// last selected shape of the form designer's page as texts. The designer fills them on every change
// of its page's selection, and the layout writers store their captions, so their texts are part of
// the layout file format.
#include "designer/layoutkeys.h"
#include "platform/form.h"

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace platform {
class PageShape;
}


class Tinfo_eigen : public platform::Form {
    Q_OBJECT
public:
    explicit Tinfo_eigen(QWidget* parent = nullptr);

    QFrame* pn_shapedaten;
    QFrame* Panel1;
    QPushButton* btn_textinks; // "Schliessen"

    QLabel* lbl_name;
    QLabel* lbl_shapetext;
    QLabel* lbl_fontname;
    QLabel* lbl_fontcolor;
    QLabel* lbl_fontsize;
    QLabel* lbl_fontstyle;
    QLabel* lbl_aligment;
    QLabel* lbl_lineoutcolor;
    QLabel* lbl_lineoutwidth;
    QLabel* lbl_linecolor;
    QLabel* lbl_linewidth;
    QLabel* lbl_fillcolor;
    QLabel* lbl_usefill;
    QLabel* lbl_autosize;
    QLabel* lbl_visible;

    // The label fill: the labels of the shape's kind from the shape (designer::labelTexts); a
    // bitmap, a group or no shape at all changes nothing.
    void fillFromShape(const platform::PageShape* shape,
                       designer::AlignmentForm alignment = designer::AlignmentForm::Word);
    // Empties the fifteen value labels.
    void clearLabels();

    // Fills the labels from the last selected shape of the designer's page.
    void FormShow();
    void btn_textinksClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tinfo_eigen* info_eigen;
