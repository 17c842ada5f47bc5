#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace shell {

// The values that differ between deployments of the app: the catalogue site, the service keys
// and identifiers per system, the push service, the excluded-keyword list's address, and the
// two build switches. They come from
// assets/deployment.ini (or the file TUTORIALS_DEPLOYMENT_FILE names), each overridable by the
// environment variable TUTORIALS_<NAME> (TUTORIALS_SITE_URL, TUTORIALS_API_KEY, …,
// TUTORIALS_DEBUG, TUTORIALS_IS_STORE_BUILD). The file is "NAME=value" lines under sections;
// ";" and "#" start comments. Keys are secrets: nothing here logs them.
struct DeploymentSettings final {
    static inline const QString DEFAULT_SITE_URL = QStringLiteral("http://127.0.0.1:8080");

    QString SITE_URL = DEFAULT_SITE_URL;
    QString API_KEY;
    QString APPTENTIVE_API_KEY_IOS;
    QString APPTENTIVE_API_KEY_ANDROID;
    QString APP_ID_IOS;
    QString APP_ID_ANDROID;
    QString FLURRY_APP_KEY_IOS;
    QString FLURRY_APP_KEY_ANDROID;
    QString FB_APP_ID;
    // The excluded-keyword list, an address of its own (not under the site root).
    QString EXCLUDED_KEYWORDS_URL;
    // The push service: its host (a name, optionally ":port"), reached over https only, the
    // development and production key pairs and which of them is in use, and the
    // cloud-messaging sender id.
    QString PUSH_HOST;
    QString UA_DEV_KEY;
    QString UA_DEV_SECRET;
    bool UA_IN_PRODUCTION = true;
    QString UA_PROD_KEY;
    QString UA_PROD_SECRET;
    QString GCM_SENDER;
    bool debug = false;
    bool isStoreBuild = true;

    // The settings file of this installation, with the process environment over it.
    static DeploymentSettings load();
    // The file at iniPath (missing: the built-in site root and no keys) with env over it.
    static DeploymentSettings load(const QString& iniPath, const QProcessEnvironment& env);
    static QString defaultFilePath();
};

} // namespace shell
