/*
 * Carries a start request and its outcome between the application and the Apptentive bridge.
 * apptentiveInit creates an instance, connects to it and sends the settings;
 * apptentiveStatusHandler then sets the flag that ends further attempts and lets
 * apptentiveShowRating through.
 */
#include "device/FeedbackService.h"

#include "device/Apptentive.h"
#include "shell/Config.h"

namespace services {

FeedbackService::FeedbackService(QObject* parent) : QObject(parent) {}

FeedbackService::~FeedbackService() = default;

void FeedbackService::apptentiveInit()
{
    if (!Apptentive::isSupported() || m_apptentiveInited) {
        return;
    }
    m_apptentive = new Apptentive(this);
    // Connected before init is sent, so that a status raised during that call is heard.
    connect(m_apptentive, &Apptentive::status, this, &FeedbackService::apptentiveStatusHandler);
    const shell::Config& config = shell::Config::getInstance();
    Apptentive::init(config.getApptentiveApiKey().value_or(QString()),
                     config.getAppId().value_or(QString()));
}

void FeedbackService::apptentiveShowRating()
{
    if (Apptentive::isSupported() && m_apptentiveInited) {
        Apptentive::showRating();
    }
}

void FeedbackService::apptentiveStatusHandler(const QString& code, const QString& level)
{
    if (code == Apptentive::CODE_INIT && level.contains(Apptentive::LEVEL_OK) &&
        !m_apptentiveInited) {
        m_apptentiveInited = true;
        emit started();
    }
}

} // namespace services
