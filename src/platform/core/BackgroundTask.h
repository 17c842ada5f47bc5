#pragma once

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace platform::core {

// Runs one piece of work on a thread of the process's pool and hands its result to a callback
// on the thread that started it, from that thread's event loop: long work that needs nothing
// but its own input (decoding a recording) so never blocks the event loop. The work must touch
// nothing that another thread uses while it runs.
//
// Starting again, cancel() or destroying the task drops a result still to come: the work runs
// to its end on its thread, but nothing is delivered. Work that throws (out of memory) is
// delivered as the value `failed` gives. The callback is the task's last act, so it may
// destroy the task.
template <typename T> class BackgroundTask final {
public:
    BackgroundTask() = default;
    ~BackgroundTask() { cancel(); }
    Q_DISABLE_COPY_MOVE(BackgroundTask)

    void start(std::function<T()> work, std::function<void(T)> done, std::function<T()> failed)
    {
        cancel();
        auto promise = std::make_shared<QPromise<T>>();
        m_watcher = std::make_unique<QFutureWatcher<T>>();
        QFutureWatcher<T>* const watcher = m_watcher.get();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [this, watcher, done = std::move(done), failed = std::move(failed)] {
                             if (m_watcher.get() != watcher) {
                                 return;
                             }
                             QFuture<T> future = watcher->future();
                             // Not deleted inside its own signal.
                             m_watcher.release()->deleteLater();
                             const auto deliver = done;
                             if (future.resultCount() == 0) {
                                 deliver(failed());
                                 return;
                             }
                             deliver(future.takeResult());
                         });
        watcher->setFuture(promise->future());
        QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
            promise->start();
            try {
                promise->addResult(work());
            } catch (...) {
                // Delivered as `failed`.
            }
            promise->finish();
        });
    }

    void cancel() { m_watcher.reset(); }
    bool isRunning() const { return m_watcher != nullptr; }

private:
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
};

} // namespace platform::core
