#pragma once

#include "platform/net/FormEncoding.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::net {
class HttpRequest;
}
namespace shell {
class Config;
}

namespace catalogue {

// The catalogue web API as every caller speaks it: the two endpoints under the site root, the
// method names, and the parameters of each request. Each caller owns its request objects and
// decodes its replies itself; this class only builds what they send. A token that is not held
// goes out as the empty text. The token request goes by POST so that the key stays out of
// URLs; every other request by GET, its parameters in the query.
class CatalogueApi final {
public:
    CatalogueApi() = delete;

    static inline const QString TOKEN_ENDPOINT = QStringLiteral("token.php");
    static inline const QString API_ENDPOINT = QStringLiteral("api.php");

    static inline const QString GET_CATEGORIES = QStringLiteral("drawings.getCategories");
    static inline const QString GET_TUTORIALS_BY_CATEGORY =
        QStringLiteral("drawings.getTutorialsByCategory");
    static inline const QString SEARCH_TUTORIALS = QStringLiteral("drawings.searchTutorials");
    static inline const QString GET_TUTORIAL_DETAILS =
        QStringLiteral("drawings.getTutorialDetails");

    // The category id of the ALL entry; it sends no `cat_id`.
    static inline const QString ALL_CATEGORY_ID = QStringLiteral("-1");

    // The three filters of Config, as one value.
    struct Filters {
        QString sortBy;
        QString level;
        QString createdBy;

        static Filters of(const shell::Config& config);
    };

    // The site root and an endpoint joined with one "/".
    static QUrl endpoint(const QString& siteRoot, const QString& name);
    static QUrl tokenUrl(const QString& siteRoot) { return endpoint(siteRoot, TOKEN_ENDPOINT); }
    static QUrl apiUrl(const QString& siteRoot) { return endpoint(siteRoot, API_ENDPOINT); }

    static platform::net::FormVariables tokenParameters(const QString& apiKey);
    static platform::net::FormVariables categoriesParameters(const std::optional<QString>& token);
    // `cat_id` goes only with a category other than ALL, the empty id or none.
    static platform::net::FormVariables
    tutorialPageParameters(const std::optional<QString>& token,
                           const std::optional<QString>& categoryId, int page,
                           const Filters& filters);
    static platform::net::FormVariables searchParameters(const std::optional<QString>& token,
                                                         int page, const QString& keyword,
                                                         const Filters& filters);
    // The next-tutorials list: page 1 of every category, without filters.
    static platform::net::FormVariables
    nextTutorialsParameters(const std::optional<QString>& token);
    static platform::net::FormVariables
    tutorialDetailsParameters(const std::optional<QString>& token, const QString& videoId);

    // An error reply whose error_id names the token ("api.invalid_token"): the site no longer
    // takes the token sent (it expired, or the site was restarted).
    static bool refusesToken(const QString& replyText);

    // Points request at "token.php" under siteRoot, by POST with `key`.
    static void prepareTokenRequest(platform::net::HttpRequest& request, const QString& siteRoot,
                                    const QString& apiKey);
    // Points request at "api.php" under siteRoot, by GET with parameters.
    static void prepareApiRequest(platform::net::HttpRequest& request, const QString& siteRoot,
                                  const platform::net::FormVariables& parameters);
};

} // namespace catalogue
