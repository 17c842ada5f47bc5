/*
 * Keeps deployment settings in a static slot, and the user's filters and first-run flag in members
 * mirrored to the persistent store. Constructing a Config runs init(), which loads the store,
 * writes the filter defaults and then reads the flag. Later filter changes pass through setFilter,
 * which updates the member, saves the store and only then reports the change. The getters that
 * depend on the system go through bySystem, which picks by the name getOS derives from the
 * platform string. Neither static slot is locked here.
 */
#include "shell/Config.h"

#include "platform/core/UncaughtError.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "shell/Constants.h"

#include <QtDebug>

#include <cmath>

namespace shell {

namespace {

namespace amf3 = platform::amf3;

// A function-local static is made at first use, so the slot exists whatever the order of static
// initialisation.
std::unique_ptr<Config>& instanceSlot()
{
    static std::unique_ptr<Config> instance;
    return instance;
}

std::optional<DeploymentSettings>& deploymentSlot()
{
    static std::optional<DeploymentSettings> settings;
    return settings;
}

// Keys are scrubbed from every error report, wherever they turn up.
void registerSecrets(const DeploymentSettings& settings)
{
    for (const QString* secret :
         {&settings.API_KEY, &settings.APPTENTIVE_API_KEY_IOS, &settings.APPTENTIVE_API_KEY_ANDROID,
          &settings.FLURRY_APP_KEY_IOS, &settings.FLURRY_APP_KEY_ANDROID, &settings.UA_DEV_KEY,
          &settings.UA_DEV_SECRET, &settings.UA_PROD_KEY, &settings.UA_PROD_SECRET}) {
        platform::core::registerSecret(*secret);
    }
}

// A stored value read as a Boolean the way the app's stored data has always been read: a
// number is true unless 0 or NaN, a text unless empty, nothing is false, anything else true.
bool truthy(const amf3::Value& value)
{
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isNumber()) {
        const double n = value.toNumber();
        return n != 0 && !std::isnan(n);
    }
    // Text is judged by its length alone: "0" and "false" both count as true.
    if (value.isString()) {
        return !value.string()->isEmpty();
    }
    return !value.isNothing();
}

} // namespace

QStringList Config::storeKeys()
{
    return {SELECTED_CATEGORY_ID_KEY, LEVEL_KEY, SORT_BY_KEY, CREATED_BY_KEY, FIRST_TIME_USER_KEY};
}

// The store is held by reference and must outlive this object.
Config::Config(platform::store::PersistentStore& store, QObject* parent)
    : Observable(parent), m_store(store)
{
    init();
}

Config::~Config() = default;

Config& Config::getInstance()
{
    std::unique_ptr<Config>& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<Config>(platform::store::PersistentStore::shared());
    }
    return *slot;
}

void Config::setInstance(std::unique_ptr<Config> config)
{
    // This destroys the previous instance, so references from an earlier getInstance() must not be
    // used afterwards.
    instanceSlot() = std::move(config);
}

const DeploymentSettings& Config::deployment()
{
    std::optional<DeploymentSettings>& slot = deploymentSlot();
    if (!slot) {
        slot = DeploymentSettings::load();
        registerSecrets(*slot);
    }
    return *slot;
}

void Config::setDeployment(const DeploymentSettings& settings)
{
    // Settings put here before the first deployment() call keep it from loading its own. The new
    // keys are registered in addition; those of earlier settings are not withdrawn here.
    deploymentSlot() = settings;
    registerSecrets(settings);
}

void Config::init()
{
    if (const auto loaded = m_store.load(); !loaded) {
        // The store moved a damaged file aside and runs on a fresh one; Config goes on with
        // its defaults.
        qWarning("Settings: the store did not load: %s", qPrintable(loaded.error()));
    }
    getPersistenceProperty(SELECTED_CATEGORY_ID_KEY, m_selectedCategoryId, QStringLiteral("-1"));
    getPersistenceProperty(LEVEL_KEY, m_level, Constants::LEVEL_ALL);
    getPersistenceProperty(SORT_BY_KEY, m_sortBy, Constants::SORT_BY_LATEST);
    getPersistenceProperty(CREATED_BY_KEY, m_createdBy, Constants::CREATED_BY_ILLUSTRATORS);

    // Runs when the store holds no flag, as on a first launch; this save also carries the four
    // defaults just set. Once setFirstTimeUser(false) has been saved, the next launch finds the
    // key, skips the block and reads false.
    if (!m_store.has(FIRST_TIME_USER_KEY)) {
        m_store.set(FIRST_TIME_USER_KEY, amf3::Value(true));
        saveStore();
    }
    m_firstTimeUser = truthy(m_store.get(FIRST_TIME_USER_KEY));
}

// Every launch starts from the default: it is written over whatever an earlier run stored,
// and reaches the disk with the store's next save.
void Config::getPersistenceProperty(const QString& key, QString& field, const QString& value)
{
    m_store.set(key, amf3::Value(value));
    field = value;
}

void Config::savePersistenceProperty(const QString& key, const QString& value)
{
    m_store.set(key, amf3::Value(value));
    saveStore();
}

void Config::saveStore()
{
    // A failed save is only logged: the member keeps the new value, and the next change saves
    // again.
    if (const auto saved = m_store.save(); !saved) {
        qWarning("Settings: the store could not be saved: %s", qPrintable(saved.error()));
    }
}

void Config::setFilter(const QString& key, QString& field, const QString& value)
{
    if (field == value) {
        return;
    }
    // Copied because the next line overwrites field. The event goes out last, so that a listener
    // calling the getter finds the new value.
    const QString old = field;
    field = value;
    savePersistenceProperty(key, value);
    dispatchPropertyChange(key, old, value);
}

void Config::setFirstTimeUser(bool value)
{
    m_firstTimeUser = value;
    m_store.set(FIRST_TIME_USER_KEY, amf3::Value(value));
    saveStore();
}

void Config::setSelectedCategoryId(const QString& value)
{
    setFilter(SELECTED_CATEGORY_ID_KEY, m_selectedCategoryId, value);
}

void Config::setLevel(const QString& value)
{
    setFilter(LEVEL_KEY, m_level, value);
}

void Config::setSortBy(const QString& value)
{
    setFilter(SORT_BY_KEY, m_sortBy, value);
}

void Config::setCreatedBy(const QString& value)
{
    setFilter(CREATED_BY_KEY, m_createdBy, value);
}

QString Config::getOS() const
{
    return getOS(platform::device::Runtime::instance().platformVersion());
}

QString Config::getOS(const QString& platformVersion)
{
    // The match is case-sensitive and the first hit wins: "AND 4.4" gives "ANDROID", while "ios 9"
    // comes back unchanged.
    if (platformVersion.contains(QLatin1String("IOS"))) {
        return QStringLiteral("IOS");
    }
    if (platformVersion.contains(QLatin1String("QNX"))) {
        return QStringLiteral("BB");
    }
    if (platformVersion.contains(QLatin1String("AND"))) {
        return QStringLiteral("ANDROID");
    }
    return platformVersion;
}

std::optional<QString> Config::bySystem(const QString& ios, const QString& android) const
{
    // Compared with the names getOS returns, so both must change together. "BB" and any platform
    // string passed through unchanged, such as "WIN 10", give nullopt.
    const QString os = getOS();
    if (os == QLatin1String("IOS")) {
        return ios;
    }
    if (os == QLatin1String("ANDROID")) {
        return android;
    }
    return std::nullopt;
}

std::optional<QString> Config::getApptentiveApiKey() const
{
    return bySystem(APPTENTIVE_API_KEY_IOS(), APPTENTIVE_API_KEY_ANDROID());
}

std::optional<QString> Config::getAppId() const
{
    return bySystem(APP_ID_IOS(), APP_ID_ANDROID());
}

std::optional<QString> Config::getFlurryAppId() const
{
    return bySystem(FLURRY_APP_KEY_IOS(), FLURRY_APP_KEY_ANDROID());
}

} // namespace shell
