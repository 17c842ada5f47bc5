#pragma once

#include "browse/FavoritesManager.h"
#include "catalogue/RecordField.h"
#include "platform/core/BackgroundTask.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <utility>

namespace browse {

// Rebuilds the thumbnails of favourite rows from their stored copies away from the event loop.
// A stored copy keeps the whole recording beside its thumbnail, and a favourites list may hold
// hundreds of large ones: they are read on a worker thread, a few rows at a time in list order,
// and each picture is set on its record as thumbnailBitmapData, which its row shows. Records
// without a copy (or whose copy has no thumbnail) keep what they had. A new start() or stop()
// drops whatever is still to come.
class FavoriteThumbnails final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoriteThumbnails)

public:
    // Rows whose pictures are read in one go on the worker thread.
    static constexpr int ROWS_PER_SLICE = 8;

    explicit FavoriteThumbnails(QObject* parent = nullptr);
    ~FavoriteThumbnails() override;

    void start(const QList<catalogue::OutputPtr>& records);
    void stop();
    bool isRunning() const { return m_task.isRunning(); }

signals:
    // Every picture of the latest start() is on its record.
    void finished();

private:
    struct Job {
        catalogue::OutputPtr record;
        FavoritesManager::ThumbnailSource source;
    };
    using Pictures = QList<std::pair<int, QImage>>;

    void startSlice();
    void sliceDone(const Pictures& pictures);

    QList<Job> m_jobs;
    qsizetype m_next = 0;
    platform::core::BackgroundTask<Pictures> m_task;
};

} // namespace browse
