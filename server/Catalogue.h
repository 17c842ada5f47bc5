#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace catalogueserver {

// One catalogue folder, read once at start: its settings (catalogue.json), its categories
// (categories.json) and its tutorial records (tutorials.json), plus the folder "site/" whose
// files are served as they are. Records keep the keys and values of the files; tutorials are
// kept in file order, which breaks ties of every sort order.
class Catalogue final {
public:
    enum class Sort { Latest, MostViewed, MostCommented };

    // What a list or search request asks for; an absent member filters nothing.
    struct Query {
        std::optional<QString> categoryId;
        std::optional<QString> level;
        // "all", or a comma-separated list of author group ids; absent: the default groups.
        std::optional<QString> group;
        std::optional<QString> keyword;
        Sort sort = Sort::Latest;
    };

    // Reads the folder; on failure returns nothing and sets error to a message naming the file.
    static std::optional<Catalogue> load(const QString& rootPath, QString* error);

    const QList<QJsonObject>& categories() const { return m_categories; }
    QList<QJsonObject> tutorials(const Query& query) const;
    std::optional<QJsonObject> tutorial(const QString& videoId) const;

    int pageSize() const { return m_pageSize; }
    // The key given in catalogue.json ("api_key"), empty when it gives none.
    const QString& apiKey() const { return m_apiKey; }
    // Absolute path of the served folder "site/" (it may not exist).
    const QString& sitePath() const { return m_sitePath; }

private:
    QList<QJsonObject> m_categories;
    QList<QJsonObject> m_tutorials;
    std::optional<QStringList> m_defaultGroups;
    int m_pageSize = 10;
    QString m_apiKey;
    QString m_sitePath;
};

} // namespace catalogueserver
