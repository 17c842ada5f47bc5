// The crash-safety trial of the favourites: a child process adds (and now and then removes)
// favourites through FavoritesManager, each with a copy of a recording and a thumbnail, and is
// killed with SIGKILL at a random moment; after each kill the store must read back whole:
// SQLite finds it sound, every favourite the child reported saved is listed with a
// byte-identical copy and a thumbnail that decodes to the same pixels, and no favourite of the
// trial is listed without its copy.
//
// ctest runs TUTORIALS_CRASH_KILLS kills (50 unless set); for the long trial run
//     TUTORIALS_CRASH_KILLS=1000 build/tests/favorites/tst_FavoritesCrashTrial

#include "browse/FavoritesManager.h"
#include "catalogue/Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/store/PersistentStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using browse::FavoritesManager;
using catalogue::Output;
using catalogue::OutputPtr;
using platform::store::PersistentStore;

namespace {

int killCount()
{
    return qEnvironmentVariableIsSet("TUTORIALS_CRASH_KILLS")
               ? qEnvironmentVariableIntValue("TUTORIALS_CRASH_KILLS")
               : 50;
}

const char* const ChildMode = "--add-favourites-until-killed";
// Trial favourites listed at most; beyond it the oldest is removed, so the store stays small.
constexpr int MaxListed = 10;
// The kill comes this long at most after the child is ready.
constexpr int MaxKillDelayMs = 400;

// The same id always gives the same recording and thumbnail, in the child and in the check.
// Every third recording is large (2 MB), the others small (6 KB), as real ones come.
QByteArray recordingOf(const QString& id)
{
    const auto seed = quint32(qHash(id));
    const int number = id.section(QLatin1Char('-'), 1).toInt();
    QByteArray bytes((number % 3 == 0) ? 2 * 1024 * 1024 : 6 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

QImage thumbnailOf(const QString& id)
{
    QImage image(200, 125, QImage::Format_ARGB32);
    QRandomGenerator generator(quint32(qHash(id)) ^ 0x5a5a5a5au);
    image.fill(QColor::fromRgb(generator.generate() | 0xff000000u));
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i) {
        painter.fillRect(int(generator.bounded(180)), int(generator.bounded(100)), 20, 25,
                         QColor::fromRgba(generator.generate()));
    }
    return image;
}

OutputPtr recordOf(const QString& id)
{
    auto record = std::make_shared<Output>();
    record->setVideo_id(id);
    record->setTitle(QStringLiteral("Trial ") + id);
    record->setXml_file(QStringLiteral("/recordings/") + id + QStringLiteral(".dra"));
    return record;
}

bool isTrialId(const QString& id)
{
    return id.startsWith(QLatin1Char('t'));
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Child side: add favourites one after the other until the parent's SIGKILL.
int addUntilKilled(const QString& storePath, const QString& round)
{
    PersistentStore store(storePath);
    FavoritesManager manager(store, QDir::tempPath() + QStringLiteral("/no-application-folder"));
    if (!manager.favorites()) {
        say("no favourites list");
        return 2;
    }
    say("ready");
    for (int n = 0;; ++n) {
        QStringList listed;
        for (const OutputPtr& entry : *manager.favorites()) {
            const QString id = entry->video_id().value_or(QString());
            if (isTrialId(id)) {
                listed << id;
            }
        }
        if (listed.size() >= MaxListed) {
            say("removing " + listed.first().toUtf8());
            if (manager.removeFavorite(*recordOf(listed.first()))) {
                say("removed " + listed.first().toUtf8());
            }
        }
        const QString id = QStringLiteral("t%1-%2").arg(round).arg(n);
        say("adding " + id.toUtf8());
        if (manager.addFavorite(recordOf(id),
                                browse::TutorialCopy{recordingOf(id), thumbnailOf(id)})) {
            say("saved " + id.toUtf8());
        }
    }
}

} // namespace

class tst_FavoritesCrashTrial final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Output::registerClassAlias(platform::amf3::ClassAliases::shared()); }
    void killsLoseNoFavouriteAndLeaveNoneWithoutItsCopy();

private:
    enum class State { Saved, MaybeAdded, Removed, MaybeRemoved };

    void check(const QString& storePath, const QHash<QString, State>& states);
    QString integrityOf(const QString& storePath);
};

void tst_FavoritesCrashTrial::killsLoseNoFavouriteAndLeaveNoneWithoutItsCopy()
{
    const int kills = killCount();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString storePath = dir.filePath(QStringLiteral("data/store.sqlite"));
    QRandomGenerator random(20240611);
    QHash<QString, State> states;
    int killedMidAdd = 0;
    int killedMidRemove = 0;
    int saved = 0;

    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(ChildMode), storePath, QString::number(kill)});
        child.start();
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n") && child.state() == QProcess::Running) {
            child.waitForReadyRead(5000);
            output += child.readAllStandardOutput();
        }
        QVERIFY2(output.contains("ready\n"), output.constData());
        QTest::qSleep(int(random.bounded(MaxKillDelayMs)));
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        output += child.readAllStandardOutput();

        for (const QByteArray& line : output.split('\n')) {
            const QString id = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
            if (line.startsWith("adding ")) {
                states[id] = State::MaybeAdded;
            } else if (line.startsWith("saved ")) {
                states[id] = State::Saved;
                ++saved;
            } else if (line.startsWith("removing ")) {
                states[id] = State::MaybeRemoved;
            } else if (line.startsWith("removed ")) {
                states[id] = State::Removed;
            }
        }
        const QList<QByteArray> lines = output.trimmed().split('\n');
        killedMidAdd += lines.last().startsWith("adding ") ? 1 : 0;
        killedMidRemove += lines.last().startsWith("removing ") ? 1 : 0;

        check(storePath, states);
        if (QTest::currentTestFailed()) {
            qWarning("after kill %d of %d", kill + 1, kills);
            return;
        }
        // What a kill left undecided is settled by the check: take it as the store has it.
        PersistentStore store(storePath);
        FavoritesManager manager(store, QString());
        QSet<QString> listed;
        for (const OutputPtr& entry : *manager.favorites()) {
            listed.insert(entry->video_id().value_or(QString()));
        }
        for (auto it = states.begin(); it != states.end(); ++it) {
            if (it.value() == State::MaybeAdded || it.value() == State::MaybeRemoved) {
                it.value() = listed.contains(it.key()) ? State::Saved : State::Removed;
            }
        }
    }
    qInfo("%d kills: %d favourites saved, %d kills during an add, %d during a removal; "
          "none lost, none without its copy",
          kills, saved, killedMidAdd, killedMidRemove);
}

QString tst_FavoritesCrashTrial::integrityOf(const QString& storePath)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "integrity");
        db.setDatabaseName(storePath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()) {
                result = query.value(0).toString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("integrity");
    return result;
}

void tst_FavoritesCrashTrial::check(const QString& storePath, const QHash<QString, State>& states)
{
    QCOMPARE(integrityOf(storePath), QStringLiteral("ok"));

    PersistentStore store(storePath);
    FavoritesManager manager(store, QString());
    QVERIFY(!store.loadFailed());
    QVERIFY(manager.favorites().has_value());
    QSet<QString> listed;
    for (const OutputPtr& entry : *manager.favorites()) {
        const QString id = entry->video_id().value_or(QString());
        QVERIFY2(!listed.contains(id), qPrintable(id + " is listed twice"));
        listed.insert(id);
        if (!isTrialId(id)) {
            continue;
        }
        // Listed means listed whole.
        const auto copy = manager.loadTutorial(id);
        QVERIFY2(copy.has_value(), qPrintable(id + " is listed without its copy"));
        QVERIFY2((*copy)[FavoritesManager::BYTES_MEMBER].toByteArray() == recordingOf(id),
                 qPrintable(id + ": the stored recording differs"));
        const std::optional<QImage> thumbnail = FavoritesManager::thumbnailImage(*copy);
        QVERIFY2(thumbnail.has_value(), qPrintable(id + ": the thumbnail does not decode"));
        QVERIFY2(*thumbnail == thumbnailOf(id), qPrintable(id + ": the thumbnail differs"));
        QVERIFY2(states.value(id, State::Removed) != State::Removed,
                 qPrintable(id + " is listed although it was removed"));
    }
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (it.value() == State::Saved) {
            QVERIFY2(listed.contains(it.key()), qPrintable(it.key() + " was saved and is lost"));
        }
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Output::registerClassAlias(platform::amf3::ClassAliases::shared());
    if (argc == 4 && qstrcmp(argv[1], ChildMode) == 0) {
        return addUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // A long trial outlasts Qt Test's five minutes per test function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max(300, killCount()) * 1000));
    }
    tst_FavoritesCrashTrial test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FavoritesCrashTrial.moc"
