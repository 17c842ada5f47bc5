#pragma once

#include "catalogue/RecordField.h"
#include "platform/ui/ItemRenderer.h"
#include "platform/ui/SwipeGesture.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

namespace platform::net {
class ImageLoader;
}
namespace platform::ui {
class BusyIndicator;
class ParallelEffect;
} // namespace platform::ui

namespace browse {

class TutorialListHost;

// The row of the tutorial lists: a tutorial record (its thumbnail, title, author and level
// with its figures), or a busy indicator for the loading placeholder at the end of a paged
// list. In favourites mode a left swipe slides the delete bar `actBar` over the row, whose
// remove button deletes the favourite through the host screen; "SCROLLING_STARTED" on the
// application's dispatcher closes a shown bar. The bar belongs to the row, not to the record:
// a row given another record keeps its bar as it was.
//
// FLAGSTATE: 2 the bar was never placed; 0 placed and hidden, or sliding in; 1 shown.
//
// The thumbnail is, in this order of preference, the picture rebuilt from a favourite's stored
// copy (the record's "thumbnailBitmapData"), the one the tutorial screen attached
// ("thumbnailBitmap"), or the record's image_path loaded through the image cache.
class TutorialItemRenderer final : public platform::ui::ItemRenderer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TutorialItemRenderer)

public:
    static constexpr int ROW_HEIGHT = 95;
    static constexpr int SLIDE_DURATION_MS = 250;
    static inline const QString STATE_NORMAL = QStringLiteral("normal");
    static inline const QString STATE_LOADING = QStringLiteral("loading");
    // The picture favourites mode puts on a record, and the one the tutorial screen adds.
    static inline const char* const THUMBNAIL_BITMAP_DATA = "thumbnailBitmapData";
    static inline const char* const THUMBNAIL_BITMAP = "thumbnailBitmap";

    TutorialItemRenderer(TutorialListHost* host, QWidget* parent = nullptr);
    ~TutorialItemRenderer() override;

    const QString& currentState() const { return m_currentState; }
    qint32 FLAGSTATE() const { return m_FLAGSTATE; }
    catalogue::OutputPtr record() const { return m_record; }

    QWidget* actBar() const { return m_actBar; }
    QPushButton* removeButton() const { return m_removeButton; }
    platform::ui::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    platform::ui::ParallelEffect* wipeEffect() const { return m_wipeEffect; }
    platform::ui::ParallelEffect* wipeEffectOut() const { return m_wipeEffectOut; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* authorLabel() const { return m_authorLabel; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    const QPixmap& thumbnail() const { return m_thumbnail; }

    // The handlers, as the row's gestures and channel call them.
    void onSwipe(const platform::ui::SwipeGesture& gesture);
    void onRemove();
    void onScrollAgain();

    QSize sizeHint() const override { return QSize(320, ROW_HEIGHT); }

protected:
    void dataChanged() override;
    void selectedChanged() override {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creationCompleteHandler();
    void onItemComplete();
    void onEffectEnd();
    void onEffetEndOut();
    void setCurrentState(const QString& state);
    void showRecord();
    void showThumbnail();
    void layoutChildren();
    void dispatchScrollingStarted();

    TutorialListHost* m_host;
    catalogue::OutputPtr m_record;
    QString m_currentState = STATE_NORMAL;
    qint32 m_FLAGSTATE = 2;

    QWidget* m_normalGroup;
    QWidget* m_loadingGroup;
    QLabel* m_titleLabel;
    QLabel* m_authorLabel;
    QLabel* m_detailsLabel;
    QLabel* m_arrowImage;
    platform::ui::BusyIndicator* m_busyIndicator;
    QWidget* m_actBar;
    QPushButton* m_removeButton;
    platform::ui::ParallelEffect* m_wipeEffect;
    platform::ui::ParallelEffect* m_wipeEffectOut;
    platform::net::ImageLoader* m_thumbnailLoader;
    QPixmap m_thumbnail;
    QString m_thumbnailUrl;
};

} // namespace browse
