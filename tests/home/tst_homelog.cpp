// What the home page writes to the terminal while it is built from the service's reply: its rows'
// lines ("add", the row widths) are quiet lines, seen only when the home area's are switched on.
#include "QuietLines.h"
#include "TestHome.h"
#include "helper_HomeFixture.h"

#include "foundation/TQTableView.h"
#include "home/TQRecommendController.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace homefixture;

namespace {
// The lines of the home area's category and of none (a bare qDebug), from any thread.
struct Kept
{
    QMutex mutex;
    QStringList quiet; // debug and info lines: what the terminal would show besides the warnings
    QtMessageHandler previous = nullptr;
} g_kept;

void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "default");
    if ((type == QtDebugMsg || type == QtInfoMsg) && (category == "cw.home" || category == "default")) {
        QMutexLocker lock(&g_kept.mutex);
        g_kept.quiet << message;
    }
    g_kept.previous(type, context, message);
}
} // namespace

class TestHomeLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(startService(service));
        routes.install();
    }

    void rowsLogQuietly_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("as the program starts") << false;
        QTest::newRow("cw.home.debug=true") << true;
    }
    void rowsLogQuietly()
    {
        QFETCH(bool, switchedOn);
        // Whatever QT_LOGGING_RULES says, the home area's quiet lines are as the row asks.
        cwtest::QuietLines home({"cw.home"}, switchedOn);
        g_kept.quiet.clear();
        g_kept.previous = qInstallMessageHandler(keep);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(g_kept.previous); });

        service.withContext([](ServiceContext &c) { c.homeVariant = QStringLiteral("full"); });
        TQRecommendController page;
        QSignalSpy handled(&page, &TQRecommendController::homeDataHandled);
        page.view()->resize(960, 700);
        page.view()->show();
        QVERIFY(handled.wait(5000));
        TQTableView *table = page.recommendView()->recommendView();
        QVERIFY(table->numberOfRows() > 0);
        QTRY_VERIFY(table->viewAtRow(0));

        QMutexLocker lock(&g_kept.mutex);
        if (switchedOn)
            QVERIFY2(g_kept.quiet.contains(QStringLiteral("add")), qPrintable(g_kept.quiet.join('\n')));
        else
            QVERIFY2(g_kept.quiet.isEmpty(), qPrintable(g_kept.quiet.join('\n')));
    }

private:
    LocalService service;
    Routes routes;
};

CW_TEST_MAIN(TestHomeLog)
#include "tst_homelog.moc"
