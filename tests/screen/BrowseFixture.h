#pragma once

// What the catalogue-screen tests share: a catalogue folder of their own (categories, as many
// tutorials as a test asks for, thumbnails and one small recording) served by catalogue-server
// on a free port, the whole application object in a window of a chosen size, and a finger.

#include "Finger.h"
#include "ScreenFixture.h"

#include "app/Kyv_TutorialMobile.h"
#include "browse/OfflineDialog.h"
#include "browse/SearchByTermView.h"
#include "browse/SearchView.h"
#include "browse/SideMenuView.h"
#include "browse/TutorialItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/ViewNavigator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace browsefixture {

using namespace screenfixture;

struct SampleTutorial {
    QString id;
    QString title;
    QString categoryId;
    QString level = QStringLiteral("Beginner");
    int views = 0;
    int comments = 0;
    qint64 stamp = 0;
};

// A catalogue folder: categories and tutorials, each tutorial with a thumbnail and the same
// small compressed recording.
class BrowseCatalogue final {
public:
    explicit BrowseCatalogue(int pageSize = 10) : m_pageSize(pageSize) {}

    void addCategory(const QString& id, const QString& name)
    {
        m_categories.append(QJsonObject{{"category_id", id}, {"name", name}});
    }
    // count tutorials in a category, titled "<prefix> 1" … (latest first in that order).
    void addTutorials(const QString& categoryId, int count, const QString& prefix)
    {
        for (int i = 1; i <= count; ++i) {
            SampleTutorial t;
            t.id = QString::number(5000 + m_tutorials.size());
            t.title = QStringLiteral("%1 %2").arg(prefix).arg(i);
            t.categoryId = categoryId;
            t.views = 100 * (count - i + 1);
            t.comments = i;
            add(t);
        }
    }
    void add(SampleTutorial tutorial)
    {
        if (tutorial.stamp == 0) {
            tutorial.stamp = 2000000 - m_tutorials.size();
        }
        m_tutorials.append(tutorial);
    }
    const QList<SampleTutorial>& tutorials() const { return m_tutorials; }
    QString root() const { return m_dir.path(); }

    // Writes the folder; returns its path.
    QString write()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("site/recordings"));
        root.mkpath(QStringLiteral("site/thumbnails"));
        writeFile(QStringLiteral("catalogue.json"),
                  QJsonDocument(QJsonObject{{"page_size", m_pageSize}}).toJson());
        writeFile(QStringLiteral("categories.json"), QJsonDocument(m_categories).toJson());
        writeFile(QStringLiteral("site/recordings/r.dra"), zlibStream(recordingBytes(green())));
        QJsonArray records;
        for (const SampleTutorial& t : m_tutorials) {
            records.append(QJsonObject{{"video_id", t.id},
                                       {"title", t.title},
                                       {"title_url", t.title.toLower()},
                                       {"category_id", t.categoryId},
                                       {"vid_level", t.level},
                                       {"total_view", QString::number(t.views)},
                                       {"total_comment", QString::number(t.comments)},
                                       {"time_stamp", QString::number(t.stamp)},
                                       {"full_name", QStringLiteral("Test Artist")},
                                       {"xml_file", "recordings/r.dra"},
                                       {"image_path", "thumbnails/" + t.id + ".png"}});
            thumbnail().save(root.filePath("site/thumbnails/" + t.id + ".png"));
        }
        writeFile(QStringLiteral("tutorials.json"), QJsonDocument(records).toJson());
        return m_dir.path();
    }

private:
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(QDir(m_dir.path()).filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    int m_pageSize;
    QJsonArray m_categories;
    QList<SampleTutorial> m_tutorials;
};

// The api.php calls of a request log with the given method, their parameters in order.
inline QList<QJsonObject> apiCalls(const QList<QJsonObject>& log, const QString& method)
{
    QList<QJsonObject> calls;
    for (const QJsonObject& entry : log) {
        const QJsonObject params = entry.value("params").toObject();
        if (entry.value("path").toString() == "/api.php" &&
            params.value("method").toString() == method) {
            calls << params;
        }
    }
    return calls;
}

// The paths (with the api method) of a request log, in order: "/token.php",
// "drawings.getCategories", …; thumbnails and recordings are left out.
inline QStringList catalogueCalls(const QList<QJsonObject>& log)
{
    QStringList calls;
    for (const QJsonObject& entry : log) {
        const QString path = entry.value("path").toString();
        if (path == "/token.php") {
            calls << path;
        } else if (path == "/api.php") {
            calls << entry.value("params").toObject().value("method").toString();
        }
    }
    return calls;
}

inline QString titleOf(const catalogue::OutputPtr& record)
{
    return record ? record->title().value_or(QString()) : QString();
}

// The application object in a window, completed, with its screens' transitions off.
class BrowseApp final {
public:
    BrowseApp(const QString& siteUrl, QSize size = QSize(960, 600)) : state(siteUrl)
    {
        app = std::make_unique<shell::Kyv_TutorialMobile>();
        app->mainNav()->setTransitionsEnabled(false);
        app->sideNav()->setTransitionsEnabled(false);
        app->resize(size);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
    ~BrowseApp()
    {
        if (auto* offline = browse::OfflineDialog::dialog()) {
            offline->button1_clickHandler();
        }
        app.reset();
    }

    // Completes the application; its first screen shows right after.
    void complete()
    {
        app->applicationCompleteHandler();
        QVERIFY(QTest::qWaitFor([&] { return app->searchView()->isActive(); }, 5000));
    }

    browse::SearchView& search() const { return *app->searchView(); }
    browse::SideMenuView& menu() const { return *app->sideMenuView(); }
    platform::ui::List& list() const { return *app->searchView()->tutorialsList(); }
    QList<catalogue::OutputPtr> rows() const { return search().rows(); }
    QStringList titles() const
    {
        QStringList result;
        for (const auto& record : rows()) {
            result << (record && record->isLoading() ? QStringLiteral("<loading>")
                                                     : titleOf(record));
        }
        return result;
    }

    void tap(QWidget* widget, QPoint at = {-1, -1})
    {
        Finger finger(app.get());
        finger.tap(widget, at.x() < 0 ? widget->rect().center() : at);
    }
    // A tap on row index of a list (scrolled so that the row shows).
    void tapRow(platform::ui::List& target, int index)
    {
        target.ensureIndexIsVisible(index);
        const int y =
            index * target.rowHeight() - target.verticalScrollPosition() + target.rowHeight() / 2;
        tap(target.viewport(), QPoint(target.viewport()->width() / 3, y));
    }
    // Drags the list up with a finger until it has stood at its very end once.
    void scrollToEnd(platform::ui::List& target)
    {
        Finger finger(app.get());
        QWidget* viewport = target.viewport();
        bool reached = target.isScrolledToEnd();
        const auto watch = QObject::connect(
            &target, &platform::ui::List::verticalScrollPositionChanged, [&](int position) {
                if (position == target.maxVerticalScrollPosition()) {
                    reached = true;
                }
            });
        // Already there: step back a little first, as a finger would.
        if (reached) {
            target.setVerticalScrollPosition(std::max(0, target.maxVerticalScrollPosition() - 40));
            reached = false;
        }
        for (int i = 0; i < 20 && !reached; ++i) {
            const QPoint from(viewport->width() / 2, viewport->height() - 10);
            finger.press(viewport, from);
            finger.dragTo(viewport, QPoint(from.x(), 10), 400, 10);
            finger.release(viewport, QPoint(from.x(), 10), 200);
            (void)QTest::qWaitFor([&] { return reached || !target.isGliding(); }, 3000);
        }
        target.stopScrolling();
        QObject::disconnect(watch);
    }
    // A swipe of a finger across a row, to the left (-1) or right (+1).
    void swipeRow(platform::ui::List& target, int index, int direction)
    {
        Finger finger(app.get());
        const int y =
            index * target.rowHeight() - target.verticalScrollPosition() + target.rowHeight() / 2;
        const int w = target.viewport()->width();
        const QPoint left(w / 5, y), right(4 * w / 5, y);
        finger.swipe(target.viewport(), direction < 0 ? right : left, direction < 0 ? left : right,
                     120);
    }

    AppState state;
    std::unique_ptr<shell::Kyv_TutorialMobile> app;
};

} // namespace browsefixture
