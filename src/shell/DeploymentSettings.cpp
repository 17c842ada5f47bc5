/*
 * Builds the deployment settings from an ini file and the process environment. load() reads the
 * file into a map of names to text, then looks each setting up by name: an environment variable
 * wins over the file, and a setting found in neither keeps the initialiser from the struct. Texts
 * are copied as they are, except that the site address is normalised after the copy. The switches
 * go through parseBool, which keeps the default for text it does not know.
 */
#include "shell/DeploymentSettings.h"

#include "platform/device/Runtime.h"

#include <QFile>
#include <QHash>
#include <QUrl>
#include <QtDebug>

#include <utility>

namespace shell {

namespace {

// Returns the pairs of the file as text. A file that cannot be opened gives an empty map and a
// warning, so the caller carries on with environment values and defaults.
QHash<QString, QString> readIni(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("Deployment settings file not found; using development defaults");
        return values;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Section headers are skipped like comments, so all names share one space and a name
        // repeated under another section replaces the earlier value.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('['))) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Covers both a line without "=" (-1) and one with nothing before it (0).
        if (equals <= 0) {
            continue;
        }
        // Only the first "=" splits the line: "NAME=ab=cd" gives the value "ab=cd". A ";" later in
        // the line stays part of the value.
        values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

// "isStoreBuild" → "IS_STORE_BUILD"
QString environmentName(const QString& name)
{
    QString upper;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A break goes in only where a capital follows a lower-case letter, so names already in
        // capitals, such as SITE_URL, pass through unchanged.
        if (c.isUpper() && i > 0 && name[i - 1].isLower()) {
            upper += QLatin1Char('_');
        }
        upper += c.toUpper();
    }
    return QStringLiteral("TUTORIALS_") + upper;
}

// Case and surrounding spaces do not matter. Text outside the two lists, including empty text,
// gives the fallback and no warning.
bool parseBool(const QString& text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")) {
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")) {
        return false;
    }
    return fallback;
}

// The site root without trailing "/"; anything but an absolute http(s) address falls back to
// the development root.
QString normaliseSiteUrl(QString url)
{
    // The slashes go before parsing, so the address that is checked is the very one returned.
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning("Deployment setting SITE_URL is not an http or https address; using %s",
                 qPrintable(DeploymentSettings::DEFAULT_SITE_URL));
        return DeploymentSettings::DEFAULT_SITE_URL;
    }
    return url;
}

} // namespace

QString DeploymentSettings::defaultFilePath()
{
    const QString overridden = qEnvironmentVariable("TUTORIALS_DEPLOYMENT_FILE");
    // An empty variable counts as unset here, unlike the setting variables in load().
    if (!overridden.isEmpty()) {
        return overridden;
    }
    return platform::device::Runtime::instance().applicationFile(
        QStringLiteral("assets/deployment.ini"));
}

DeploymentSettings DeploymentSettings::load()
{
    return load(defaultFilePath(), QProcessEnvironment::systemEnvironment());
}

DeploymentSettings DeploymentSettings::load(const QString& iniPath, const QProcessEnvironment& env)
{
    const QHash<QString, QString> file = readIni(iniPath);
    auto value = [&](const QString& name) -> std::optional<QString> {
        const QString variable = environmentName(name);
        // Presence decides, not content: a variable that is set but empty still hides the file's
        // value.
        if (env.contains(variable)) {
            return env.value(variable);
        }
        if (file.contains(name)) {
            return file.value(name);
        }
        return std::nullopt;
    };

    DeploymentSettings settings;
    // Each name is both the key in the file and the base of the variable name. A new text setting
    // needs a row here as well as its field, or it keeps its initial value.
    const std::pair<const char*, QString DeploymentSettings::*> texts[] = {
        {"SITE_URL", &DeploymentSettings::SITE_URL},
        {"API_KEY", &DeploymentSettings::API_KEY},
        {"APPTENTIVE_API_KEY_IOS", &DeploymentSettings::APPTENTIVE_API_KEY_IOS},
        {"APPTENTIVE_API_KEY_ANDROID", &DeploymentSettings::APPTENTIVE_API_KEY_ANDROID},
        {"APP_ID_IOS", &DeploymentSettings::APP_ID_IOS},
        {"APP_ID_ANDROID", &DeploymentSettings::APP_ID_ANDROID},
        {"FLURRY_APP_KEY_IOS", &DeploymentSettings::FLURRY_APP_KEY_IOS},
        {"FLURRY_APP_KEY_ANDROID", &DeploymentSettings::FLURRY_APP_KEY_ANDROID},
        {"FB_APP_ID", &DeploymentSettings::FB_APP_ID},
        {"EXCLUDED_KEYWORDS_URL", &DeploymentSettings::EXCLUDED_KEYWORDS_URL},
        {"PUSH_HOST", &DeploymentSettings::PUSH_HOST},
        {"UA_DEV_KEY", &DeploymentSettings::UA_DEV_KEY},
        {"UA_DEV_SECRET", &DeploymentSettings::UA_DEV_SECRET},
        {"UA_PROD_KEY", &DeploymentSettings::UA_PROD_KEY},
        {"UA_PROD_SECRET", &DeploymentSettings::UA_PROD_SECRET},
        {"GCM_SENDER", &DeploymentSettings::GCM_SENDER},
    };
    for (const auto& [name, member] : texts) {
        if (const auto text = value(QString::fromLatin1(name))) {
            settings.*member = *text;
        }
    }
    // Has to follow the loop, which may have replaced the address with unchecked text.
    settings.SITE_URL = normaliseSiteUrl(settings.SITE_URL);
    if (const auto text = value(QStringLiteral("UA_IN_PRODUCTION"))) {
        // The current value is the fallback, so "maybe" leaves this switch at its initial true.
        settings.UA_IN_PRODUCTION = parseBool(*text, settings.UA_IN_PRODUCTION);
    }
    if (const auto text = value(QStringLiteral("debug"))) {
        settings.debug = parseBool(*text, settings.debug);
    }
    if (const auto text = value(QStringLiteral("isStoreBuild"))) {
        settings.isStoreBuild = parseBool(*text, settings.isStoreBuild);
    }
    return settings;
}

} // namespace shell
