/*
 * Holds the fixed table of tutorials and the category list from which the sample site is
 * generated. SampleGenerator::generate() walks the tutorials in table order, draws each row's
 * subject, and copies the other columns into the JSON records. The two lists are tied together
 * only by the category id strings, which nothing here checks. Both functions build a new list at
 * each call and keep no state.
 */
#include "devtools/sample-generator/SampleCatalogue.h"

namespace devtools {

// Rows run from the newest time stamp to the oldest, and generate() keeps that order in its
// records, so a new row belongs at the place its stamp gives it. The id must be a unique number:
// it names the recording, thumbnail and .fav files, so a repeated id would overwrite the earlier
// row's output, and the like and dislike counts are computed from it. The last five rows are
// marked offline; these also get a .fav file each and an entry in the favourites.
QList<SampleTutorial> SampleCatalogue::tutorials()
{
    // The format doubles as the file extension. generate() compares it with "dra" to choose the
    // binary writer; any other value takes the text writer.
    const QString dra = QStringLiteral("dra");
    const QString txt = QStringLiteral("txt");
    // The level strings reach the records' vid_level unchanged, so their spelling is part of the
    // output.
    const QString beginner = QStringLiteral("Beginner");
    const QString intermediate = QStringLiteral("Intermediate");
    const QString advanced = QStringLiteral("Advanced");
    // Builds one row from plain literals, so that the table stays readable. The subject must be a
    // name that Subjects::named() knows, or generate() stops with an error; the variant goes to
    // that drawing function, which lets "face" serve seven rows with variants 0 to 6. Group "8"
    // and group "2" have authors of their own in the generator, and other groups share a default
    // one.
    auto t = [](const char* id, const char* title, const char* category, const QString& level,
                const char* group, int views, int comments, qint64 stamp, const QString& format,
                const char* subject, int variant = 0, bool offline = false) {
        // The fields are filled by position, so this order must follow the declaration of
        // SampleTutorial. Views and comments are both int: swapping them would still compile.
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
    // Categories (ids of the side menu's icons): 7 Manga, 8 Cartoons, 9 Animals, 10 Fantasy,
    // 11 Abstract, 12 Funny, 13 Graffiti, 14 Landscape, 15 People, 16 Still Life.
    return {
        t("1001", "Sleepy Cat", "9", intermediate, "1", 21349, 24, 1766707200, dra, "cat"),
        t("1002", "Happy Puppy", "9", beginner, "8", 1248, 44, 1766620800, dra, "dog"),
        t("1003", "Wise Owl", "9", beginner, "2", 18548, 63, 1765843200, dra, "owl"),
        t("1004", "Goldfish Bowl", "9", advanced, "8", 13018, 25, 1765756800, txt, "fish"),
        t("1005", "Garden Snail", "9", beginner, "2", 17737, 60, 1765324800, dra, "snail"),
        t("1006", "Cartoon Bear", "8", advanced, "1", 18737, 327, 1765065600, dra, "bear"),
        t("1007", "Grumpy Robot", "12", beginner, "1", 20303, 105, 1764892800, dra, "robot"),
        t("1008", "Smiling Sun", "12", advanced, "1", 14869, 185, 1764374400, txt, "sun"),
        t("1009", "Silly Monster", "10", advanced, "1", 9858, 268, 1764028800, dra, "monster"),
        t("1010", "Manga Eyes", "7", beginner, "8", 3888, 262, 1763596800, dra, "mangaEyes"),
        t("1011", "Chibi Girl", "7", beginner, "1", 21916, 39, 1762905600, dra, "face", 1),
        t("1012", "Ninja Boy", "7", advanced, "1", 11494, 304, 1762387200, txt, "face", 2),
        t("1013", "Anime Hair", "7", intermediate, "1", 22860, 340, 1762214400, dra, "face", 3),
        t("1014", "Simple Face", "15", advanced, "1", 12661, 342, 1761523200, dra, "face", 0),
        t("1015", "Smiling Baby", "15", beginner, "1", 7170, 393, 1761350400, dra, "face", 5),
        t("1016", "Old Sailor", "15", beginner, "2", 5471, 229, 1760745600, txt, "face", 4),
        t("1017", "Happy Kid", "15", intermediate, "8", 23167, 212, 1760140800, dra, "face", 6),
        t("1018", "Palm Tree", "14", beginner, "1", 4977, 118, 1759881600, dra, "palm"),
        t("1019", "Mountain Lake", "14", intermediate, "1", 154, 74, 1759622400, dra, "mountains"),
        t("1020", "Autumn Leaf", "16", advanced, "1", 16911, 316, 1759104000, txt, "leaf"),
        t("1021", "Sunflower", "16", intermediate, "1", 13093, 201, 1758326400, dra, "flower", 1),
        t("1022", "Snowy Pine", "14", beginner, "1", 14458, 83, 1757980800, dra, "tree", 1),
        t("1023", "Bubble Letters", "13", beginner, "8", 17603, 51, 1757894400, dra, "letters", 0),
        t("1024", "Graffiti Name", "13", intermediate, "1", 4887, 324, 1757548800, txt, "letters",
          1),
        t("1025", "Comic Sound Effects", "13", beginner, "1", 16013, 238, 1756857600, dra,
          "letters", 2),
        t("1026", "Red Sports Car", "12", advanced, "1", 8695, 245, 1756684800, dra, "car"),
        t("1027", "Steam Train", "8", intermediate, "8", 4823, 353, 1756339200, dra, "train"),
        t("1028", "Sailing Boat", "8", advanced, "1", 8576, 265, 1755907200, txt, "boat"),
        t("1029", "Hot Air Balloon", "10", advanced, "1", 16492, 168, 1755561600, dra,
          "hotAirBalloon"),
        t("1030", "Bold Circles", "11", beginner, "1", 6120, 88, 1755300000, dra, "pattern", 0),
        t("1031", "Rainbow Waves", "11", intermediate, "1", 9350, 141, 1755100000, dra, "pattern",
          1),
        t("1032", "Star Mosaic", "11", advanced, "1", 3410, 57, 1754900000, txt, "pattern", 2),
        t("1033", "Wizard Hat", "10", beginner, "1", 11870, 132, 1754700000, dra, "wizardHat"),
        t("120044", "Cosy House", "8", beginner, "1", 30512, 410, 1750000000, dra, "house", 0,
          true),
        t("119682", "Pink Flower", "16", beginner, "1", 28940, 377, 1749900000, dra, "flower", 0,
          true),
        t("119334", "Apple Tree", "14", beginner, "1", 27105, 298, 1749800000, dra, "tree", 0,
          true),
        t("119352", "Blue Fish", "9", beginner, "1", 25877, 265, 1749700000, txt, "fish", 1, true),
        t("119157", "Cute Kitten", "9", beginner, "1", 31820, 502, 1749600000, dra, "cat", 1, true),
    };
}

// The ids are strings, as in the tutorial rows, and every id used there has an entry here. A row
// with a new category needs one too, since generate() writes this list to categories.json without
// comparing the two.
QList<std::pair<QString, QString>> SampleCatalogue::categories()
{
    return {{QStringLiteral("7"), QStringLiteral("Manga")},
            {QStringLiteral("8"), QStringLiteral("Cartoons")},
            {QStringLiteral("9"), QStringLiteral("Animals")},
            {QStringLiteral("10"), QStringLiteral("Fantasy")},
            {QStringLiteral("11"), QStringLiteral("Abstract")},
            {QStringLiteral("12"), QStringLiteral("Funny")},
            {QStringLiteral("13"), QStringLiteral("Graffiti")},
            {QStringLiteral("14"), QStringLiteral("Landscape")},
            {QStringLiteral("15"), QStringLiteral("People")},
            {QStringLiteral("16"), QStringLiteral("Still Life")}};
}

} // namespace devtools
