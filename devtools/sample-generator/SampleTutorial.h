#pragma once

#include <QString>

namespace devtools {

// The tutorials of the sample site: catalogue facts and which drawing makes each.
struct SampleTutorial final {
    QString videoId;
    QString title;
    QString categoryId;
    QString level;
    QString groupId;
    int views = 0;
    int comments = 0;
    qint64 timeStamp = 0;
    // "dra" or "txt".
    QString format;
    QString subject;
    int variant = 0;
    // One of the built-in offline tutorials, which must play with no site.
    bool offline = false;
};

} // namespace devtools
