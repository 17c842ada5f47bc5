#pragma once

#include "browse/TutorialViewData.h"
#include "catalogue/RecordField.h"
#include "player/DecodedRecording.h"
#include "player/HintBalloon.h"
#include "player/TutorialHost.h"

#include "platform/core/BackgroundTask.h"
#include "platform/timing/TimerHandle.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace browse {
struct TutorialCopy;
}
namespace platform::net {
class HttpRequest;
class ImageLoader;
class ReplyBody;
} // namespace platform::net
namespace platform::ui {
class ActionBar;
class BusyIndicator;
} // namespace platform::ui

namespace player {

class DraReader;
class FullScrEvent;
class HintAnimation;
class ListLib;
class Tutorial;
class TutorialEvent;
class PlayListEvent;
class TutorialPreviewImage;
class TutorialWidget;
class TxtReader;

// The screen that plays one tutorial, full screen in landscape. It is pushed with a data
// object {tutorialObj: the record (catalogue::OutputPtr), isShowingFavorites: bool} and hands
// back {fromShowingFavorites: bool} when popped. It loads the brush list and the recording
// (a "dra" recording through the site's loader, a "txt" one by GET) or replays the copy a
// favourite keeps, feeds the player `tutorial`, drives the busy indicator from the player's
// events, keeps the favourite toggle and the share button, shows the first-run finger hints
// once per installation and, at the end of playback, up to six next-tutorial previews.
//
// Every load belongs to one activation: a reply, a parse or a thumbnail of an earlier
// tutorial, or one that arrives after the screen was left, does nothing.
class TutorialView final : public platform::ui::View, public TutorialHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TutorialView)

public:
    // Keys of the data object and of the returned object.
    static inline const QString& TUTORIAL_OBJ = browse::TutorialViewData::TUTORIAL_OBJ;
    static inline const QString& IS_SHOWING_FAVORITES =
        browse::TutorialViewData::IS_SHOWING_FAVORITES;
    static inline const QString& NEXT_TUTORIALS = browse::TutorialViewData::NEXT_TUTORIALS;
    static inline const QString& FROM_SHOWING_FAVORITES =
        browse::TutorialViewData::FROM_SHOWING_FAVORITES;
    // The pixels of the thumbnail, added to the record once they have loaded.
    static inline const char* const THUMBNAIL_BITMAP = "thumbnailBitmap";

    static inline const QString NO_XML_FILE_MESSAGE = QStringLiteral("Error\nxml_file=");
    static inline const QString OFFLINE_FAVORITES_MESSAGE =
        QStringLiteral("You are not connected to the internet. Cannot change favorites.");
    static inline const QString COULD_NOT_LOAD_MESSAGE = QStringLiteral("Could not load tutorial.");
    // A favourite opened offline whose copy is not in the store.
    static inline const QString NOT_SAVED_OFFLINE_MESSAGE =
        QStringLiteral("This tutorial cannot be played offline. Please try again when you are "
                       "connected to the internet.");
    static inline const QString FAVORITES_UNFAVORITE_TEXT = QStringLiteral("Add/Remove\nFavorites");
    static inline const QString FAVORITED_EVENT = QStringLiteral("favorited");
    static inline const QString OTHER_THAN_TXT_EVENT =
        QStringLiteral("processStr other than txt found");
    // Parameters of the analytics events.
    static inline const QString VIDEO_ID_PARAMETER = QStringLiteral("video_id");
    static inline const QString ID_PARAMETER = QStringLiteral("id");
    static inline const QString MODE_EDIT = QStringLiteral("edit");
    static inline const QString MODE_VIEW = QStringLiteral("view");

    static constexpr double NEXT_TUTORIALS_DELAY_MS = 3000;
    static constexpr int MAX_NEXT_TUTORIALS = 6;
    static constexpr int PREVIEWS_PER_LINE = 3;
    // Lengths of the hint animations.
    static constexpr double CLICK_ANIMATION_MS = 1400;
    static constexpr double SWIPE_ANIMATION_MS = 1600;
    static constexpr double FAVORITES_ANIMATION_MS = 3000;
    // A thumbnail made from the canvas when the tutorial's own could not be loaded.
    static constexpr int CANVAS_THUMBNAIL_WIDTH = 200;
    // The bar's pictures.
    static inline const QString ICON_BACK = QStringLiteral("icon_back");
    static inline const QString ICON_FAVORITE_OFF = QStringLiteral("icon_favorite_off");
    static inline const QString ICON_FAVORITE_ON = QStringLiteral("icon_favorite_on");
    static inline const QString ICON_SHARE = QStringLiteral("icon_share");
    static inline const QString ICON_HIDE = QStringLiteral("icon_hide");
    static inline const QString FAVORITED_STAR = QStringLiteral("favorited_star");

    explicit TutorialView(QWidget* parent = nullptr);
    ~TutorialView() override;

    // --- What the player reaches ---
    void setBusyIndicatorVisible(bool visible) override;
    bool busyIndicatorVisible() const override;
    void showNextTutorials() override;

    QVariant createReturnObject() override;

    // --- The screen's buttons ---
    void onBack();
    void onFavorite();
    void onShare();
    // The hide-controls button (false) and the show-controls button (true).
    void showControls(bool show);
    // A tap on the next-tutorial group.
    void closeNextTutorials();
    // A preview's callback: plays the record on this screen.
    void onTutorialSelected(const catalogue::OutputPtr& record);

    // The link that onShare shares.
    QString shareLink() const;

    // --- State ---
    // The player; nullptr once the screen has been deactivated.
    Tutorial* tutorial() const { return m_tutorial; }
    TutorialWidget* tutorialWidget() const { return m_tutorialWidget; }
    const catalogue::OutputPtr& tutorialObj() const { return m_tutorialObj; }
    const QString& type() const { return m_type; }
    bool playedTutorial() const { return m_playedTutorial; }
    bool isFavorited() const { return m_isFavorited; }
    bool tutorialLoaded() const { return m_tutorialLoaded; }
    const std::optional<QImage>& saveObj() const { return m_saveObj; }
    const QString& favoritesUnfavoriteText() const { return FAVORITES_UNFAVORITE_TEXT; }
    const std::optional<QList<catalogue::OutputPtr>>& nextTutorials() const
    {
        return m_nextTutorials;
    }
    // The recording last handed to the player: its bytes ("dra") or text ("txt").
    const QByteArray& currentByteArray() const { return m_currentByteArray; }
    const QString& currentStr() const { return m_currentStr; }
    const QStringList& arrBrush() const { return m_arrBrush; }

    QWidget* topBar() const;
    QWidget* showButton() const { return m_showButton; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* shareButton() const { return m_shareButton; }
    QPushButton* hideButton() const { return m_hideButton; }
    QPushButton* favoriteButton() const { return m_favoriteButton; }
    QWidget* favoritedImage() const { return m_favoritedImage; }
    QLabel* titleLabel() const { return m_titleLabel; }
    platform::ui::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    QLabel* fingerImage() const { return m_fingerImage; }
    // The picture the finger image shows now (empty when none).
    const QString& fingerSource() const { return m_fingerSource; }
    QWidget* balloonGroup() const { return m_balloonGroup; }
    QWidget* nextTutorialsGroup() const { return m_nextTutorialsGroup; }
    QWidget* nextTutorialsFirstLine() const { return m_nextTutorialsFirstLine; }
    QWidget* nextTutorialsSecondLine() const { return m_nextTutorialsSecondLine; }
    QList<TutorialPreviewImage*> previews() const;
    // The hint step on show (1 … 5), 0 when no hint shows.
    int hintStep() const { return m_hintStep; }
    // The hint animations: tap (steps 1 and 2), swipe right and left, the favourites balloon.
    HintAnimation* clickAnimation() const { return m_clickAnimation; }
    HintAnimation* swipeRightAnimation() const { return m_swipeRightAnimation; }
    HintAnimation* swipeLeftAnimation() const { return m_swipeLeftAnimation; }
    HintAnimation* favoritesAnimation() const { return m_favoritesAnimation; }
    // The playlist strip, never shown.
    ListLib* listLib() const { return m_listLib; }

signals:
    // A recording was handed to the player (after the first-run check).
    void recordingHandedOver();
    // Loading the tutorial failed; the message went to the user.
    void loadFailed(const QString& detail);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void layoutChildren();
    void placeBalloon();
    void addedToStageHandler();
    void waitForTheDisplay();
    void enterFullScreenLandscape();
    void viewActivateHandler();
    void viewDeactivateHandler();

    void init();
    void loadSavedTutorial();
    void makeCorrectionToTutorialSize();
    void checkFavorited();
    void showFavorited(bool favorited);
    std::optional<browse::TutorialCopy> copyForFavorite() const;
    void saveTutorial();
    void completeFavoriteCopy();

    // Readers.
    void loadXMLBrush();
    void startFile();
    void loadNewFile(const platform::net::ReplyBody& reply);
    void loadCurFileOld(const platform::net::ReplyBody& reply);
    void processBytes(const QByteArray& bytes);
    // A new reader whose hand-over goes to the player (then asks for the thumbnail).
    DraReader* startDraReader(bool thenThumbnail);
    void processStr(const QString& text);
    void handOver(DecodedRecording recording);
    void fullScreenHandler(const FullScrEvent& event);
    void fail(const QString& detail);
    void saveThumbnailData();
    void afterInitXML();
    bool isCurrent(quint64 load) const { return m_tutorial && load == m_load; }
    void dropLoads();

    // Player events.
    void tutorialEventHandler(const TutorialEvent& event);
    void goPlayList(const PlayListEvent& event);
    void loadPlaylistData();
    void playlistResult(const QString& text);
    void playlistFault(const QString& message);

    // First-run hints.
    void startHints();
    void showFingerStep(int step);
    void clickAnimationEnd();
    void swipeRightAnimationEnd();
    void swipeLeftAnimationEnd();
    void favoritesAnimationEnd();
    void stopHints();

    TutorialWidget* m_tutorialWidget = nullptr;
    Tutorial* m_tutorial = nullptr;

    catalogue::OutputPtr m_tutorialObj;
    QString m_type = MODE_EDIT;
    bool m_playedTutorial = false;
    bool m_isFavorited = false;
    bool m_tutorialLoaded = false;
    bool m_playingPause = false;
    bool m_listeningPlaylist = false;
    std::optional<QImage> m_saveObj;
    std::optional<QList<catalogue::OutputPtr>> m_nextTutorials;

    // Whether the tutorial's own thumbnail is still to come. A copy made without it waits for
    // the first render to end and takes the drawing instead.
    enum class ThumbnailState { Waiting, Arrived, Failed };
    ThumbnailState m_thumbnailState = ThumbnailState::Waiting;
    bool m_firstRenderDone = false;
    // The thumbnail of the stored copy played on the saved path, which loads none.
    std::optional<QImage> m_storedThumbnail;
    bool m_storedThumbnailFromCanvas = false;
    // What this screen knows the store holds for the favourite on show.
    enum class CopyState { Unknown, FromCanvas, Whole };
    CopyState m_copyState = CopyState::Unknown;

    // The load of the current activation; earlier loads' callbacks compare and stop.
    quint64 m_load = 0;
    QString m_fileUrl;
    QString m_fileType;
    QStringList m_arrBrush;
    QByteArray m_currentByteArray;
    QString m_currentStr;
    // The video id whose recording the two fields above hold.
    std::optional<QString> m_recordingVideoId;
    std::unique_ptr<DraReader> m_draReader;
    std::unique_ptr<TxtReader> m_txtReader;
    // Reads a text reply and looks through it for a web page.
    struct ReplyText {
        QString text;
        bool isWebPage = false;
    };
    platform::core::BackgroundTask<ReplyText> m_replyCheck;
    QPointer<platform::net::HttpRequest> m_fileRequest;
    platform::net::ImageLoader* m_thumbnailLoader = nullptr;
    platform::net::HttpRequest* m_playlistService = nullptr;

    HintAnimation* m_clickAnimation = nullptr;
    HintAnimation* m_swipeRightAnimation = nullptr;
    HintAnimation* m_swipeLeftAnimation = nullptr;
    HintAnimation* m_favoritesAnimation = nullptr;
    int m_hintStep = 0;
    QString m_fingerSource;

    platform::ui::ActionBar* m_topBar = nullptr;
    QWidget* m_showButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_shareButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QPushButton* m_favoriteButton = nullptr;
    QWidget* m_favoritedImage = nullptr;
    QLabel* m_titleLabel = nullptr;
    platform::ui::BusyIndicator* m_busyIndicator = nullptr;
    QLabel* m_fingerImage = nullptr;
    HintBalloon* m_balloonGroup = nullptr;
    QWidget* m_nextTutorialsGroup = nullptr;
    QWidget* m_nextTutorialsFirstLine = nullptr;
    QWidget* m_nextTutorialsSecondLine = nullptr;
    ListLib* m_listLib = nullptr;
};

} // namespace player
