#include "devtools/sample-generator/SampleCatalogue.h"

namespace devtools {

QList<SampleTutorial> SampleCatalogue::tutorials()
{
    const QString dra = QStringLiteral("dra");
    const QString txt = QStringLiteral("txt");
    const QString beginner = QStringLiteral("Beginner");
    const QString intermediate = QStringLiteral("Intermediate");
    const QString advanced = QStringLiteral("Advanced");
    auto t = [](const char* id, const char* title, const char* category, const QString& level,
                const char* group, int views, int comments, qint64 stamp, const QString& format,
                const char* subject, int variant = 0, bool offline = false) {
        return SampleTutorial{QString::fromLatin1(id),
                              QString::fromUtf8(title),
                              QString::fromLatin1(category),
                              level,
                              QString::fromLatin1(group),
                              views,
                              comments,
                              stamp,
                              format,
                              QString::fromLatin1(subject),
                              variant,
                              offline};
    };
    return {
        t("1001", "Sleepy Cat", "1", intermediate, "1", 21349, 24, 1766707200, dra, "cat"),
        t("1002", "Happy Puppy", "1", beginner, "8", 1248, 44, 1766620800, dra, "dog"),
        t("1003", "Wise Owl", "1", beginner, "2", 18548, 63, 1765843200, dra, "owl"),
        t("1004", "Goldfish Bowl", "1", advanced, "8", 13018, 25, 1765756800, txt, "fish"),
        t("1005", "Garden Snail", "1", beginner, "2", 17737, 60, 1765324800, dra, "snail"),
        t("1006", "Cartoon Bear", "2", advanced, "1", 18737, 327, 1765065600, dra, "bear"),
        t("1007", "Grumpy Robot", "2", beginner, "8", 20303, 105, 1764892800, dra, "robot"),
        t("1008", "Smiling Sun", "2", advanced, "2", 14869, 185, 1764374400, txt, "sun"),
        t("1009", "Silly Monster", "2", advanced, "1", 9858, 268, 1764028800, dra, "monster"),
        t("1010", "Manga Eyes", "3", beginner, "8", 3888, 262, 1763596800, dra, "mangaEyes"),
        t("1011", "Chibi Girl", "3", beginner, "2", 21916, 39, 1762905600, dra, "face", 1),
        t("1012", "Ninja Boy", "3", advanced, "1", 11494, 304, 1762387200, txt, "face", 2),
        t("1013", "Anime Hair", "3", intermediate, "1", 22860, 340, 1762214400, dra, "face", 3),
        t("1014", "Simple Face", "4", advanced, "1", 12661, 342, 1761523200, dra, "face", 0),
        t("1015", "Smiling Baby", "4", beginner, "2", 7170, 393, 1761350400, dra, "face", 5),
        t("1016", "Old Sailor", "4", beginner, "2", 5471, 229, 1760745600, txt, "face", 4),
        t("1017", "Happy Kid", "4", intermediate, "8", 23167, 212, 1760140800, dra, "face", 6),
        t("1018", "Palm Tree", "5", beginner, "1", 4977, 118, 1759881600, dra, "palm"),
        t("1019", "Mountain Lake", "5", intermediate, "1", 154, 74, 1759622400, dra, "mountains"),
        t("1020", "Autumn Leaf", "5", advanced, "1", 16911, 316, 1759104000, txt, "leaf"),
        t("1021", "Sunflower", "5", intermediate, "2", 13093, 201, 1758326400, dra, "flower", 1),
        t("1022", "Snowy Pine", "5", beginner, "1", 14458, 83, 1757980800, dra, "tree", 1),
        t("1023", "Bubble Letters", "6", beginner, "8", 17603, 51, 1757894400, dra, "letters", 0),
        t("1024", "Graffiti Name", "6", intermediate, "8", 4887, 324, 1757548800, txt, "letters",
          1),
        t("1025", "Comic Sound Effects", "6", beginner, "1", 16013, 238, 1756857600, dra, "letters",
          2),
        t("1026", "Red Sports Car", "7", advanced, "1", 8695, 245, 1756684800, dra, "car"),
        t("1027", "Steam Train", "7", intermediate, "8", 4823, 353, 1756339200, dra, "train"),
        t("1028", "Sailing Boat", "7", advanced, "1", 8576, 265, 1755907200, txt, "boat"),
        t("1029", "Hot Air Balloon", "7", advanced, "8", 16492, 168, 1755561600, dra,
          "hotAirBalloon"),
        t("120044", "Cosy House", "2", beginner, "1", 30512, 410, 1750000000, dra, "house", 0,
          true),
        t("119682", "Pink Flower", "5", beginner, "1", 28940, 377, 1749900000, dra, "flower", 0,
          true),
        t("119334", "Apple Tree", "5", beginner, "1", 27105, 298, 1749800000, dra, "tree", 0, true),
        t("119352", "Blue Fish", "1", beginner, "1", 25877, 265, 1749700000, txt, "fish", 1, true),
        t("119157", "Cute Kitten", "1", beginner, "1", 31820, 502, 1749600000, dra, "cat", 1, true),
    };
}

QList<std::pair<QString, QString>> SampleCatalogue::categories()
{
    return {{QStringLiteral("1"), QStringLiteral("Animals")},
            {QStringLiteral("2"), QStringLiteral("Cartoons")},
            {QStringLiteral("3"), QStringLiteral("Manga")},
            {QStringLiteral("4"), QStringLiteral("People")},
            {QStringLiteral("5"), QStringLiteral("Nature")},
            {QStringLiteral("6"), QStringLiteral("Lettering")},
            {QStringLiteral("7"), QStringLiteral("Vehicles")}};
}

} // namespace devtools
