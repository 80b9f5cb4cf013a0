// How the transport reports failures, places callbacks and spinners, and downloads files.
#include "NetworkWatch.h"
#include "QuietLines.h"
#include "TestHome.h"
#include "TraceCapture.h"
#include "helper_NetFixture.h"

#include "net/HTTPTransfer.h"
#include "net/TQHttpTool.h"

#include <QDir>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Lets the fault travel through a QTest table: failures_data() puts it in a column and QFETCH
// takes it out again, both by way of Qt's meta-type system.
Q_DECLARE_METATYPE(ServiceFault)
Q_DECLARE_METATYPE(HTTPError::Code)

using T = TQHttpTool;

namespace {
// A plain global, because a Qt message handler is a bare function pointer and cannot carry
// captured state. noIdentityInLog() clears it before installing the handler.
QStringList g_log;
// Keeps the text and drops the type and context. Nothing is passed on to the previous handler, so
// messages logged while this one is installed end up only in the list.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    g_log << msg;
}
} // namespace

// Both services and the feedback object live for the whole run. init() puts the main service, the
// feedback and the time-out back to a known state before each test and each data row. A typical
// test sets a fault, starts a request, and waits in a QTRY macro, which runs the event loop so
// that the reply can arrive.
class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void failures_data();
    void failures();
    void redirects_data();
    void redirects();
    void serviceRefusalIsSuccess();
    void onlyOwnSpinnerGoes();
    void destroyedCallerDropsReply();
    void callableFromAnyThread();
    void noIdentityInLog();
    void downloadWritesWholeFile();
    void failedDownloadLeavesNoFile();

private:
    // Waits for a later request, so anything still due for an earlier one has arrived too.
    void drain();
    LocalService m_service;
    LocalService m_elsewhere; // another origin: same host, another port
    nettest::Feedback m_feedback;
    // The bytes served under "files/", kept here so that the downloaded copy can be compared with
    // them.
    QByteArray m_file;
};

// Runs before the data functions, which need both services up because they build their URLs from
// the running ports.
void TestTransport::initTestCase()
{
    QVERIFY2(nettest::startService(m_service), qPrintable(m_service.lastError()));
    QVERIFY2(m_elsewhere.start(0), qPrintable(m_elsewhere.lastError()));
    // Both routes answer 200 with a JSON content type, so only the body can make them fail: an
    // array is valid JSON but not an object, and an empty body is no JSON at all.
    m_service.addEndpoint("POST", "test/array",
                          [](const ServiceRequest &) { return ServiceReply::raw(200, "application/json", "[1,2,3]"); });
    m_service.addEndpoint("POST", "test/empty",
                          [](const ServiceRequest &) { return ServiceReply::raw(200, "application/json", ""); });
    m_file.resize(256 * 1024);
    // The cast keeps the low eight bits, so byte 37 is 259 - 256 = 3. As 7 is odd, each run of 256
    // bytes holds every value once, zero and line ends included, and a text-mode write or a stop
    // at a zero byte would show.
    for (int i = 0; i < m_file.size(); ++i)
        m_file[i] = char(i * 7);
    // A local copy for the handler to capture by value; QByteArray shares its data, so this copies
    // no bytes.
    const QByteArray file = m_file;
    m_service.addPrefixRoute("GET", "files/", [file](const ServiceRequest &) {
        return ServiceReply::raw(200, "application/octet-stream", file);
    });
}

// Needed even though failures() restores the faults and the time-out itself: a failed check
// returns at once and skips that part.
void TestTransport::init()
{
    nettest::logIn(QStringLiteral("cw-secret-7731"));
    m_service.clearFaults();
    m_service.clearRequests();
    m_feedback.clear();
    HTTPTool::setRequestTimeout(5000);
}

void TestTransport::drain()
{
    nettest::Recorder probe;
    // This operation shows no spinner, so the probe leaves the spinner count alone.
    T::request_Noti(probe.success(), probe.failure());
    QTRY_COMPARE(probe.outcome->calls(), 1);
}

// The fault's path and the request's URL are separate columns because the last row posts to a port
// where the service is not listening.
void TestTransport::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path"); // where the fault is set
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<HTTPError::Code>("code");

    const QString home = QStringLiteral("streaming/home/get");
    const QString homeUrl = T::httpToolUrl(home);
    QTest::newRow("500 with JSON body") << homeUrl << home << ServiceFault::status(500) << 5000
                                        << HTTPError::HttpStatus;
    QTest::newRow("dropped connection") << homeUrl << home << ServiceFault::dropConnection() << 5000
                                        << HTTPError::Network;
    // The limit of 300 ms runs out long before the reply, held back for 3000 ms, can come.
    QTest::newRow("time-out") << homeUrl << home << ServiceFault::delay(3000) << 300 << HTTPError::Timeout;
    QTest::newRow("HTML body") << homeUrl << home << ServiceFault::html() << 5000 << HTTPError::Parse;
    QTest::newRow("XML content type") << homeUrl << home << ServiceFault::xml() << 5000 << HTTPError::ContentType;
    // This row and the next set no fault: the endpoint's own body is what must be refused.
    QTest::newRow("JSON array") << T::httpToolUrl(QStringLiteral("test/array")) << QStringLiteral("test/array")
                                << ServiceFault() << 5000 << HTTPError::Parse;
    QTest::newRow("empty body") << T::httpToolUrl(QStringLiteral("test/empty")) << QStringLiteral("test/empty")
                                << ServiceFault() << 5000 << HTTPError::Parse;
    // Read from a default transfer instead of being written out, so the two size rows follow the
    // limit if it changes.
    const qint64 cap = HTTPTransfer().maxReplyBytes;
    // Tens of megabytes take the service seconds on a loaded machine: the time-out must not come first.
    QTest::newRow("reply past the size cap")
        << homeUrl << home << ServiceFault::padded(cap + 1) << 30000 << HTTPError::TooLarge;
    QTest::newRow("reply far past the size cap")
        << homeUrl << home << ServiceFault::padded(2 * cap) << 30000 << HTTPError::TooLarge;
    // A loopback port that was free a moment ago: nothing listens there.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), since a server that is not listening reports port 0.
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1/%2").arg(closed.serverPort()).arg(home);
    closed.close();
    QTest::newRow("nothing listening") << nowhere << home << ServiceFault() << 5000 << HTTPError::Network;
}

// The POST carries the user's id: it follows a redirect only within the service's origin.
void TestTransport::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("followed");
    // The target is a known endpoint with the "/v1/mac" ending that the tool's own requests have,
    // so a redirect that is followed ends in a success.
    const QByteArray same = m_service.baseUrl().toUtf8() + "streaming/internal_message/find/v1/mac";
    const QByteArray other = m_elsewhere.baseUrl().toUtf8() + "streaming/internal_message/find/v1/mac";
    // Only the host text changes, while port and path stay. An origin is scheme, host and port, so
    // "localhost" counts as another one even where it leads to the same machine.
    QByteArray otherHost = same;
    otherHost.replace("127.0.0.1", "localhost");
    QTest::newRow("same origin, other path") << same << true;
    QTest::newRow("other port") << other << false;
    QTest::newRow("other host name") << otherHost << false;
}

void TestTransport::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, followed);
    const QString path = QStringLiteral("streaming/home/get");
    m_service.setFault(path, ServiceFault::redirect(location));
    // init() clears only the main service's log, so this one is cleared here, or requests from an
    // earlier row would count.
    m_elsewhere.clearRequests();
    const int messages = m_service.requests("streaming/internal_message/find").size();
    nettest::Recorder rec;
    HTTPTool::POST(T::httpToolUrl(path), QJsonObject{}, false, rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    // A redirect that is not followed must reach the caller as a failure, not as a success with an
    // empty reply.
    QVERIFY2(rec.outcome->failures == (followed ? 0 : 1), qPrintable(QStringLiteral("%1 (network error %2, status %3)")
                                                                         .arg(rec.outcome->error.description)
                                                                         .arg(rec.outcome->error.networkError)
                                                                         .arg(rec.outcome->error.httpStatus)));
    // Sent once: Qt's own following of the 307 sometimes sent it twice and failed the followed one.
    QCOMPARE(m_service.requests(path).size(), 1);
    // A wrongly followed "localhost" redirect would show up in this count, as it leads to the same
    // port; one to the other port would show up in the next check.
    QCOMPARE(m_service.requests("streaming/internal_message/find").size(), messages + (followed ? 1 : 0));
    QCOMPARE(m_elsewhere.requestCount(), 0);
    if (followed)
        QCOMPARE(m_service.requests("streaming/internal_message/find").last().coraWaveId(), QString("cw-secret-7731"));
}

void TestTransport::failures()
{
    QFETCH(QString, url);
    QFETCH(QString, path);
    QFETCH(ServiceFault, fault);
    QFETCH(int, timeoutMs);
    QFETCH(HTTPError::Code, code);

    m_service.setFault(path, fault);
    HTTPTool::setRequestTimeout(timeoutMs);
    // Set up before the request starts, so that the line about the failure is caught.
    cwtest::TraceCapture log(false);
    nettest::Recorder rec;
    HTTPTool::POST(url, std::nullopt, true, rec.success(), rec.failure());
    // Checked before the event loop runs again: the spinner has to be up by the time POST()
    // returns.
    QCOMPARE(m_feedback.spinners(), 1);
    // The wait grows with the row's own limit: 5300 ms for the time-out row, 35000 ms for the size
    // rows.
    QTRY_COMPARE_WITH_TIMEOUT(rec.outcome->calls(), 1, timeoutMs + 5000);
    QCOMPARE(rec.outcome->failures, 1);
    QCOMPARE(rec.outcome->error.code, code);
    QVERIFY(!rec.outcome->error.description.isEmpty());
    QVERIFY(rec.outcome->allOnMainThread);
    // Waited for, because the spinner may go only after the callback has run.
    QTRY_COMPARE(m_feedback.spinners(), 0);
    QCOMPARE(m_feedback.strays(), 0);
    // The body of an error reply must still reach the caller, along with the status.
    if (code == HTTPError::HttpStatus) {
        QCOMPARE(rec.outcome->error.httpStatus, 500);
        QVERIFY(QJsonDocument::fromJson(rec.outcome->error.body).isObject());
    }
    // The probe in drain() must meet a normal service and a normal limit; 300 ms left over from
    // the time-out row could make it fail. The count after it shows that no second callback came
    // late.
    m_service.clearFaults();
    HTTPTool::setRequestTimeout(5000);
    drain();
    QCOMPARE(rec.outcome->calls(), 1);
    // The log names where the request went and why it failed, in one line.
    QCOMPARE(log.count(url), 1);
    QCOMPARE(log.count(url + QStringLiteral(" failed: ") + rec.outcome->error.description), 1);
}

// A refusal code inside a well-formed reply is for the caller to read, so the transport reports
// success. The code travels as text: a missing one, or a JSON number, would become 0 here and fail
// the comparison.
void TestTransport::serviceRefusalIsSuccess()
{
    m_service.setFault(QStringLiteral("streaming/play/get_segment_index"), ServiceFault::code(QStringLiteral("1301")));
    nettest::Recorder rec;
    T::request_MusicSliceInfoWithIndex(700001, rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 1);
    QCOMPARE(rec.outcome->successes, 1);
    const QJsonObject result = rec.outcome->reply.value(QStringLiteral("result")).toObject();
    QCOMPARE(result.value(QStringLiteral("code")).toString().toInt(), 1301);
}

// The 400 ms delay keeps the first request under way while the second finishes. The finished one
// has no spinner and must not take down the other's.
void TestTransport::onlyOwnSpinnerGoes()
{
    m_service.setFault(QStringLiteral("streaming/home/get"), ServiceFault::delay(400));
    nettest::Recorder a;
    nettest::Recorder b;
    T::request_HomeDataSuccess(a.success(), a.failure()); // spinner, slow
    T::request_Noti(b.success(), b.failure());            // no spinner, quick
    QTRY_COMPARE(b.outcome->calls(), 1);
    QCOMPARE(a.outcome->calls(), 0);
    QCOMPARE(m_feedback.spinners(), 1);
    QTRY_COMPARE(a.outcome->successes, 1);
    QTRY_COMPARE(m_feedback.spinners(), 0);
    QCOMPARE(m_feedback.strays(), 0);
}

// The page is the request's context object, and deleting it must silence both callbacks. The test
// waits until the service has the request before deleting, and the 200 ms delay keeps the reply
// from coming first.
void TestTransport::destroyedCallerDropsReply()
{
    m_service.setFault(QStringLiteral("streaming/home/get"), ServiceFault::delay(200));
    cwtest::NetworkWatch net;
    auto *page = new QObject;
    nettest::Recorder rec;
    T::request_HomeDataSuccess(rec.success(), rec.failure(), page);
    QTRY_COMPARE(m_service.requestCount(), 1);
    delete page;
    // Without this wait, zero calls could just mean that the reply had not arrived yet.
    QVERIFY(net.waitDelivered(QStringLiteral("streaming/home/get")));
    QCOMPARE(m_feedback.spinners(), 0);
    m_service.clearFaults();
    QCOMPARE(rec.outcome->calls(), 0);
}

// The worker runs no event loop and ends after the two calls, so the replies have to be delivered
// on the main thread. wait() blocks that thread without handling events, so neither call may need
// it in order to return.
void TestTransport::callableFromAnyThread()
{
    nettest::Recorder rec;
    std::unique_ptr<QThread> thread(QThread::create([&rec] {
        T::request_SongDetail(3000000001LL, rec.success(), rec.failure());
        T::request_MusicSliceInfoWithIndex(700001, rec.success(), rec.failure());
    }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QTRY_COMPARE(rec.outcome->calls(), 2);
    QCOMPARE(rec.outcome->successes, 2);
    QVERIFY(rec.outcome->allOnMainThread);
}

// Covers an update check, a failing request and a login, which share one recorder, hence three
// calls.
void TestTransport::noIdentityInLog()
{
    g_log.clear();
    cwtest::QuietLines netLines({"cw.net"}); // the update check's address is a quiet line
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    nettest::Recorder rec;
    T::request_checkUpdate(rec.success(), rec.failure());
    m_service.setFault(QStringLiteral("streaming/home/get"), ServiceFault::status(500));
    T::request_HomeDataSuccess(rec.success(), rec.failure());
    T::request_LoginRegister(rec.success(), rec.failure());
    QTRY_COMPARE(rec.outcome->calls(), 3);
    // Restored ahead of the checks below, which leave the function as soon as one fails.
    qInstallMessageHandler(previous);
    const QString all = g_log.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QLatin1String("cw-secret-7731")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String("coraWaveId")), qPrintable(all));
    // Shows that the capture worked; an empty log would pass the two checks above.
    QVERIFY2(all.contains(QStringLiteral("update") + T::httpToolUrl(QStringLiteral("version/getLatestVersion"))),
             qPrintable(all));
}

void TestTransport::downloadWritesWholeFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("slice.bin"));
    QString done;
    qint64 lastProgress = 0;
    bool failed = false;
    HTTPTool::downloadWithurl(
        m_service.baseUrl() + QStringLiteral("files/slice.bin"), target, [&done](const QString &path) { done = path; },
        [&failed](const HTTPError &) { failed = true; },
        [&lastProgress](qint64 received, qint64) { lastProgress = received; });
    // Either outcome ends the wait, so a failed download is reported at once instead of after the
    // full time-out.
    QTRY_VERIFY(!done.isEmpty() || failed);
    QVERIFY(!failed);
    QCOMPARE(done, target);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), m_file);
    // The final progress call may come after the success callback, so it is waited for; it must
    // give the full 262144 bytes.
    QTRY_COMPARE(lastProgress, qint64(m_file.size()));
    // Nothing but the target may remain, so a temporary file left under another visible name fails
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("slice.bin")});
}

void TestTransport::failedDownloadLeavesNoFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("slice.bin"));
    m_service.setFault(QStringLiteral("files/slice.bin"), ServiceFault::dropConnection());
    cwtest::TraceCapture log(false);
    int failures = 0;
    bool succeeded = false;
    QString why;
    const QString url = m_service.baseUrl() + QStringLiteral("files/slice.bin");
    HTTPTool::downloadWithurl(
        url, target, [&succeeded](const QString &) { succeeded = true; },
        [&failures, &why](const HTTPError &e) {
            ++failures;
            why = e.description;
        });
    QTRY_COMPARE(failures, 1);
    QVERIFY(!succeeded);
    // Hidden entries are listed too, so a partial file with a dot name would also be found.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(log.count(url), 1);
    // The address occurs once in the log, and once directly before the reason, so both are the
    // same line.
    QCOMPARE(log.count(url + QStringLiteral(" failed: ") + why), 1);
}

CW_TEST_MAIN(TestTransport)
#include "tst_transport.moc"
