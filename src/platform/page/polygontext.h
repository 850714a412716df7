#pragma once
// Special texts: the outline of a text, bent by an effect and filled in the font colour. Being
// outlines they render sharp at any scale. The outline is taken in millimetres at the font
// height, bent, and then stretched from its bounding box into the shape's box; with auto-size on
// (the default) the box takes the size of the bent outline, so nothing is stretched.
//
//   CurvedText      the text follows an arc of CurveAngle degrees (positive: bowed upwards like
//                   an arch, negative: downwards; 0 leaves it straight)
//   WavyText        two waves: the horizontal wave WaveX moves the text up and down along its
//                   width, the vertical wave WaveY moves it left and right along its height; each
//                   has a WaveLength and an Amplitude in millimetres (length 0 or amplitude 0: no
//                   wave)
//   ProjectiveText  the text in perspective: its box mapped onto a four-cornered figure given by
//                   its corners as fractions of the box (top left, top right, bottom right,
//                   bottom left); by default it recedes to the right
#include "platform/page/shapes.h"

#include <QPainterPath>
#include <array>

namespace platform {

class PolygonText : public TextBaseShape {
public:
    // The bent outline in millimetres, its bounding box at the origin.
    QPainterPath outline() const;

    void paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const override;

protected:
    PolygonText() = default;
    // Bends the plain outline (millimetres, top of the first line at y = 0).
    virtual QPainterPath bend(const QPainterPath& plain) const = 0;
    // The effect's settings as a text; the outline is made anew when they or the text change.
    virtual QString effectKey() const = 0;
    QSizeF naturalSize() const override;
    // A property of the effect changed: resize (auto-size) and repaint.
    void effectChanged() { textChanged(); }

private:
    mutable QString m_outlineKey;
    mutable QPainterPath m_outline;
};

class CurvedText : public PolygonText {
public:
    CurvedText();
    float curveAngle() const { return m_curveAngle; }
    void setCurveAngle(float degrees);

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;

protected:
    QPainterPath bend(const QPainterPath& plain) const override;
    QString effectKey() const override;

private:
    float m_curveAngle = 0;
};

struct Wave {
    float waveLength = 0; // millimetres
    float amplitude = 0;  // millimetres
    bool operator==(const Wave& o) const { return waveLength == o.waveLength && amplitude == o.amplitude; }
};

class WavyText : public PolygonText {
public:
    WavyText();
    Wave waveX() const { return m_waveX; }
    void setWaveX(const Wave& wave);
    Wave waveY() const { return m_waveY; }
    void setWaveY(const Wave& wave);

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;

protected:
    QPainterPath bend(const QPainterPath& plain) const override;
    QString effectKey() const override;

private:
    Wave m_waveX;
    Wave m_waveY;
};

class ProjectiveText : public PolygonText {
public:
    using Corners = std::array<QPointF, 4>;
    ProjectiveText();
    Corners corners() const { return m_corners; }
    void setCorners(const Corners& corners);
    static Corners defaultCorners();

    QString kind() const override;
    void writeProperties(QJsonObject& out, bool withPicture = true) const override;
    void readProperties(const QJsonObject& in) override;

protected:
    QPainterPath bend(const QPainterPath& plain) const override;
    QString effectKey() const override;

private:
    Corners m_corners = defaultCorners();
};

} // namespace platform
