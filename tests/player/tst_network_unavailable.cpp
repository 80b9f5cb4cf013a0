// Without the network module (this test is built with no run path, so the module is not found)
// every client's request fails soon, once, with the reason, and nothing reaches the service.
#include "LocalService.h"
#include "TestHome.h"
#include "net/HTTPTool.h"
#include "platform/ImageLoader.h"
#include "platform/network/NetworkAccess.h"
#include "player/TQSliceFetch.h"

#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Guards g_warnings: Qt calls a message handler on whichever thread logs, and requests here may
// log from a worker thread.
QMutex g_logMutex;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Only warnings are kept, but every message is passed on. The lock ends with this block, so
    // the previous handler runs without it.
    if (type == QtWarningMsg) {
        QMutexLocker lock(&g_logMutex);
        g_warnings << msg;
    }
    g_previous(type, context, msg);
}

// Tells the expected failure from any other, such as a timeout: the text has to contain the
// module's name.
bool namesModule(const QString &text)
{
    return text.contains(QLatin1String(cwnet::kNetworkModule));
}
} // namespace

class TestNetworkUnavailable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void httpFails_data();
    void httpFails();
    void imageIsNotShown();
    void sliceFetchGivesUp();
    // Qt Test runs the slots in the order they are declared, so this one comes after the cases
    // that make requests.
    void lookedForOnce();
    void cleanupTestCase();

private:
    LocalService m_service;
    QTemporaryDir m_dir;
};

void TestNetworkUnavailable::initTestCase()
{
    // Installed before any request is made, so that the one warning about the module cannot be
    // missed.
    g_previous = qInstallMessageHandler(keepWarnings);
    QVERIFY2(m_service.start(0), qPrintable(m_service.lastError()));
    QVERIFY(m_dir.isValid());
}

void TestNetworkUnavailable::init()
{
    HTTPTool::setRequestTimeout(5000);
}

// Each row names an HTTPTool entry point, and httpFails() picks the call from it.
void TestNetworkUnavailable::httpFails_data()
{
    QTest::addColumn<QString>("verb");
    QTest::newRow("POST") << QStringLiteral("POST");
    QTest::newRow("GET") << QStringLiteral("GET");
    QTest::newRow("download") << QStringLiteral("download");
}

void TestNetworkUnavailable::httpFails()
{
    QFETCH(QString, verb);
    const QString url = m_service.baseUrl() + QStringLiteral("streaming/home/get");
    const QString dest = m_dir.filePath(QStringLiteral("download.bin"));
    QObject context; // no callback outlives this case
    int successes = 0;
    QList<HTTPError> failures;
    const auto failed = [&failures](const HTTPError &e) { failures << e; };
    if (verb == QLatin1String("POST"))
        HTTPTool::POST(url, QJsonObject{}, false, [&successes](const QJsonObject &) { ++successes; }, failed, &context);
    else if (verb == QLatin1String("GET"))
        HTTPTool::GET(url, std::nullopt, false, [&successes](const QJsonObject &) { ++successes; }, failed, &context);
    else
        HTTPTool::downloadWithurl(url, dest, [&successes](const QString &) { ++successes; }, failed, {}, {}, &context);
    // The wait runs the event loop, which lets a callback queued for this thread arrive.
    QTRY_COMPARE(failures.size(), 1);
    QCOMPARE(failures.first().code, HTTPError::Network);
    QVERIFY2(namesModule(failures.first().description), qPrintable(failures.first().description));
    // Answered once: nothing more comes after a later request has been answered.
    QList<HTTPError> later;
    HTTPTool::GET(url, std::nullopt, false, {}, [&later](const HTTPError &e) { later << e; }, &context);
    QTRY_COMPARE(later.size(), 1);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(successes, 0);
    QVERIFY(!QFile::exists(dest));
    // The service is started once for the whole class, so a request from an earlier case would
    // show here too.
    QCOMPARE(m_service.requestCount(), 0);
}

void TestNetworkUnavailable::imageIsNotShown()
{
    ImageLoader *loader = ImageLoader::shared();
    QSignalSpy fetched(loader, &ImageLoader::fetched);
    QObject target;
    int shown = 0;
    const QUrl url(m_service.baseUrl() + QStringLiteral("images/cover.png"));
    loader->loadImage(&target, url, [&shown](const QPixmap &) { ++shown; });
    // wait() sees only signals emitted while it runs, so the failure has to come from the event
    // loop and not from inside loadImage().
    QVERIFY(fetched.wait(5000));
    QCOMPARE(fetched.first().at(0).toUrl(), url);
    QCOMPARE(fetched.first().at(1).toBool(), false);
    QCOMPARE(fetched.first().at(2).toBool(), true);
    QCOMPARE(shown, 0);
    QCOMPARE(m_service.requestCount(), 0);
}

void TestNetworkUnavailable::sliceFetchGivesUp()
{
    // Declared before fetch, which is given the bare pointer, so that the access is destroyed
    // after it.
    const std::unique_ptr<cwnet::NetworkAccess> access = cwnet::NetworkAccess::make();
    const QString dest = m_dir.filePath(QStringLiteral("slice.flac"));
    TQSliceFetch::Policy policy;
    // Two attempts with a first pause of 10 keep the whole retry run well inside the wait below.
    policy.maxAttempts = 2;
    policy.firstBackoffMs = 10;
    TQSliceFetch fetch(access.get(), m_service.baseUrl() + QStringLiteral("slices/1.flac"), dest, policy);
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    fetch.start();
    QVERIFY(failed.wait(5000));
    QVERIFY2(namesModule(failed.first().first().toString()), qPrintable(failed.first().first().toString()));
    // A missing module is retried like another failure: failed comes only when both attempts are
    // used up.
    QCOMPARE(fetch.attempts(), 2);
    QCOMPARE(done.count(), 0);
    QVERIFY(!QFile::exists(dest));
    QVERIFY(!QFile::exists(dest + QStringLiteral(".part")));
    QCOMPARE(m_service.requestCount(), 0);
}

// The HTTP worker's, the image loader's and this thread's accesses asked for the module: it was
// looked for once.
void TestNetworkUnavailable::lookedForOnce()
{
    // Asked before the lock is taken: a warning from this call would enter keepWarnings() on this
    // thread and block on the same non-recursive mutex.
    QVERIFY(!cwnet::networkModule());
    QMutexLocker lock(&g_logMutex);
    const QStringList warned = g_warnings.filter(QStringLiteral("network unavailable:"));
    QCOMPARE(warned.size(), 1);
    QVERIFY2(namesModule(warned.first()), qPrintable(warned.first()));
}

void TestNetworkUnavailable::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

CW_TEST_MAIN(TestNetworkUnavailable)
#include "tst_network_unavailable.moc"
