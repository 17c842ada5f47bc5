#pragma once

#include "platform/core/Observable.h"
#include "shell/DeploymentSettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::store {
class PersistentStore;
}

namespace shell {

// The app's settings: the deployment settings (static, from DeploymentSettings), the user's
// catalogue filters and the first-run flag in the persistent store, and two values held in
// memory only (the API token and the tutorial being opened).
//
// The four filters are written with their defaults at every launch (values of an earlier run
// are not read back) and saved at every change, which is reported as "propertyChange" only
// when the value really changes. "firstTimeUser" is read back and saved at every assignment,
// without an event. apiToken and currentTutorialId send nothing and are never stored.
class Config final : public platform::core::Observable {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Config)

public:
    static inline const QString SELECTED_CATEGORY_ID_KEY = QStringLiteral("selectedCategoryId");
    static inline const QString LEVEL_KEY = QStringLiteral("level");
    static inline const QString SORT_BY_KEY = QStringLiteral("sortBy");
    static inline const QString CREATED_BY_KEY = QStringLiteral("createdBy");
    static inline const QString FIRST_TIME_USER_KEY = QStringLiteral("firstTimeUser");
    // The store keys Config owns; nothing else may write under them.
    static QStringList storeKeys();

    // A settings object over store, initialised at once (the store is loaded, the defaults
    // written). The app uses getInstance(); tests make their own over a store of their own.
    explicit Config(platform::store::PersistentStore& store, QObject* parent = nullptr);
    ~Config() override;

    // The one instance, made over the shared store at the first call.
    static Config& getInstance();
    // Replaces the one instance (tests); nullptr drops it, so that the next getInstance()
    // makes a fresh one over the shared store.
    static void setInstance(std::unique_ptr<Config> config);

    // Deployment settings, read once per process (tests may replace them).
    static const DeploymentSettings& deployment();
    static void setDeployment(const DeploymentSettings& settings);
    static QString API_KEY() { return deployment().API_KEY; }
    static QString SITE_URL() { return deployment().SITE_URL; }
    static QString API_URL() { return SITE_URL() + QStringLiteral("/api.php"); }
    static QString APPTENTIVE_API_KEY_IOS() { return deployment().APPTENTIVE_API_KEY_IOS; }
    static QString APPTENTIVE_API_KEY_ANDROID() { return deployment().APPTENTIVE_API_KEY_ANDROID; }
    static QString APP_ID_IOS() { return deployment().APP_ID_IOS; }
    static QString APP_ID_ANDROID() { return deployment().APP_ID_ANDROID; }
    static QString FLURRY_APP_KEY_IOS() { return deployment().FLURRY_APP_KEY_IOS; }
    static QString FLURRY_APP_KEY_ANDROID() { return deployment().FLURRY_APP_KEY_ANDROID; }
    static QString FB_APP_ID() { return deployment().FB_APP_ID; }
    static QString EXCLUDED_KEYWORDS_URL() { return deployment().EXCLUDED_KEYWORDS_URL; }

    // Build switches.
    bool debug() const { return deployment().debug; }
    bool isStoreBuild() const { return deployment().isStoreBuild; }

    // Absent until the first token reply. A caller whose reply holds no token leaves the one
    // held alone instead of clearing it.
    const std::optional<QString>& apiToken() const { return m_apiToken; }
    void setApiToken(const std::optional<QString>& token) { m_apiToken = token; }
    const std::optional<QString>& currentTutorialId() const { return m_currentTutorialId; }
    void setCurrentTutorialId(const std::optional<QString>& id) { m_currentTutorialId = id; }

    bool firstTimeUser() const { return m_firstTimeUser; }
    void setFirstTimeUser(bool value);

    QString selectedCategoryId() const { return m_selectedCategoryId; }
    void setSelectedCategoryId(const QString& value);
    QString level() const { return m_level; }
    void setLevel(const QString& value);
    QString sortBy() const { return m_sortBy; }
    void setSortBy(const QString& value);
    QString createdBy() const { return m_createdBy; }
    void setCreatedBy(const QString& value);

    // "IOS", "BB", "ANDROID", or else the platform-and-version string itself.
    QString getOS() const;
    static QString getOS(const QString& platformVersion);
    bool isIOS() const { return getOS() == QLatin1String("IOS"); }
    bool isAndroid() const { return getOS() == QLatin1String("ANDROID"); }
    // This system's key or identifier; absent on any system but iOS and Android.
    std::optional<QString> getApptentiveApiKey() const;
    std::optional<QString> getAppId() const;
    std::optional<QString> getFlurryAppId() const;

private:
    void init();
    void getPersistenceProperty(const QString& key, QString& field, const QString& value);
    void savePersistenceProperty(const QString& key, const QString& value);
    void setFilter(const QString& key, QString& field, const QString& value);
    void saveStore();
    std::optional<QString> bySystem(const QString& ios, const QString& android) const;

    platform::store::PersistentStore& m_store;
    std::optional<QString> m_apiToken;
    std::optional<QString> m_currentTutorialId;
    bool m_firstTimeUser = true;
    QString m_selectedCategoryId;
    QString m_level;
    QString m_sortBy;
    QString m_createdBy;
};

} // namespace shell
