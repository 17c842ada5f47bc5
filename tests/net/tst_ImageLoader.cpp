/*
 * Runs an ImageLoader against a small local HTTP server and checks what its loaded and failed
 * signals deliver. Each test routes canned replies on a fresh TestHttpServer, starts a load and
 * spins the event loop through a QSignalSpy until a signal comes. ContentCache is one instance
 * shared by the whole process, so init() empties it before each test and each data row. The
 * server's request counts then tell a picture that came from the cache from one that was fetched
 * again. Where nothing may arrive, a second loader that finishes later marks the moment to look.
 */
#include "platform/net/ContentCache.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/ReplyLimits.h"

#include "TestHttpServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::net::ContentCache;
using platform::net::ImageLoader;
using testsupport::CannedReply;
using testsupport::TestHttpServer;

namespace {

// 3 × 2 pixels with distinct colours and alphas, so a decode that loses alpha or swaps
// channels shows.
QImage samplePicture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFFFF0000);
    image.setPixel(1, 0, 0x8000FF00);
    // Fully transparent, yet it still carries blue. Format_ARGB32 keeps that colour, while a pass
    // through a premultiplied format would turn the pixel into 0 and break the comparison.
    image.setPixel(2, 0, 0x000000FF);
    image.setPixel(0, 1, 0xFF123456);
    image.setPixel(1, 1, 0x40FFFFFF);
    image.setPixel(2, 1, 0xFF000000);
    return image;
}

// PNG is lossless, so the tests may compare a decoded picture with its source for equality. The
// buffer writes straight into `bytes`, which must therefore be declared before it and outlive it.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Image loading by URL and from the app's folder, with the shared cache.
class tst_ImageLoader final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Without this, pictures left by an earlier test would satisfy loads that should reach the
        // server and upset the checks that the cache is empty.
        ContentCache::instance().clear();
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->isListening());
        m_server->route(QStringLiteral("/brush.png"),
                        CannedReply::bytes(pngOf(samplePicture()), "image/png"));
    }
    void cleanup() { m_server.reset(); }

    void decodesAndCachesAServedPng();
    void failures_data();
    void failures();
    void timeoutIsAFailure();
    void anImageLongerThanAnImageMayBeIsRefused();
    void cancelDeliversNothing();
    void cachedLoadArrivesLaterAndCanBeCancelled();
    void aNewLoadReplacesTheOneInProgress();
    void loadsTheAppsOwnFiles();
    void cachedImagesAreCopies();

private:
    std::unique_ptr<TestHttpServer> m_server;
};

// Loads the same URL with two separate loaders. The second must get an equal picture while the
// server's count stays at 1, so the cache is shared between loaders and not kept in one of them.
void tst_ImageLoader::decodesAndCachesAServedPng()
{
    const QUrl url = m_server->url(QStringLiteral("/brush.png"));
    ImageLoader first;
    QSignalSpy loaded(&first, &ImageLoader::loaded);
    QSignalSpy failed(&first, &ImageLoader::failed);
    first.load(url);
    QVERIFY(first.isLoading());
    QVERIFY(loaded.wait());
    QCOMPARE(failed.count(), 0);
    QVERIFY(!first.isLoading());
    const QImage image = loaded.at(0).at(0).value<QImage>();
    // The format is checked on its own first, so that a mismatch is reported as such and not as a
    // difference between pictures.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image, samplePicture());

    ImageLoader second;
    QSignalSpy secondLoaded(&second, &ImageLoader::loaded);
    second.load(url);
    QVERIFY(secondLoaded.wait());
    QCOMPARE(secondLoaded.at(0).at(0).value<QImage>(), samplePicture());
    QCOMPARE(m_server->count(QStringLiteral("/brush.png")), 1);
}

void tst_ImageLoader::failures_data()
{
    // A path is served by the test server; a full URL is used as it stands.
    QTest::addColumn<QString>("where");
    QTest::newRow("404") << QStringLiteral("/missing.png");
    QTest::newRow("not an image") << QStringLiteral("/garbage.png");
    QTest::newRow("connection closed") << QStringLiteral("/closed.png");
    // A local path given as a URL must fail in load(), whether or not the file exists; local files
    // go through loadFile().
    QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("relative") << QStringLiteral("brushes/1.png");
}

void tst_ImageLoader::failures()
{
    QFETCH(QString, where);
    // Served as image/png with a beginning like a PNG's, so the failure has to come from decoding
    // and not from the declared type. The hex escape ends at "P", which is no hex digit.
    m_server->route(QStringLiteral("/garbage.png"),
                    CannedReply::bytes(QByteArray("\x89PNG not really"), "image/png"));
    m_server->route(QStringLiteral("/closed.png"), CannedReply::close());
    const QUrl url = where.startsWith(QLatin1Char('/')) ? m_server->url(where) : QUrl(where);

    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    QSignalSpy failed(&loader, &ImageLoader::failed);
    loader.load(url);
    QCOMPARE(failed.count(), 0); // never inside load()
    // wait() counts only signals emitted after it starts. A failure reported inside load() would
    // already be over, and this would run into its time limit.
    QVERIFY(failed.wait());
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    // A failure must leave no entry behind, or a later load of the same URL would be answered from
    // the cache.
    QCOMPARE(ContentCache::instance().count(), 0);
}

// The server takes the request and never answers, so only the loader's own 150 ms limit can end
// the load. The 5000 ms wait is just a generous margin for slow machines.
void tst_ImageLoader::timeoutIsAFailure()
{
    m_server->route(QStringLiteral("/slow.png"), CannedReply::hang());
    ImageLoader loader;
    loader.setTimeout(std::chrono::milliseconds(150));
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    QSignalSpy failed(&loader, &ImageLoader::failed);
    loader.load(m_server->url(QStringLiteral("/slow.png")));
    QVERIFY(failed.wait(5000));
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!loader.isLoading());
}

void tst_ImageLoader::anImageLongerThanAnImageMayBeIsRefused()
{
    // A sound picture of noise, whose PNG is longer than an image's limit and far shorter than
    // a recording's: it is refused, not decoded.
    QImage noise(1600, 1400, QImage::Format_ARGB32);
    // The fixed seed makes the same picture on each run. Noise hardly compresses, so the PNG stays
    // near the raw 1600 × 1400 × 4 = 8,960,000 bytes.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        // The length counts 32-bit values, not bytes: one for each pixel of the row.
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    }
    const QByteArray png = pngOf(noise);
    // These two checks guard the premise of the test. If either limit changes so that the picture
    // no longer lies between them, the test stops here instead of passing for another reason.
    QVERIFY(png.size() > platform::net::ReplyLimits::IMAGE);
    QVERIFY(png.size() < platform::net::ReplyLimits::RECORDING);
    m_server->route(QStringLiteral("/huge.png"), CannedReply::bytes(png, "image/png"));

    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    QSignalSpy failed(&loader, &ImageLoader::failed);
    loader.load(m_server->url(QStringLiteral("/huge.png")));
    QVERIFY(failed.wait(10000));
    QCOMPARE(loaded.count(), 0);
    // The text tells a refusal for length from a decoding or network failure, which would also
    // emit failed.
    QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("limit")),
             qPrintable(failed.at(0).at(0).toString()));
    QCOMPARE(ContentCache::instance().count(), 0);
}

void tst_ImageLoader::cancelDeliversNothing()
{
    m_server->route(QStringLiteral("/late.png"),
                    CannedReply::bytes(pngOf(samplePicture()), "image/png").delayed(50));
    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    QSignalSpy failed(&loader, &ImageLoader::failed);
    loader.load(m_server->url(QStringLiteral("/late.png")));
    // Waits until the server has the request, so that cancel() interrupts a transfer under way and
    // not one still to be sent.
    QTRY_COMPARE(m_server->count(QStringLiteral("/late.png")), 1);
    loader.cancel();
    QVERIFY(!loader.isLoading());

    // The sentinel starts later and is delayed by 150 ms against 50 ms, so once it has loaded, the
    // cancelled reply would have been due too. Silence on both spies then means something.
    ImageLoader sentinel;
    QSignalSpy sentinelLoaded(&sentinel, &ImageLoader::loaded);
    m_server->route(QStringLiteral("/sentinel.png"),
                    CannedReply::bytes(pngOf(samplePicture()), "image/png").delayed(150));
    sentinel.load(m_server->url(QStringLiteral("/sentinel.png")));
    QVERIFY(sentinelLoaded.wait());
    QCOMPARE(loaded.count() + failed.count(), 0);
    QVERIFY(
        !ContentCache::instance().contains(m_server->url(QStringLiteral("/late.png")).toString()));
}

void tst_ImageLoader::cachedLoadArrivesLaterAndCanBeCancelled()
{
    const QUrl url = m_server->url(QStringLiteral("/brush.png"));
    // The key is the fully encoded URL. Under another key the load would miss the cache, and the
    // request count below would not be 0.
    ContentCache::instance().insert(url.toString(QUrl::FullyEncoded), samplePicture());
    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    loader.load(url);
    QCOMPARE(loaded.count(), 0);
    QVERIFY(loaded.wait());
    QCOMPARE(m_server->requests().size(), 0);

    // Even a cached picture is delivered later, so cancel() can still stop it. The other loader
    // asks for the same entry afterwards; when its picture has come, the first loader's count must
    // still be 1.
    loader.load(url);
    loader.cancel();
    ImageLoader other;
    QSignalSpy otherLoaded(&other, &ImageLoader::loaded);
    other.load(url);
    QVERIFY(otherLoaded.wait());
    QCOMPARE(loaded.count(), 1);
}

void tst_ImageLoader::aNewLoadReplacesTheOneInProgress()
{
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(0xFFFF0000);
    m_server->route(QStringLiteral("/old.png"),
                    CannedReply::bytes(pngOf(samplePicture()), "image/png").delayed(50));
    m_server->route(QStringLiteral("/new.png"),
                    CannedReply::bytes(pngOf(red), "image/png").delayed(150));
    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    loader.load(m_server->url(QStringLiteral("/old.png")));
    // The old reply is due after 50 ms and the new one after 150 ms. If the second load() did not
    // drop the first, the 3 × 2 picture would arrive first and the comparison with `red` would
    // fail.
    loader.load(m_server->url(QStringLiteral("/new.png")));
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).at(0).value<QImage>(), red);
    QCOMPARE(loader.url(), m_server->url(QStringLiteral("/new.png")));
}

// loadFile() follows the same rules as load(): the result comes after the call returns, and a
// missing file ends in failed. No request may reach the server on the way.
void tst_ImageLoader::loadsTheAppsOwnFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString absolute = dir.filePath(QStringLiteral("finger-play.png"));
    QVERIFY(samplePicture().save(absolute, "PNG"));

    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    QSignalSpy failed(&loader, &ImageLoader::failed);
    loader.loadFile(absolute);
    QCOMPARE(loaded.count(), 0);
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.at(0).at(0).value<QImage>(), samplePicture());

    loader.loadFile(dir.filePath(QStringLiteral("absent.png")));
    QVERIFY(failed.wait());

    QCOMPARE(ImageLoader::applicationFile(QStringLiteral("assets/tutorial/finger-next.png")),
             QCoreApplication::applicationDirPath() +
                 QStringLiteral("/assets/tutorial/finger-next.png"));
    QCOMPARE(m_server->requests().size(), 0);
}

void tst_ImageLoader::cachedImagesAreCopies()
{
    const QUrl url = m_server->url(QStringLiteral("/brush.png"));
    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    loader.load(url);
    QVERIFY(loaded.wait());
    QImage mine = loaded.at(0).at(0).value<QImage>();
    // fill() changes only this copy, as QImage detaches shared pixels before writing. The cached
    // entry must still equal the served picture.
    mine.fill(0xFF00FF00);
    QCOMPARE(*ContentCache::instance().image(url.toString(QUrl::FullyEncoded)), samplePicture());
}

QTEST_GUILESS_MAIN(tst_ImageLoader)
#include "tst_ImageLoader.moc"
