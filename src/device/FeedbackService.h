#pragma once

#include "device/Apptentive.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace services {

// The feedback and rating service as the application starts and uses it (its apptentiveInit,
// apptentiveShowRating and apptentiveInited). Each start attempt makes a new bridge instance
// and asks the service to start, until the service reports "init" with a level holding "ok";
// only then is the rating prompt asked for. Where the bridge has no native side (the
// desktop) nothing happens at all.
class FeedbackService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeedbackService)

public:
    explicit FeedbackService(QObject* parent = nullptr);
    ~FeedbackService() override;

    void apptentiveInit();
    void apptentiveShowRating();
    bool apptentiveInited() const { return m_apptentiveInited; }
    // The bridge instance of the latest start attempt; nullptr before the first.
    Apptentive* apptentive() const { return m_apptentive; }

signals:
    // The service reported its start.
    void started();

private:
    void apptentiveStatusHandler(const QString& code, const QString& level);

    // Every attempt's instance stays: the first one constructed is the only one that relays
    // the service's status events.
    QPointer<Apptentive> m_apptentive;
    bool m_apptentiveInited = false;
};

} // namespace services
