#pragma once

#include "platform/net/FormEncoding.h"

#include <QString>

namespace shell {

class Config;

// The catalogue filters as request parameters, the same for every request that carries them:
// sortBy gives "most_commented" or "most_viewed" = "1" (latest: none), level gives "level"
// "Beginner", "Intermediate" or "Advanced" (all levels or any other value: none), createdBy
// gives "group" "all" or "2,8" (the illustrators or any other value: none).
platform::net::FormVariables filterParameters(const QString& sortBy, const QString& level,
                                              const QString& createdBy);
// Appends the parameters of the given filter values to variables.
void addFilterParameters(platform::net::FormVariables& variables, const QString& sortBy,
                         const QString& level, const QString& createdBy);
// Appends the parameters of the filters config holds now.
void addFilterParameters(platform::net::FormVariables& variables, const Config& config);

} // namespace shell
