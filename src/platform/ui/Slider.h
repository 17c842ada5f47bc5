#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

namespace platform::ui {

class SliderSkin;

// Where the pointer stood on a slider's track when the user pressed or dragged: x in track
// coordinates (negative left of the track, beyond trackWidth right of it), the track's width, the
// clamped fraction 0 … 1 and the value it stands for.
struct SliderPointer final {
    double x = 0.0;
    double trackWidth = 0.0;
    double fraction = 0.0;
    double value = 0.0;
};

// A horizontal slider: a track with a thumb. The user's press and every move of a drag report the
// pointer's place on the track (changed); the release reports it once more (released). Setting the
// value from code moves the thumb and reports nothing. The track spans the slider's width less
// its margins; the thumb travels over it from its left end to its right end. Track and thumb are
// drawn plainly, or with pictures (the track picture stretched along the track); a skin may
// place and draw them in its own way.
class Slider final : public QWidget {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setRange(double minimum, double maximum);
    void setMaximum(double maximum) { setRange(m_minimum, maximum); }

    double value() const { return m_value; }
    // Moves the thumb; no signal.
    void setValue(double value);

    bool isDragging() const { return m_dragging; }

    // The track in widget coordinates.
    QRect trackRect() const;
    void setTrackMargins(int left, int right);
    // Height of the track and its offset from the vertical centre (negative: higher).
    void setTrackHeight(int height, int offsetY = 0);
    void setTrackImage(const QImage& image);

    QSize thumbSize() const;
    QRect thumbRect() const;
    // Plain thumb: a disc of this radius.
    void setThumbRadius(int radius);
    // Pictures of the thumb released and pressed (a null pressed picture uses the released one).
    void setThumbImages(const QImage& up, const QImage& down = {});

    // nullptr goes back to the plain look.
    void setSkin(std::unique_ptr<SliderSkin> skin);
    SliderSkin* skin() const { return m_skin.get(); }

    QSize sizeHint() const override;

signals:
    void changed(const platform::ui::SliderPointer& pointer);
    void released(const platform::ui::SliderPointer& pointer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SliderPointer pointerAt(double widgetX) const;
    QRect standardTrackRect() const;
    QRect standardThumbRect(const QRect& track) const;

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    int m_thumbRadius = 10;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_trackHeight = 6;
    int m_trackOffsetY = 0;
    QImage m_trackImage;
    QImage m_thumbUp;
    QImage m_thumbDown;
    bool m_dragging = false;
    double m_lastX = 0.0;
    std::unique_ptr<SliderSkin> m_skin;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::SliderPointer)
