/*
 * Checks the app's settings, the request fields made from its filters, and the deployment values
 * read from an ini file and the environment. Most tests build a Launch, which opens a store on a
 * file and puts a Config over it. They then look at the getters, the change signal, the number of
 * rows written and what a second store reads back from disk. The temporary directory lasts for the
 * whole run, so tests keep apart by file name. The platform version, the deployment values and the
 * Config instance are held for the whole process, so a test that changes one affects what runs
 * after it.
 */
#include "platform/core/UncaughtError.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/DeploymentSettings.h"
#include "shell/FilterParameters.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::amf3::Value;
using platform::core::PropertyChangeEvent;
using platform::net::FormVariables;
using platform::store::PersistentStore;
using namespace shell;

namespace {

// One launch of the app: a store on the test's file and a settings object over it, with the
// number of rows each save writes counted.
struct Launch {
    // The hook holds this, so a Launch has to stay where it was built.
    explicit Launch(const QString& path) : store(path)
    {
        // Installed before the settings object exists, so that rows saved while it is being built
        // are counted too.
        store.setRowWrittenHook([this](qsizetype) { ++rowsWritten; });
        config = std::make_unique<Config>(store);
    }

    // Declared before config, which works on it: members are destroyed in reverse order, so the
    // settings object goes while its store is still there.
    PersistentStore store;
    // Counts calls of the hook and ignores the number passed to it. Tests that care only about
    // their own writes set it to zero after construction.
    int rowsWritten = 0;
    std::unique_ptr<Config> config;
};

// What a store file holds on disk, read by a fresh store.
Value onDisk(const QString& path, const QString& key)
{
    // A separate store object sees what was committed to the file, not what is still pending in a
    // launch's memory. No load() is called first, so the checks made through here also rely on
    // get() reading the file by itself.
    PersistentStore reader(path);
    return reader.get(key);
}

using Setter = void (Config::*)(const QString&);
using Getter = QString (Config::*)() const;

} // namespace

// Table columns are kept as QVariant, so these member pointer types must be known to the meta-type
// system before addColumn() and QFETCH can use them. The macro specializes a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class tst_Config final : public QObject {
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes. Nothing empties it between tests or
    // between table rows, so a file name used twice is met again with its old content.
    QTemporaryDir m_dir;
    QString storePath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    // The getters are checked on the live object, and the file is read once the inner scope has
    // closed the first store. The stored strings are spelled out here instead of taken from
    // Constants, so a constant whose text changes, and would no longer match saved files, fails
    // this test.
    void firstLaunchOnAnEmptyStore()
    {
        const QString path = storePath("first.sqlite");
        {
            Launch launch(path);
            Config& config = *launch.config;
            QCOMPARE(config.selectedCategoryId(), QStringLiteral("-1"));
            QCOMPARE(config.level(), Constants::LEVEL_ALL);
            QCOMPARE(config.sortBy(), Constants::SORT_BY_LATEST);
            QCOMPARE(config.createdBy(), Constants::CREATED_BY_ILLUSTRATORS);
            QVERIFY(config.firstTimeUser());
            // These two are optionals: the check is that there is no value at all, which differs
            // from an empty string.
            QVERIFY(!config.apiToken());
            QVERIFY(!config.currentTutorialId());
            QVERIFY(!config.debug());
            QVERIFY(config.isStoreBuild());
            QVERIFY(!launch.store.hasPendingChanges()); // the first-run flag saved them all
        }
        QCOMPARE(onDisk(path, "selectedCategoryId"), Value("-1"));
        QCOMPARE(onDisk(path, "level"), Value("LEVEL_ALL"));
        QCOMPARE(onDisk(path, "sortBy"), Value("SORT_BY_LATEST"));
        QCOMPARE(onDisk(path, "createdBy"), Value("CREATED_BY_ILLUSTRATORS"));
        QCOMPARE(onDisk(path, "firstTimeUser"), Value(true));
    }

    // A saved sort order does not carry over to the next launch, while the first-run flag does.
    // The reset happens in memory first and reaches the file with a later save.
    void aSortOrderOfAnEarlierRunIsBackToTheDefault()
    {
        const QString path = storePath("restart.sqlite");
        {
            Launch earlier(path);
            earlier.config->setSortBy(Constants::SORT_BY_MOST_VIEWED);
            earlier.config->setFirstTimeUser(false);
        }
        // Shows that the old order really was saved; without this, the default seen below could
        // also come from a save that never happened.
        QCOMPARE(onDisk(path, "sortBy"), Value("SORT_BY_MOST_VIEWED"));

        Launch next(path);
        QCOMPARE(next.config->sortBy(), Constants::SORT_BY_LATEST);
        // The store already answers with the default although the file still holds the old order,
        // because nothing has been written yet.
        QCOMPARE(next.store.get("sortBy"), Value("SORT_BY_LATEST"));
        QVERIFY(!next.config->firstTimeUser()); // the first-run flag is read back
        QCOMPARE(next.rowsWritten, 0);          // the defaults wait for the next save

        // The flag is false already, but its setter saves on each assignment, and a save writes
        // the pending sort order along with it.
        next.config->setFirstTimeUser(false); // any later save writes the default
        QCOMPARE(onDisk(path, "sortBy"), Value("SORT_BY_LATEST"));
    }

    // Each row ties a setter and getter to their store key. The initial column must be what a
    // first launch gives and the other column must differ from it, since the test expects silence
    // for the first and one event for the second.
    void settingAFilter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("other");
        QTest::newRow("selectedCategoryId")
            << "selectedCategoryId" << &Config::setSelectedCategoryId << &Config::selectedCategoryId
            << "-1"
            << "12";
        QTest::newRow("level") << "level" << &Config::setLevel << &Config::level
                               << Constants::LEVEL_ALL << Constants::LEVEL_ADVANCED;
        QTest::newRow("sortBy") << "sortBy" << &Config::setSortBy << &Config::sortBy
                                << Constants::SORT_BY_LATEST << Constants::SORT_BY_MOST_DISCUSSED;
        QTest::newRow("createdBy")
            << "createdBy" << &Config::setCreatedBy << &Config::createdBy
            << Constants::CREATED_BY_ILLUSTRATORS << Constants::CREATED_BY_USERS;
    }

    // The contract shared by the filter setters: assigning the value already held does nothing,
    // and a real change writes one row and then sends one event.
    void settingAFilter()
    {
        QFETCH(QString, key);
        QFETCH(Setter, setter);
        QFETCH(Getter, getter);
        QFETCH(QString, initial);
        QFETCH(QString, other);
        const QString path = storePath("filter.sqlite");
        // The rows of the table share this file name. Without the removal, a row would start on
        // the file left by the row before it instead of on an empty store. For the first row there
        // is nothing to remove, and the result is ignored.
        QFile::remove(path);
        Launch launch(path);
        Config& config = *launch.config;
        // Building the settings on an empty store has saved the defaults; those rows are taken out
        // of the count.
        launch.rowsWritten = 0;
        QSignalSpy events(&config, &Config::propertyChange);

        (config.*setter)(initial);
        QCOMPARE(events.count(), 0);
        QCOMPARE(launch.rowsWritten, 0);

        // The value is saved before listeners hear of it.
        Value savedWhenHeard;
        // The slot runs inside the setter, as sender and receiver live in the same thread, and
        // reads the file through a second store. A setter that sent its event before saving would
        // leave the initial value in savedWhenHeard.
        connect(&config, &Config::propertyChange, this,
                [&] { savedWhenHeard = onDisk(path, key); });
        (config.*setter)(other);
        QCOMPARE((config.*getter)(), other);
        QCOMPARE(launch.rowsWritten, 1);
        QCOMPARE(savedWhenHeard, Value(other));
        QCOMPARE(events.count(), 1);
        // The outer first() is the first emission, the inner one its first argument.
        const auto event = events.first().first().value<PropertyChangeEvent>();
        QCOMPARE(event.type, QStringLiteral("propertyChange"));
        QCOMPARE(event.property, key);
        // In the selectedCategoryId row the event carries "-1" as the old value and "12" as the
        // new one.
        QCOMPARE(event.oldValue.toString(), initial);
        QCOMPARE(event.newValue.toString(), other);

        (config.*setter)(other);
        // Repeating the new value is as silent as repeating the initial one, so both counts stay
        // at 1.
        QCOMPARE(events.count(), 1);
        QCOMPARE(launch.rowsWritten, 1);
    }

    // Unlike the filter setters, this one does not compare with the held value: two equal
    // assignments write two rows, and neither sends an event.
    void firstTimeUserSavesOnEveryAssignment()
    {
        const QString path = storePath("hints.sqlite");
        Launch launch(path);
        Config& config = *launch.config;
        launch.rowsWritten = 0;
        QSignalSpy events(&config, &Config::propertyChange);
        config.setFirstTimeUser(false);
        config.setFirstTimeUser(false);
        QCOMPARE(launch.rowsWritten, 2);
        QCOMPARE(events.count(), 0);
        QVERIFY(!config.firstTimeUser());
        QCOMPARE(onDisk(path, "firstTimeUser"), Value(false));
    }

    void tokenAndTutorialIdLiveInMemoryOnly()
    {
        const QString path = storePath("memory.sqlite");
        Launch launch(path);
        Config& config = *launch.config;
        // Taken after construction, so the keys of the defaults are already in the list and only a
        // key added by the two setters could change it.
        const QStringList keys = launch.store.keys();
        QSignalSpy events(&config, &Config::propertyChange);
        config.setApiToken(QStringLiteral("t0ken"));
        config.setCurrentTutorialId(QStringLiteral("7"));
        QCOMPARE(config.apiToken(), std::optional<QString>(QStringLiteral("t0ken")));
        QCOMPARE(config.currentTutorialId(), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(events.count(), 0);
        QVERIFY(!launch.store.hasPendingChanges());
        QCOMPARE(launch.store.keys(), keys);
        QVERIFY(Config::storeKeys().contains(QStringLiteral("firstTimeUser")));
    }

    // A file that cannot be read as a store must not stop the launch. It is kept under another
    // name with its bytes unchanged, and the settings start as on a first launch.
    void aDamagedStoreIsLeftAloneAndDefaultsApply()
    {
        const QString path = storePath("damaged.sqlite");
        const QByteArray garbage(4096, '\x5a');
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        // Has to be registered before the launch that logs the warning. It is also a check: the
        // test fails if no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings: ")));
        Launch launch(path);
        QVERIFY(launch.store.loadFailed());
        QCOMPARE(launch.config->sortBy(), Constants::SORT_BY_LATEST);
        QVERIFY(launch.config->firstTimeUser());
        QFile movedAside(launch.store.movedAsidePath());
        QVERIFY(movedAside.open(QIODevice::ReadOnly));
        QCOMPARE(movedAside.readAll(), garbage);
    }

    // The name is found by a case-sensitive search in the platform string, with IOS tried first,
    // then QNX, then AND. A string with none of them comes back unchanged, and so does an empty
    // one. The perSystem column tells whether the system has keys and an app id of its own.
    void getOS_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("os");
        QTest::addColumn<bool>("perSystem");
        QTest::newRow("iOS") << "IOS 7,0,0,1"
                             << "IOS" << true;
        QTest::newRow("BlackBerry") << "QNX 2,1,0"
                                    << "BB" << false;
        QTest::newRow("Android") << "AND 4,4,2"
                                 << "ANDROID" << true;
        // Contains all three marks, so the row passes only if IOS is looked for before the others.
        QTest::newRow("iOS tested first") << "QNX AND IOS"
                                          << "IOS" << true;
        QTest::newRow("QNX before AND") << "QNX AND"
                                        << "BB" << false;
        QTest::newRow("none of them") << "Desktop Linux 6.1"
                                      << "Desktop Linux 6.1" << false;
        QTest::newRow("lower case does not count") << "ios android"
                                                   << "ios android" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }

    // Covers both forms of getOS(): the static one that is given a string, and the member that
    // takes the string from the runtime.
    void getOS()
    {
        QFETCH(QString, platform);
        QFETCH(QString, os);
        QFETCH(bool, perSystem);
        QCOMPARE(Config::getOS(platform), os);

        platform::device::Runtime& runtime = platform::device::Runtime::instance();
        // The runtime is one object for the whole process, so its version is kept here and put
        // back at the end for the rows and tests that follow.
        const QString before = runtime.platformVersion();
        runtime.setPlatformVersion(platform);
        // The file is reused from row to row, which does no harm because no stored setting is
        // looked at here.
        Launch launch(storePath("os.sqlite"));
        const Config& config = *launch.config;
        QCOMPARE(config.getOS(), os);
        QCOMPARE(config.isIOS(), os == QLatin1String("IOS"));
        QCOMPARE(config.isAndroid(), os == QLatin1String("ANDROID"));
        const bool ios = os == QLatin1String("IOS");
        if (perSystem) {
            QCOMPARE(config.getApptentiveApiKey(),
                     ios ? Config::APPTENTIVE_API_KEY_IOS() : Config::APPTENTIVE_API_KEY_ANDROID());
            QCOMPARE(config.getAppId(), ios ? Config::APP_ID_IOS() : Config::APP_ID_ANDROID());
            QCOMPARE(config.getFlurryAppId(),
                     ios ? Config::FLURRY_APP_KEY_IOS() : Config::FLURRY_APP_KEY_ANDROID());
        } else {
            // No value is expected, rather than that of another system. "QNX 2,1,0", for example,
            // gives "BB", which has none of the three.
            QVERIFY(!config.getApptentiveApiKey());
            QVERIFY(!config.getAppId());
            QVERIFY(!config.getFlurryAppId());
        }
        runtime.setPlatformVersion(before);
    }

    // A default filter adds no field and each other known choice adds one. The lists are compared
    // in order, so the rows also fix the sequence: sort order, level, group.
    void filterMapping_data()
    {
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("createdBy");
        QTest::addColumn<FormVariables>("expected");
        using P = std::pair<QString, QString>;
        const QString latest = Constants::SORT_BY_LATEST;
        const QString all = Constants::LEVEL_ALL;
        const QString illustrators = Constants::CREATED_BY_ILLUSTRATORS;
        QTest::newRow("defaults send nothing") << latest << all << illustrators << FormVariables{};
        QTest::newRow("most discussed") << Constants::SORT_BY_MOST_DISCUSSED << all << illustrators
                                        << FormVariables{P{"most_commented", "1"}};
        QTest::newRow("most viewed") << Constants::SORT_BY_MOST_VIEWED << all << illustrators
                                     << FormVariables{P{"most_viewed", "1"}};
        QTest::newRow("beginner") << latest << Constants::LEVEL_BEGINNER << illustrators
                                  << FormVariables{P{"level", "Beginner"}};
        QTest::newRow("intermediate") << latest << Constants::LEVEL_INTERMEDIATE << illustrators
                                      << FormVariables{P{"level", "Intermediate"}};
        QTest::newRow("advanced") << latest << Constants::LEVEL_ADVANCED << illustrators
                                  << FormVariables{P{"level", "Advanced"}};
        QTest::newRow("created by all")
            << latest << all << Constants::CREATED_BY_ALL << FormVariables{P{"group", "all"}};
        QTest::newRow("created by users")
            << latest << all << Constants::CREATED_BY_USERS << FormVariables{P{"group", "2,8"}};
        // Three fields come out in the mapping's order, which is the order of its parameters.
        QTest::newRow("all three")
            << Constants::SORT_BY_MOST_VIEWED << Constants::LEVEL_BEGINNER
            << Constants::CREATED_BY_USERS
            << FormVariables{P{"most_viewed", "1"}, P{"level", "Beginner"}, P{"group", "2,8"}};
        // "Beginner" is the text that is sent, not the setting that stands for it, so it counts as
        // unknown here. An unknown or empty setting adds nothing and is not an error.
        QTest::newRow("unknown values send nothing") << "SORT_BY_TITLE"
                                                     << "Beginner"
                                                     << "" << FormVariables{};
    }

    void filterMapping()
    {
        QFETCH(QString, sortBy);
        QFETCH(QString, level);
        QFETCH(QString, createdBy);
        QFETCH(FormVariables, expected);
        QCOMPARE(filterParameters(sortBy, level, createdBy), expected);

        // Starts with a field of its own to show that the filters are appended and leave earlier
        // fields alone. For "all three" the size becomes 4 and mid(1) gives the three filters; for
        // the defaults it stays 1 and mid(1) is empty.
        FormVariables request{
            {QStringLiteral("method"), QStringLiteral("drawings.searchTutorials")}};
        addFilterParameters(request, sortBy, level, createdBy);
        QCOMPARE(request.size(), expected.size() + 1);
        QCOMPARE(request.mid(1), expected);
    }

    // The level is set before the sort order, yet the sort field is expected first: the sequence
    // comes from the mapping, not from the order of assignment. The untouched createdBy adds
    // nothing.
    void filterMappingReadsTheSettings()
    {
        Launch launch(storePath("mapping.sqlite"));
        launch.config->setLevel(Constants::LEVEL_INTERMEDIATE);
        launch.config->setSortBy(Constants::SORT_BY_MOST_DISCUSSED);
        FormVariables request;
        addFilterParameters(request, *launch.config);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(request, (FormVariables{{"most_commented", "1"}, {"level", "Intermediate"}}));
    }

    void deploymentSettingsComeFromTheFileWithTheEnvironmentOver()
    {
        const QString path = m_dir.filePath(QStringLiteral("deployment.ini"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Packs the cases of the parser into one file: a comment, spaces around the equals
            // sign, a trailing slash and space that must be dropped, a line without an equals sign
            // that must be skipped, and a key under a second section that must still be found.
            file.write("; comment\n[deployment]\nSITE_URL = https://tutorials.example/ \n"
                       "API_KEY=00000000000000000000000000000000\nAPP_ID_ANDROID=1234\n"
                       "not a setting\n[build]\ndebug=true\n");
        }
        QProcessEnvironment env;
        // Replaces the API_KEY of the file. A variable's name is the prefix TUTORIALS_ and the
        // setting's name in capitals, with isStoreBuild becoming IS_STORE_BUILD.
        env.insert(QStringLiteral("TUTORIALS_API_KEY"),
                   QStringLiteral("ffffffffffffffffffffffffffffffff"));
        env.insert(QStringLiteral("TUTORIALS_IS_STORE_BUILD"), QStringLiteral("false"));
        // The environment is passed in, so variables set on the machine that runs the test do not
        // reach the result.
        const DeploymentSettings settings = DeploymentSettings::load(path, env);
        QCOMPARE(settings.SITE_URL, QStringLiteral("https://tutorials.example"));
        QCOMPARE(settings.API_KEY, QStringLiteral("ffffffffffffffffffffffffffffffff"));
        QCOMPARE(settings.APP_ID_ANDROID, QStringLiteral("1234"));
        QVERIFY(settings.APP_ID_IOS.isEmpty());
        QVERIFY(settings.debug);
        QVERIFY(!settings.isStoreBuild);

        // An address with the file scheme is refused with a warning. The result is then the
        // built-in default, not the valid address that the ini file holds.
        env.insert(QStringLiteral("TUTORIALS_SITE_URL"), QStringLiteral("file:///etc"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SITE_URL")));
        QCOMPARE(DeploymentSettings::load(path, env).SITE_URL,
                 DeploymentSettings::DEFAULT_SITE_URL);

        // A missing file gives a warning and a usable object with defaults, not a failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not found")));
        const DeploymentSettings missing =
            DeploymentSettings::load(m_dir.filePath(QStringLiteral("none.ini")), {});
        QCOMPARE(missing.SITE_URL, QStringLiteral("http://127.0.0.1:8080"));
        QVERIFY(missing.API_KEY.isEmpty());
    }

    // Checks the form of the shipped values instead of their text where possible. It needs the
    // source directory from the environment and is skipped without it.
    void theShippedDevelopmentValuesHaveTheirForms()
    {
        const QString source = qEnvironmentVariable("TUTORIALS_SOURCE_DIR");
        if (source.isEmpty()) {
            QSKIP("TUTORIALS_SOURCE_DIR is not set");
        }
        const DeploymentSettings s =
            DeploymentSettings::load(source + QStringLiteral("/assets/deployment.ini"), {});
        // Anchored at both ends, so a value with the right form somewhere inside it does not pass.
        // \z is stricter than $, which would also accept a newline at the end.
        auto matches = [](const char* pattern, const QString& value) {
            return QRegularExpression(QStringLiteral("\\A") + QString::fromLatin1(pattern) +
                                      QStringLiteral("\\z"))
                .match(value)
                .hasMatch();
        };
        QCOMPARE(s.SITE_URL, QStringLiteral("http://127.0.0.1:8080"));
        QVERIFY(matches("[0-9a-f]{32}", s.API_KEY));
        QVERIFY(matches("[0-9a-f]{64}", s.APPTENTIVE_API_KEY_IOS));
        QVERIFY(matches("[0-9a-f]{64}", s.APPTENTIVE_API_KEY_ANDROID));
        QVERIFY(matches("[0-9]+", s.APP_ID_IOS));
        QCOMPARE(s.APP_ID_ANDROID, QStringLiteral("1234"));
        QVERIFY(matches("[A-Z0-9]{20}", s.FLURRY_APP_KEY_IOS));
        QVERIFY(matches("[A-Z0-9]{20}", s.FLURRY_APP_KEY_ANDROID));
        QVERIFY(matches("[0-9]+", s.FB_APP_ID));
        QVERIFY(matches("http://[^/]+/excluded-keywords\\.xml", s.EXCLUDED_KEYWORDS_URL));
        QVERIFY(matches("[A-Za-z0-9.-]+(:[0-9]+)?", s.PUSH_HOST));
        for (const QString& pair :
             {s.UA_DEV_KEY, s.UA_DEV_SECRET, s.UA_PROD_KEY, s.UA_PROD_SECRET}) {
            QVERIFY(matches("[A-Za-z0-9_-]{22}", pair));
        }
        QVERIFY(s.UA_IN_PRODUCTION);
        QVERIFY(matches("[0-9]{12}", s.GCM_SENDER));
        QVERIFY(!s.debug);
        QVERIFY(s.isStoreBuild);
    }

    // Handing the deployment to Config does two things at once: the addresses follow the new site,
    // and its keys become texts that scrubSecrets() blanks out.
    void keysNeverReachAnErrorReport()
    {
        DeploymentSettings settings;
        settings.SITE_URL = QStringLiteral("https://tutorials.example");
        settings.API_KEY = QStringLiteral("0123456789abcdef0123456789abcdef");
        settings.FLURRY_APP_KEY_IOS = QStringLiteral("ABCDEFGHIJ0123456789");
        settings.UA_PROD_SECRET = QStringLiteral("pushSecret_0123456789-");
        Config::setDeployment(settings);
        // The paths are appended to SITE_URL, which is given without a trailing slash.
        QCOMPARE(Config::API_URL(), QStringLiteral("https://tutorials.example/api.php"));
        QCOMPARE(Constants::PATH(), QStringLiteral("https://tutorials.example/quorvex/"));
        QCOMPARE(Constants::PLAYLIST_URL(), QStringLiteral("https://tutorials.example/playlist/"));
        // Each of the three keys becomes three asterisks, and the words between them stay as they
        // were.
        QCOMPARE(platform::core::scrubSecrets(
                     QStringLiteral("sent 0123456789abcdef0123456789abcdef and "
                                    "ABCDEFGHIJ0123456789 pushSecret_0123456789-")),
                 QStringLiteral("sent *** and *** ***"));
    }

    void theOneInstanceCanBeReplaced()
    {
        PersistentStore store(storePath("instance.sqlite"));
        auto fresh = std::make_unique<Config>(store);
        // Kept for the comparison, because the move below gives the object away and empties fresh.
        Config* expected = fresh.get();
        Config::setInstance(std::move(fresh));
        QCOMPARE(&Config::getInstance(), expected);
        // Drops the Config before the local store it works on leaves scope.
        Config::setInstance(nullptr);
    }
};

// Supplies main(), which runs the private slots in the order they are declared. The moc output is
// included after it because a class with Q_OBJECT declared in a source file has no header through
// which it would be built.
QTEST_MAIN(tst_Config)
#include "tst_Config.moc"
