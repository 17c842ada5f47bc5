/*
 * Keeps the list of favourite tutorials and the offline copies of their recordings in one
 * persistent key-value store. init() loads the list, merges in the built-in favourites once and
 * sets aside a stored list it cannot read. Changes go to the in-memory list and the store first
 * and are then written by one save(), so a list and its copies stay in step. Copies are keyed by
 * video id beside the list and the settings, which is why reserved keys are refused as ids. When
 * the store has no copy, a few tutorials fall back to files in the application folder.
 */
#include "browse/FavoritesManager.h"

#include "catalogue/Output.h"
#include "platform/amf3/Reader.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreReader.h"
#include "shell/Config.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace browse {

namespace amf3 = platform::amf3;
using catalogue::Output;
using catalogue::OutputPtr;

namespace {

const QString& BYTES = FavoritesManager::BYTES_MEMBER;
const QString& STR = FavoritesManager::STR_MEMBER;
const QString THUMBNAIL_BITMAP_DATA = QStringLiteral("thumbnailBitmapData");
const QString BYTE_ARRAY = QStringLiteral("byteArray");
const QString WIDTH = QStringLiteral("width");
const QString HEIGHT = QStringLiteral("height");
const QString OFFLINE_ADDED_VALUE = QStringLiteral("1");
const QString UNREADABLE_SUFFIX = QStringLiteral(".unreadable-");

// Built-in files are small; anything far larger is not one of ours.
constexpr qint64 MAX_OFFLINE_FILE_BYTES = 64 * 1024 * 1024;

std::unique_ptr<FavoritesManager>& instanceSlot()
{
    static std::unique_ptr<FavoritesManager> slot;
    return slot;
}

// A thumbnail side as the files and the store give it: an AMF3 integer or double holding a
// whole number within the cap.
std::optional<int> side(const amf3::Value& value)
{
    // Fractions such as 2.5, zero, negative numbers, NaN and infinity are all refused before the
    // cast to int, which would be undefined for values out of range.
    const std::optional<double> number = value.number();
    if (!number || !std::isfinite(*number) || *number != std::trunc(*number) || *number < 1 ||
        *number > FavoritesManager::THUMBNAIL_MAX_SIDE) {
        return std::nullopt;
    }
    return int(*number);
}

std::optional<QString> videoIdOf(const Output& record)
{
    // Gate for writing and dropping copies: an id that is missing, empty or equal to a reserved
    // key yields none, so a record cannot overwrite the favourites list or a setting.
    std::optional<QString> id = record.video_id();
    if (!id || id->isEmpty() || FavoritesManager::isReservedKey(*id)) {
        return std::nullopt;
    }
    return id;
}

// The picture of a thumbnailBitmapData object: {byteArray, width, height}.
std::optional<QImage> pictureOf(const amf3::Value& thumbnail)
{
    // The byte count must match the sides exactly at four bytes a pixel: a 2 x 3 picture needs 24
    // bytes. That check keeps the copy loop inside the array.
    const QByteArray* bytes = thumbnail[BYTE_ARRAY].byteArray();
    const std::optional<int> width = side(thumbnail[WIDTH]);
    const std::optional<int> height = side(thumbnail[HEIGHT]);
    // Sides are capped first, so the product below cannot overflow or ask for a huge image.
    if (!bytes || !width || !height || bytes->size() != qsizetype(*width) * *height * 4) {
        return std::nullopt;
    }
    QImage image(*width, *height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const uchar*>(bytes->constData());
    for (int y = 0; y < *height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < *width; ++x, in += 4) {
            // Pixels are stored as alpha, red, green, blue: the bytes 255, 16, 32, 48 give an
            // opaque pixel with red 16, green 32 and blue 48.
            row[x] = qRgba(in[1], in[2], in[3], in[0]);
        }
    }
    return image;
}

// A built-in file of the application folder, decoded; none when it is missing or bad.
std::optional<amf3::Value> readOfflineFileAt(const QString& path, const QString& relativePath)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    // A missing file was passed over silently above; one that is there but too large or cannot be
    // opened is logged. The size is checked before anything is read into memory.
    if (file.size() > MAX_OFFLINE_FILE_BYTES || !file.open(QIODevice::ReadOnly)) {
        qWarning("The built-in file %s cannot be read.", qPrintable(relativePath));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    platform::core::Result<amf3::Value> value = amf3::Reader::decode(bytes);
    if (!value) {
        qWarning("The built-in file %s does not decode: %s", qPrintable(relativePath),
                 qPrintable(value.error()));
        return std::nullopt;
    }
    return std::move(value).value();
}

// The copy a built-in file holds for its tutorial.
std::optional<amf3::Value> offlineCopyOf(const std::optional<amf3::Value>& file,
                                         const QString& videoId)
{
    // The file's top level is keyed by video id, so a file that lacks this id, or holds something
    // other than an object there, counts as no copy.
    if (!file || !(*file)[videoId].isObject()) {
        return std::nullopt;
    }
    return (*file)[videoId];
}

QList<OutputPtr> recordsOf(const amf3::Array& array)
{
    QList<OutputPtr> records;
    records.reserve(array.size());
    for (const amf3::Value& entry : array.dense) {
        // Entries that are no records (a list, a text) name no tutorial: nothing to list.
        platform::core::Result<OutputPtr> record = Output::fromAmf3(entry);
        if (record) {
            records.append(std::move(record).value());
        }
    }
    return records;
}

amf3::Value toStored(const QList<OutputPtr>& records)
{
    amf3::Array array;
    array.dense.reserve(records.size());
    for (const OutputPtr& record : records) {
        // A null record is written as a null entry, so the stored array keeps the length and order
        // of the list.
        array.dense.append(record ? record->toAmf3() : amf3::Value::null());
    }
    return array;
}

} // namespace

const QStringList& FavoritesManager::offlineTutorialIds()
{
    static const QStringList ids{QStringLiteral("120044"), QStringLiteral("119682"),
                                 QStringLiteral("119334"), QStringLiteral("119352"),
                                 QStringLiteral("119157")};
    return ids;
}

QStringList FavoritesManager::reservedKeys()
{
    // Keys that share the store with the tutorial copies. A new key stored for another purpose
    // belongs here too, or a video id of the same text could overwrite it.
    return QStringList{FAVORITES_KEY, OFFLINE_TUTORIALS_ADDED_KEY, ARR_BRUSH_KEY} +
           shell::Config::storeKeys();
}

bool FavoritesManager::isReservedKey(const QString& videoId)
{
    if (reservedKeys().contains(videoId)) {
        return true;
    }
    // The place where an unreadable favourites list is kept aside.
    return videoId.startsWith(FAVORITES_KEY + UNREADABLE_SUFFIX);
}

FavoritesManager& FavoritesManager::getInstance()
{
    std::unique_ptr<FavoritesManager>& slot = instanceSlot();
    // Built at first use, and again after setInstance() was given nullptr. Replacing the manager
    // destroys the former one, so references to it must not be kept across that call.
    if (!slot) {
        slot = std::make_unique<FavoritesManager>(
            platform::store::PersistentStore::shared(),
            platform::device::Runtime::instance().applicationDir());
    }
    return *slot;
}

void FavoritesManager::setInstance(std::unique_ptr<FavoritesManager> manager)
{
    instanceSlot() = std::move(manager);
}

FavoritesManager::FavoritesManager(platform::store::PersistentStore& store, QString applicationDir,
                                   QObject* parent)
    : QObject(parent), m_store(store), m_applicationDir(std::move(applicationDir))
{
    init();
}

FavoritesManager::~FavoritesManager() = default;

void FavoritesManager::init()
{
    // A store that fails to load was moved aside by the store itself; nothing is merged or
    // written over it here.
    if (!m_store.load() || m_store.loadFailed()) {
        // m_favorites stays unset, which makes addFavorite() and removeFavorite() return false
        // until setFavorites() supplies a list.
        return;
    }
    platform::core::Result<amf3::Value> read = m_store.read(FAVORITES_KEY);
    if (!read) {
        // Stored, but it does not decode: kept as it is until the next list is stored.
        m_undecodableFavorites = true;
        m_favoritesUnreadable = true;
        return;
    }
    const amf3::Value stored = std::move(read).value();
    if (stored.isNothing()) {
        m_favorites = QList<OutputPtr>();
        loadOfflineFavorites();
        // Stores the list even when the built-in file could not be read and the merge was skipped.
        // The next start then finds a list without the added mark and tries the merge again.
        setFavorites(*m_favorites);
        return;
    }
    if (const amf3::Array* array = stored.array()) {
        m_favorites = recordsOf(*array);
    } else {
        // Not a list: no favourite can be read from it, and it must not be lost either.
        m_unreadableFavorites = stored;
        m_favoritesUnreadable = true;
        return;
    }
    // The mark keeps the merge to a single time; without it, built-in favourites the user has
    // removed would come back at each start.
    if (m_store.get(OFFLINE_TUTORIALS_ADDED_KEY).isNothing()) {
        loadOfflineFavorites();
    }
}

bool FavoritesManager::save()
{
    const platform::core::Result<void> saved = m_store.save();
    if (!saved) {
        qWarning("Favourites could not be saved: %s", qPrintable(saved.error()));
    }
    return saved.ok();
}

void FavoritesManager::keepUnreadableFavorites()
{
    if (!m_unreadableFavorites && !m_undecodableFavorites) {
        return;
    }
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString key = FAVORITES_KEY + UNREADABLE_SUFFIX + stamp;
    // If the stamped key is taken, a counter is added: the first clash tries the ending -2, then
    // -3, until a free key is found. An earlier list set aside is thus not overwritten.
    for (int n = 2; m_store.has(key); ++n) {
        key = FAVORITES_KEY + UNREADABLE_SUFFIX + stamp + QStringLiteral("-%1").arg(n);
    }
    // An undecodable entry has no value to write, so its stored form is moved as it is. A value
    // that decoded but is no list is written out again under the new key.
    if (m_undecodableFavorites) {
        m_store.move(FAVORITES_KEY, key);
        m_undecodableFavorites = false;
    } else {
        m_store.set(key, *m_unreadableFavorites);
        m_unreadableFavorites.reset();
    }
}

bool FavoritesManager::setFavorites(const QList<OutputPtr>& favorites)
{
    m_favorites = favorites;
    // Written in the same save as the new list, so the old value is never simply gone.
    keepUnreadableFavorites();
    // Must follow the step above: with the order reversed, an undecodable old list would be
    // overwritten and the new one moved aside in its place.
    m_store.set(FAVORITES_KEY, toStored(favorites));
    return save();
}

bool FavoritesManager::addFavorite(const OutputPtr& record, const std::optional<TutorialCopy>& copy)
{
    if (!m_favorites || !record) {
        return false;
    }
    // The copy and the list reach the store in one transaction.
    if (copy) {
        // The result is not looked at: a record whose copy is refused for its id or thumbnail is
        // still added to the list.
        putCopy(*record, *copy);
    }
    // No check for duplicates is made, so the same tutorial can be listed more than once.
    m_favorites->append(record);
    m_store.set(FAVORITES_KEY, toStored(*m_favorites));
    return save();
}

bool FavoritesManager::removeFavorite(const Output& record)
{
    if (!m_favorites) {
        return false;
    }
    const std::optional<QString> id = record.video_id();
    // Takes out the first match only. Ids are compared as optionals, so a record without an id
    // matches an entry without one.
    const auto found =
        std::find_if(m_favorites->begin(), m_favorites->end(),
                     [&](const OutputPtr& entry) { return entry && entry->video_id() == id; });
    if (found != m_favorites->end()) {
        m_favorites->erase(found);
    }
    m_store.set(FAVORITES_KEY, toStored(*m_favorites));
    // Runs after the entry has been erased, because dropCopy() keeps the copy of a tutorial still
    // in the list. For one listed twice, the first removal keeps the copy and the second drops it.
    dropCopy(record);
    return save();
}

void FavoritesManager::loadOfflineFavorites()
{
    if (!m_favorites) {
        return;
    }
    const std::optional<amf3::Value> file = readOfflineFile(OFFLINE_FAVORITES_FILE);
    if (!file) {
        return; // tried again at the next start
    }
    const amf3::Array* builtIn = file->array();
    if (!builtIn) {
        qWarning("The built-in favourites list holds no list.");
        return;
    }
    QList<OutputPtr> merged = recordsOf(*builtIn);
    // Entries already held stay, even a tutorial that is now listed twice.
    merged.append(*m_favorites);
    m_favorites = std::move(merged);
    m_store.set(FAVORITES_KEY, toStored(*m_favorites));
    // Set only once the merge has happened. The returns above leave it unset, so a missing or bad
    // file does not use up the single merge.
    m_store.set(OFFLINE_TUTORIALS_ADDED_KEY, OFFLINE_ADDED_VALUE);
    save();
}

std::optional<amf3::Value> FavoritesManager::readOfflineFile(const QString& relativePath) const
{
    return readOfflineFileAt(QDir(m_applicationDir).filePath(relativePath), relativePath);
}

std::optional<amf3::Value> FavoritesManager::thumbnailObject(const QImage& image)
{
    if (image.isNull() || image.width() > THUMBNAIL_MAX_SIDE ||
        image.height() > THUMBNAIL_MAX_SIDE) {
        return std::nullopt;
    }
    // Brings any pixel format to 32 bits with plain, not premultiplied, colours, so the loop can
    // read each pixel as a QRgb. The byte order written is the one pictureOf() reads.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    char* out = bytes.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = row[x];
            *out++ = char(qAlpha(pixel));
            *out++ = char(qRed(pixel));
            *out++ = char(qGreen(pixel));
            *out++ = char(qBlue(pixel));
        }
    }
    amf3::Object object;
    object.insert(BYTE_ARRAY, bytes);
    object.insert(WIDTH, argb.width());
    object.insert(HEIGHT, argb.height());
    return amf3::Value(std::move(object));
}

std::optional<QImage> FavoritesManager::thumbnailImage(const amf3::Value& storedCopy)
{
    return pictureOf(storedCopy[THUMBNAIL_BITMAP_DATA]);
}

std::optional<FavoritesManager::ThumbnailSource>
FavoritesManager::thumbnailSource(const QString& videoId) const
{
    if (videoId.isEmpty() || isReservedKey(videoId)) {
        return std::nullopt;
    }
    // Decides where the picture will come from without reading a recording from disk. A held copy
    // wins, then the store's file, with the built-in file noted as a fallback for the tutorials
    // that have one.
    ThumbnailSource source;
    source.videoId = videoId;
    if (offlineTutorialIds().contains(videoId)) {
        source.offlineFile =
            QDir(m_applicationDir).filePath(OFFLINE_FOLDER + videoId + OFFLINE_EXTENSION);
    }
    // A held value that is no object, such as null, names no store file, so the tutorial has
    // either its built-in copy or no source at all.
    if (m_store.isHeld(videoId)) {
        const amf3::Value held = m_store.get(videoId);
        if (held.isObject()) {
            source.heldThumbnail = held[THUMBNAIL_BITMAP_DATA];
            // A held copy replaces the built-in one entirely, even when it has no usable
            // thumbnail.
            source.offlineFile.clear();
            return source;
        }
    } else if (m_store.has(videoId)) {
        source.storeFile = m_store.filePath();
    }
    if (source.storeFile.isEmpty() && source.offlineFile.isEmpty()) {
        return std::nullopt;
    }
    return source;
}

std::optional<QImage> FavoritesManager::readThumbnail(const ThumbnailSource& source,
                                                      platform::store::StoreReader& reader)
{
    // Uses nothing but its two arguments and no member of the manager, which lets
    // FavoriteThumbnails call it from a worker thread.
    if (source.heldThumbnail) {
        return pictureOf(*source.heldThumbnail);
    }
    if (!source.storeFile.isEmpty()) {
        // As loadTutorial: a row that cannot be read, or holds no copy, gives way to the
        // built-in copy.
        const platform::core::Result<amf3::Value> stored = reader.read(source.videoId);
        if (stored && stored->isObject()) {
            // A stored copy ends the search even if its thumbnail is missing or bad; the built-in
            // picture is not used in its place.
            return thumbnailImage(*stored);
        }
    }
    if (!source.offlineFile.isEmpty()) {
        const QString relative = OFFLINE_FOLDER + source.videoId + OFFLINE_EXTENSION;
        if (const auto copy =
                offlineCopyOf(readOfflineFileAt(source.offlineFile, relative), source.videoId)) {
            return thumbnailImage(*copy);
        }
    }
    return std::nullopt;
}

bool FavoritesManager::putCopy(const Output& record, const TutorialCopy& copy)
{
    const std::optional<QString> id = videoIdOf(record);
    std::optional<amf3::Value> thumbnailData = thumbnailObject(copy.thumbnail);
    // Both are checked before the store is touched, so a refused copy leaves an existing one as it
    // was.
    if (!id || !thumbnailData) {
        return false;
    }
    amf3::Object stored;
    // A recording is either bytes or text, and each kind has its own member, so a stored copy
    // holds one of the two.
    if (const QByteArray* bytes = std::get_if<QByteArray>(&copy.recording)) {
        stored.insert(BYTES, *bytes);
    } else {
        stored.insert(STR, std::get<QString>(copy.recording));
    }
    stored.insert(THUMBNAIL_BITMAP_DATA, std::move(*thumbnailData));
    if (copy.thumbnailFromCanvas) {
        stored.insert(THUMBNAIL_FROM_CANVAS_MEMBER, true);
    }
    m_store.set(*id, amf3::Value(std::move(stored)));
    return true;
}

bool FavoritesManager::saveCopy(const Output& record, const TutorialCopy& copy)
{
    // A refused copy returns false without a save; a true result means the copy was both accepted
    // and written.
    return putCopy(record, copy) && save();
}

bool FavoritesManager::saveTutorial(const Output& record, const QByteArray& bytes,
                                    const QImage& thumbnail)
{
    return saveCopy(record, TutorialCopy{bytes, thumbnail});
}

bool FavoritesManager::saveTutorialOld(const Output& record, const QString& str,
                                       const QImage& thumbnail)
{
    return saveCopy(record, TutorialCopy{str, thumbnail});
}

bool FavoritesManager::isThumbnailFromCanvas(const amf3::Value& storedCopy)
{
    return storedCopy[THUMBNAIL_FROM_CANVAS_MEMBER].toBool();
}

std::optional<amf3::Value> FavoritesManager::loadTutorial(const QString& videoId) const
{
    if (videoId.isEmpty() || isReservedKey(videoId)) {
        return std::nullopt;
    }
    // The stored copy comes first. Once it has been dropped, a tutorial with a built-in file still
    // loads from that file, while others yield none.
    const amf3::Value stored = m_store.get(videoId);
    if (stored.isObject()) {
        return stored;
    }
    if (!offlineTutorialIds().contains(videoId)) {
        return std::nullopt;
    }
    return offlineCopyOf(readOfflineFile(OFFLINE_FOLDER + videoId + OFFLINE_EXTENSION), videoId);
}

bool FavoritesManager::deleteTutorial(const Output& record)
{
    if (!videoIdOf(record)) {
        return false;
    }
    // The result tells whether the save worked, not whether a copy went: for a tutorial that is
    // still a favourite the copy stays and true can be returned.
    dropCopy(record);
    return save();
}

void FavoritesManager::dropCopy(const Output& record)
{
    const std::optional<QString> id = videoIdOf(record);
    if (!id) {
        return;
    }
    if (m_favorites) {
        for (const OutputPtr& favorite : *m_favorites) {
            if (favorite && favorite->video_id() == id) {
                return; // still a favourite: its copy stays
            }
        }
    }
    // The key is overwritten with null, which loadTutorial() takes as no copy because it is not an
    // object.
    m_store.set(*id, amf3::Value::null());
}

void FavoritesManager::saveArrBrush(const QStringList& arrBrush)
{
    // The first list stored stays; later calls change nothing. This method runs no save() of its
    // own.
    if (!m_store.get(ARR_BRUSH_KEY).isNothing()) {
        return;
    }
    amf3::Array array;
    array.dense.reserve(arrBrush.size());
    for (const QString& url : arrBrush) {
        array.dense.append(url);
    }
    m_store.set(ARR_BRUSH_KEY, array);
}

std::optional<QStringList> FavoritesManager::getArrBrush() const
{
    const amf3::Array* array = m_store.get(ARR_BRUSH_KEY).array();
    if (!array) {
        return std::nullopt;
    }
    QStringList urls;
    urls.reserve(array->size());
    for (const amf3::Value& entry : array->dense) {
        // An entry that is no text becomes an empty string, so the others keep their positions:
        // "a", 5, "b" gives "a", "", "b".
        urls.append(entry.isString() ? entry.toString() : QString());
    }
    return urls;
}

} // namespace browse
