#pragma once
// A ruler in centimetres beside the editor's page: the page's extent light, the margins grey,
// a tick every quarter centimetre and a number every centimetre, counted from the page's edge.
#include <QWidget>

namespace platform {

class Ruler : public QWidget {
    Q_OBJECT
public:
    Ruler(Qt::Orientation orientation, QWidget* parent = nullptr);

    static constexpr int kThickness = 20;

    // origin: the page edge's position in the ruler's pixels; scale: pixels per twip; the page's
    // length and its two margins in twips.
    void setGeometryValues(double origin, double scale, int pageLength, int marginStart, int marginEnd);

    Qt::Orientation orientation() const { return m_orientation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    double m_origin = 0;
    double m_scale = 1.0 / 15;
    int m_length = 11906;
    int m_marginStart = 1418;
    int m_marginEnd = 1418;
};

} // namespace platform
