#pragma once

#include "catalogue/RecordField.h"
#include "platform/amf3/Value.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace platform::store {
class PersistentStore;
class StoreReader;
} // namespace platform::store

namespace catalogue {
class Output;
}

namespace browse {

// What a favourite keeps so that it plays offline, on its way into the store.
struct TutorialCopy {
    // The recording: the bytes of a "dra" one, the text of a "txt" one.
    std::variant<QByteArray, QString> recording;
    QImage thumbnail;
    // The thumbnail is a picture of the drawing, made because the tutorial's own did not
    // arrive; the tutorial's own replaces it once it does.
    bool thumbnailFromCanvas = false;
};

// The user's favourite tutorials and, per favourite, a stored copy of its recording and
// thumbnail, so that favourites list and play without a network. Everything lives in the
// app's one persistent store beside the settings:
//   "favorites"              the favourites list (typed catalogue records, display order)
//   "offlineTutorialsAdded"  "1" once the built-in favourites were merged in
//   "arrBrush"               the first brush list (texts), written once
//   <video_id>               that tutorial's stored copy, null once deleted
// A stored copy is an object {bytes | str, thumbnailBitmapData: {byteArray, width, height}},
// with thumbnailFromCanvas: true when its thumbnail was made from the drawing; byteArray holds
// every pixel row by row from the top left, four bytes a pixel: alpha, red, green, blue, not
// premultiplied. The store reads a copy from disk each time it is asked for.
//
// A favourite and its copy go into the store in one save (addFavorite, removeFavorite), so
// that a crash never leaves a favourite listed with a copy half there, nor a copy that belongs
// to no favourite. A favourite may still be listed without a copy (its recording or thumbnail
// had not arrived); it then plays from the web, and its copy is stored once they have.
// The built-in favourites ship read-only in the application folder as AMF3 files.
class FavoritesManager final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesManager)

public:
    static inline const QString FAVORITES_KEY = QStringLiteral("favorites");
    static inline const QString OFFLINE_TUTORIALS_ADDED_KEY =
        QStringLiteral("offlineTutorialsAdded");
    static inline const QString ARR_BRUSH_KEY = QStringLiteral("arrBrush");
    static inline const QString OFFLINE_FAVORITES_FILE =
        QStringLiteral("assets/offline/favorites.fav");
    // Members of a stored copy holding its recording.
    static inline const QString BYTES_MEMBER = QStringLiteral("bytes");
    static inline const QString STR_MEMBER = QStringLiteral("str");
    static inline const QString THUMBNAIL_FROM_CANVAS_MEMBER =
        QStringLiteral("thumbnailFromCanvas");
    static inline const QString OFFLINE_FOLDER = QStringLiteral("assets/offline/");
    static inline const QString OFFLINE_EXTENSION = QStringLiteral(".fav");
    // Thumbnails larger than this on either side are neither stored nor rebuilt.
    static constexpr int THUMBNAIL_MAX_SIDE = 2048;

    // The five tutorials whose copies ship with the app.
    static const QStringList& offlineTutorialIds();
    // Keys the app itself keeps in the store: no tutorial id may take one of them.
    static QStringList reservedKeys();
    static bool isReservedKey(const QString& videoId);

    // The one manager, on the shared store and the runtime's application folder; the first
    // call runs the start-up (after the AMF3 class aliases have been registered).
    static FavoritesManager& getInstance();
    // Replaces the one manager (tests); nullptr drops it.
    static void setInstance(std::unique_ptr<FavoritesManager> manager);

    // A manager over a given store and application folder; runs the start-up at once.
    FavoritesManager(platform::store::PersistentStore& store, QString applicationDir,
                     QObject* parent = nullptr);
    ~FavoritesManager() override;

    // The held favourites list; none when the store failed to load or "favorites" held
    // something else than a list, until setFavorites. The records are shared with the screens.
    const std::optional<QList<catalogue::OutputPtr>>& favorites() const { return m_favorites; }
    // Holds the list, stores it under "favorites" and saves. False when the save failed.
    bool setFavorites(const QList<catalogue::OutputPtr>& favorites);
    // Appends the record to the favourites and stores its copy (when one is given and can be
    // stored, see saveTutorial) in the same save. False, and nothing changes, when there is no
    // favourites list; false when the save failed (the change stays pending for the next).
    bool addFavorite(const catalogue::OutputPtr& record, const std::optional<TutorialCopy>& copy);
    // Takes the first favourite with the record's video_id out of the list and drops its copy
    // (unless another favourite with that id remains) in the same save. With no such favourite
    // the list is stored unchanged and the copy still dropped. False as for addFavorite.
    bool removeFavorite(const catalogue::Output& record);

    // Stores the copy {bytes, thumbnail} (a "dra" recording) or {str, thumbnail} (a "txt"
    // recording) under the record's video_id, replacing any earlier copy, and saves. Nothing
    // is stored (false) without a usable thumbnail or video_id, or for an id the app keeps
    // for itself.
    bool saveTutorial(const catalogue::Output& record, const QByteArray& bytes,
                      const QImage& thumbnail);
    bool saveTutorialOld(const catalogue::Output& record, const QString& str,
                         const QImage& thumbnail);
    // Stores the copy as saveTutorial and saveTutorialOld do.
    bool saveCopy(const catalogue::Output& record, const TutorialCopy& copy);
    // The stored copy, else the built-in copy of a built-in id (read afresh each time), else
    // none. Only objects count as copies.
    std::optional<platform::amf3::Value> loadTutorial(const QString& videoId) const;
    // Leaves null under the record's video_id and saves, unless another favourite with the
    // same video_id is still in the list: that one keeps the copy.
    bool deleteTutorial(const catalogue::Output& record);

    // Keeps the first brush list for good; does not save (the next save by anyone writes it).
    void saveArrBrush(const QStringList& arrBrush);
    std::optional<QStringList> getArrBrush() const;

    // Puts the built-in favourites in front of the held list, once per store.
    void loadOfflineFavorites();

    // The picture of a stored copy's thumbnail (Format_ARGB32), or none when the copy has
    // none or its size and byte count disagree.
    static std::optional<QImage> thumbnailImage(const platform::amf3::Value& storedCopy);

    // Where the thumbnail of a favourite's copy is to be read, found without reading any
    // recording, so that the reading itself can leave the event loop: the copy's thumbnail
    // when the store holds the copy in memory, else the store file's row (whose copy holds the
    // whole recording beside it) and, for a built-in tutorial, its built-in file.
    struct ThumbnailSource {
        QString videoId;
        // The copy's thumbnailBitmapData, when the copy is in memory.
        std::optional<platform::amf3::Value> heldThumbnail;
        // The copy is read from this store file when set.
        QString storeFile;
        // The built-in copy, used when the store holds none.
        QString offlineFile;
    };
    // None when the tutorial has no copy to rebuild a thumbnail from (loadTutorial's rule).
    std::optional<ThumbnailSource> thumbnailSource(const QString& videoId) const;
    // The picture a source names, as thumbnailImage makes it. It reads files: meant for a
    // worker thread, with a reader of the source's store file made on that thread.
    static std::optional<QImage> readThumbnail(const ThumbnailSource& source,
                                               platform::store::StoreReader& reader);
    // The stored form of an image: {byteArray, width, height}.
    static std::optional<platform::amf3::Value> thumbnailObject(const QImage& image);
    // True when the copy's thumbnail was made from the drawing.
    static bool isThumbnailFromCanvas(const platform::amf3::Value& storedCopy);

    // True when the start-up found a "favorites" value that is no list or does not decode. It
    // stays in the store and is kept aside under its own key by the next setFavorites, so the
    // app can tell the user (UNREADABLE_MESSAGE) without any favourite being lost.
    bool favoritesUnreadable() const { return m_favoritesUnreadable; }
    static inline const QString UNREADABLE_MESSAGE =
        QStringLiteral("Your favorites could not be read. They were kept aside unchanged.");

private:
    void init();
    // Puts the copy under the record's id, unsaved; false when it cannot be stored.
    bool putCopy(const catalogue::Output& record, const TutorialCopy& copy);
    // Puts null under the record's id, unsaved, unless a favourite with that id remains.
    void dropCopy(const catalogue::Output& record);
    std::optional<platform::amf3::Value> readOfflineFile(const QString& relativePath) const;
    void keepUnreadableFavorites();
    bool save();

    platform::store::PersistentStore& m_store;
    QString m_applicationDir;
    std::optional<QList<catalogue::OutputPtr>> m_favorites;
    // The unreadable "favorites" value found at start-up, until it was kept aside.
    std::optional<platform::amf3::Value> m_unreadableFavorites;
    // The "favorites" value does not decode: it is kept aside as it is stored.
    bool m_undecodableFavorites = false;
    bool m_favoritesUnreadable = false;
};

} // namespace browse
