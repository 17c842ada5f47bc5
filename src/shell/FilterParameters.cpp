/*
 * Translates filter values into request parameters. The three addFilterParameters steps are
 * independent, and each adds one parameter or none, in the order sort, level, group. The other
 * overloads feed into that one, so the mapping lives in a single place.
 */
#include "shell/FilterParameters.h"

#include "shell/Config.h"
#include "shell/Constants.h"

namespace shell {

platform::net::FormVariables filterParameters(const QString& sortBy, const QString& level,
                                              const QString& createdBy)
{
    platform::net::FormVariables variables;
    addFilterParameters(variables, sortBy, level, createdBy);
    return variables;
}

void addFilterParameters(platform::net::FormVariables& variables, const QString& sortBy,
                         const QString& level, const QString& createdBy)
{
    // Entries are appended without looking for earlier ones, so a second call on the same
    // variables repeats them. Most viewed, advanced and users give most_viewed=1, level=Advanced,
    // group=2,8.
    if (sortBy == Constants::SORT_BY_MOST_DISCUSSED) {
        variables.append({QStringLiteral("most_commented"), QStringLiteral("1")});
    } else if (sortBy == Constants::SORT_BY_MOST_VIEWED) {
        variables.append({QStringLiteral("most_viewed"), QStringLiteral("1")});
    }

    if (level == Constants::LEVEL_BEGINNER) {
        variables.append({QStringLiteral("level"), QStringLiteral("Beginner")});
    } else if (level == Constants::LEVEL_INTERMEDIATE) {
        variables.append({QStringLiteral("level"), QStringLiteral("Intermediate")});
    } else if (level == Constants::LEVEL_ADVANCED) {
        variables.append({QStringLiteral("level"), QStringLiteral("Advanced")});
    }

    if (createdBy == Constants::CREATED_BY_ALL) {
        variables.append({QStringLiteral("group"), QStringLiteral("all")});
    } else if (createdBy == Constants::CREATED_BY_USERS) {
        variables.append({QStringLiteral("group"), QStringLiteral("2,8")});
    }
}

void addFilterParameters(platform::net::FormVariables& variables, const Config& config)
{
    // Reads the three values at the time of the call; later changes to config do not reach
    // variables.
    addFilterParameters(variables, config.sortBy(), config.level(), config.createdBy());
}

} // namespace shell
