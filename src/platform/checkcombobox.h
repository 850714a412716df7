#pragma once
// A drop-down check list: a combo box whose entries each carry a mark that the user sets and
// clears in the dropped-down list (a click or the space bar; the list stays open while marking).
// The edit part shows the marked entries between "[" and "]", separated by ",".
#include <QComboBox>
#include <QList>
#include <QStringList>

namespace platform {

class CheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget* parent = nullptr);

    // Every entry added, by any of QComboBox's ways, starts unmarked.
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    QList<bool> marks() const;
    QStringList items() const;
    // "[a,b]": the marked entries' texts; "[]" without a mark.
    QString checkedText() const;

    void hidePopup() override;

signals:
    void marksChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(int index);
};

} // namespace platform
