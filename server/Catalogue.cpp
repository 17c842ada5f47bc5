/*
 * Reads a catalogue folder into memory and answers filtered, sorted queries from it. load checks
 * the optional settings first, then the categories and tutorials, and gives up at the first
 * problem, so a half-filled catalogue does not reach the caller. The lookups work on the loaded
 * records alone and do not touch the disk again. Values that may be numbers or texts in the files
 * are brought to one form by textOf and numberOf when they are compared, while the records
 * themselves stay as read.
 */
#include "Catalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace catalogueserver {

namespace {

// load refuses a page size above this instead of lowering it.
constexpr int kMaxPageSize = 1000;

// The error pointer is written without a check, here and in the functions that pass it on, so it
// must not be null.
std::optional<QJsonDocument> readJson(const QDir& root, const QString& name, QString* error)
{
    QFile file(root.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read (%2)").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: not valid JSON at offset %2 (%3)")
                     .arg(file.fileName())
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return std::nullopt;
    }
    return document;
}

// Reads an array of objects, each of which must hold the given keys as texts.
std::optional<QList<QJsonObject>> readRecords(const QDir& root, const QString& name,
                                              const QStringList& requiredTexts, QString* error)
{
    const auto document = readJson(root, name, error);
    if (!document) {
        return std::nullopt;
    }
    if (!document->isArray()) {
        *error = QStringLiteral("%1: must hold an array of records").arg(name);
        return std::nullopt;
    }
    QList<QJsonObject> records;
    const QJsonArray array = document->array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            *error = QStringLiteral("%1: entry %2 is not an object").arg(name).arg(i);
            return std::nullopt;
        }
        const QJsonObject record = array.at(i).toObject();
        for (const QString& key : requiredTexts) {
            // Demands a JSON text, though an empty one passes; a number under such a key is
            // refused, unlike the fields read through textOf.
            if (!record.value(key).isString()) {
                *error =
                    QStringLiteral("%1: entry %2 has no text \"%3\"").arg(name).arg(i).arg(key);
                return std::nullopt;
            }
        }
        records.append(record);
    }
    return records;
}

// Counts and time stamps may be written as numbers or as decimal texts.
double numberOf(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    if (value.isDouble()) {
        return value.toDouble();
    }
    // A missing key or a text that is no number counts as 0, so such a record sorts level with
    // those that have no views or comments.
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

// Lets a field match a request parameter whichever way the file spells it: 3 and "3" both give 3.
// The 17 digits keep large ids out of exponent form, and a missing field gives an empty text.
QString textOf(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'g', 17);
    }
    return value.toString();
}

} // namespace

std::optional<Catalogue> Catalogue::load(const QString& rootPath, QString* error)
{
    const QDir root(rootPath);
    if (!root.exists()) {
        *error = QStringLiteral("%1: no such folder").arg(rootPath);
        return std::nullopt;
    }
    Catalogue catalogue;
    catalogue.m_sitePath = QDir(root.absoluteFilePath(QStringLiteral("site"))).absolutePath();

    // The settings file may be absent, which leaves the defaults in place, but one that exists has
    // to be valid.
    if (root.exists(QStringLiteral("catalogue.json"))) {
        const auto settings = readJson(root, QStringLiteral("catalogue.json"), error);
        if (!settings) {
            return std::nullopt;
        }
        if (!settings->isObject()) {
            *error = QStringLiteral("catalogue.json: must hold an object");
            return std::nullopt;
        }
        const QJsonObject object = settings->object();
        if (object.contains(QStringLiteral("page_size"))) {
            // A text or a fraction turns into 0 here and is then refused by the range check.
            const int pageSize = object.value(QStringLiteral("page_size")).toInt(0);
            if (pageSize < 1 || pageSize > kMaxPageSize) {
                *error =
                    QStringLiteral("catalogue.json: page_size must be 1 to %1").arg(kMaxPageSize);
                return std::nullopt;
            }
            catalogue.m_pageSize = pageSize;
        }
        // Anything but an array leaves the default groups unset, which means no filtering. An
        // empty array is different: it sets an empty list, which no tutorial matches.
        if (object.value(QStringLiteral("default_groups")).isArray()) {
            QStringList groups;
            for (const QJsonValue& group :
                 object.value(QStringLiteral("default_groups")).toArray()) {
                // Numeric ids become plain decimal text so that they compare equal to what textOf
                // makes of a tutorial's group.
                groups.append(group.isDouble() ? QString::number(group.toInt()) : group.toString());
            }
            catalogue.m_defaultGroups = groups;
        }
        catalogue.m_apiKey = object.value(QStringLiteral("api_key")).toString();
    }

    auto categories = readRecords(root, QStringLiteral("categories.json"),
                                  {QStringLiteral("category_id"), QStringLiteral("name")}, error);
    if (!categories) {
        return std::nullopt;
    }
    auto tutorials = readRecords(root, QStringLiteral("tutorials.json"),
                                 {QStringLiteral("video_id"), QStringLiteral("title")}, error);
    if (!tutorials) {
        return std::nullopt;
    }
    // Ids must be unique because tutorial returns the first record that matches; a duplicate would
    // be out of its reach.
    QSet<QString> ids;
    for (const QJsonObject& tutorial : *tutorials) {
        const QString id = tutorial.value(QStringLiteral("video_id")).toString();
        if (ids.contains(id)) {
            *error = QStringLiteral("tutorials.json: video_id \"%1\" appears twice").arg(id);
            return std::nullopt;
        }
        ids.insert(id);
    }
    catalogue.m_categories = std::move(*categories);
    catalogue.m_tutorials = std::move(*tutorials);
    return catalogue;
}

// A record has to pass all the filters given, and the survivors are sorted afterwards.
QList<QJsonObject> Catalogue::tutorials(const Query& query) const
{
    // Unset means that all groups pass, whereas a set, even an empty one, admits just its members.
    std::optional<QSet<QString>> groups;
    if (query.group) {
        // Spaces and case do not matter, so " ALL " lifts the filter as well, including the
        // default groups.
        if (query.group->trimmed().compare(QStringLiteral("all"), Qt::CaseInsensitive) != 0) {
            QSet<QString> named;
            // "1, 2" names the groups 1 and 2. An empty text still yields one empty name, which
            // matches tutorials without a group.
            for (const QString& group : query.group->split(QLatin1Char(','))) {
                named.insert(group.trimmed());
            }
            groups = named;
        }
    } else if (m_defaultGroups) {
        groups = QSet<QString>(m_defaultGroups->begin(), m_defaultGroups->end());
    }

    QList<QJsonObject> found;
    for (const QJsonObject& tutorial : m_tutorials) {
        if (query.categoryId &&
            textOf(tutorial, QStringLiteral("category_id")) != *query.categoryId) {
            continue;
        }
        if (query.level && textOf(tutorial, QStringLiteral("vid_level"))
                                   .compare(query.level->trimmed(), Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (groups && !groups->contains(textOf(tutorial, QStringLiteral("user_group_id")))) {
            continue;
        }
        // Looks for the keyword anywhere in the title, ignoring case; an empty keyword is found in
        // every title.
        if (query.keyword && !tutorial.value(QStringLiteral("title"))
                                  .toString()
                                  .contains(*query.keyword, Qt::CaseInsensitive)) {
            continue;
        }
        found.append(tutorial);
    }

    const QString sortKey = query.sort == Sort::MostViewed      ? QStringLiteral("total_view")
                            : query.sort == Sort::MostCommented ? QStringLiteral("total_comment")
                                                                : QStringLiteral("time_stamp");
    // Sorts from high to low. The sort has to be stable, as equal values would otherwise lose
    // their file order and could shift between pages.
    std::stable_sort(found.begin(), found.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        return numberOf(a, sortKey) > numberOf(b, sortKey);
    });
    return found;
}

// Compares the id exactly, including case, in a walk through the list.
std::optional<QJsonObject> Catalogue::tutorial(const QString& videoId) const
{
    for (const QJsonObject& tutorial : m_tutorials) {
        if (tutorial.value(QStringLiteral("video_id")).toString() == videoId) {
            return tutorial;
        }
    }
    return std::nullopt;
}

} // namespace catalogueserver
