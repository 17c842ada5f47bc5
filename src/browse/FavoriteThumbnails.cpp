/*
 * Works through a list of favourites in slices, reading pictures on a worker and putting them on
 * their records between slices. start() notes a source for each record that has one, startSlice()
 * hands the next few to the task, and sliceDone() delivers the result and starts the following
 * slice. An empty job list emits finished() straight from start().
 */
#include "browse/FavoriteThumbnails.h"

#include "browse/TutorialItemRenderer.h"
#include "catalogue/Output.h"
#include "platform/store/StoreReader.h"

namespace browse {

FavoriteThumbnails::FavoriteThumbnails(QObject* parent) : QObject(parent) {}

FavoriteThumbnails::~FavoriteThumbnails() = default;

void FavoriteThumbnails::start(const QList<catalogue::OutputPtr>& records)
{
    stop();
    // Only where to read is found here: no recording is read on the event loop.
    const FavoritesManager& manager = FavoritesManager::getInstance();
    for (const catalogue::OutputPtr& record : records) {
        if (!record) {
            continue;
        }
        if (auto source = manager.thumbnailSource(record->video_id().value_or(QString()))) {
            m_jobs.append(Job{record, std::move(*source)});
        }
    }
    startSlice();
}

void FavoriteThumbnails::stop()
{
    m_task.cancel();
    m_jobs.clear();
    m_next = 0;
}

void FavoriteThumbnails::startSlice()
{
    if (m_next >= m_jobs.size()) {
        // Cleared before the signal, so a slot may call start() from it without losing the new
        // jobs.
        m_jobs.clear();
        m_next = 0;
        emit finished();
        return;
    }
    const qsizetype first = m_next;
    const qsizetype end = std::min(m_jobs.size(), first + ROWS_PER_SLICE);
    // Moved on before the task starts: 20 jobs run as 0-7, 8-15 and 16-19, and the fourth call
    // finishes.
    m_next = end;
    QList<std::pair<int, FavoritesManager::ThumbnailSource>> sources;
    QString storeFile;
    for (qsizetype i = first; i < end; ++i) {
        sources.append({int(i), m_jobs.at(i).source});
        if (storeFile.isEmpty()) {
            storeFile = m_jobs.at(i).source.storeFile;
        }
    }
    // The sources are captured by value, so the worker does not touch m_jobs.
    m_task.start(
        [sources, storeFile] {
            // The reader's connection belongs to this thread; it opens at its first read.
            platform::store::StoreReader reader(storeFile);
            Pictures pictures;
            for (const auto& [index, source] : sources) {
                if (auto picture = FavoritesManager::readThumbnail(source, reader)) {
                    pictures.append({index, std::move(*picture)});
                }
            }
            return pictures;
        },
        [this](Pictures pictures) { sliceDone(pictures); }, [] { return Pictures(); });
}

void FavoriteThumbnails::sliceDone(const Pictures& pictures)
{
    for (const auto& [index, picture] : pictures) {
        m_jobs.at(index).record->setProperty(TutorialItemRenderer::THUMBNAIL_BITMAP_DATA, picture);
    }
    startSlice();
}

} // namespace browse
