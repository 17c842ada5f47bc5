#pragma once

#include "catalogue/RecordField.h"
#include "platform/core/PropertyChangeEvent.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace platform::net {
class ImageLoader;
}

namespace player {

// One next-tutorial preview, 130 × 75: the tutorial's thumbnail (`tutorialImage`, loaded
// from the record's image_path) inside a thin frame. A tap on the thumbnail hands the record
// to onTutorialSelected; pressing dims it to 0.7 until release or until the pointer leaves.
class TutorialPreviewImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TutorialPreviewImage)

public:
    static constexpr int WIDTH = 130;
    static constexpr int HEIGHT = 75;
    static inline const QString TUTORIAL_OBJECT = QStringLiteral("tutorialObject");

    explicit TutorialPreviewImage(QWidget* parent = nullptr);
    ~TutorialPreviewImage() override;

    const catalogue::OutputPtr& tutorialObject() const { return m_tutorialObject; }
    // Sends "propertyChange" only when the record is another one.
    void setTutorialObject(const catalogue::OutputPtr& record);

    std::function<void(const catalogue::OutputPtr&)> onTutorialSelected;

    QLabel* tutorialImage() const { return m_tutorialImage; }
    // A tap on the thumbnail.
    void tutorialImage_clickHandler();

    QSize sizeHint() const override { return {WIDTH, HEIGHT}; }

signals:
    void propertyChange(const platform::core::PropertyChangeEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadImage();

    catalogue::OutputPtr m_tutorialObject;
    QLabel* m_tutorialImage;
    platform::net::ImageLoader* m_loader;
};

} // namespace player
