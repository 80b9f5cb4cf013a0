// Opens the login type window against an in-process local service and, the way a user does,
// clicks either its first platform row ("web-login", the default) or its "注册" tile ("register").
// Prints "ready" once the web window that opens has read its service page, so a script can
// photograph the screen: the login type window on the left, the web window beside it.
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQLoginPageWC.h"
#include "account/TQLoginTypeWC.h"
#include "platform/ImageLoader.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

int fail(const char *why)
{
    std::fprintf(stderr, "shot: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("web-login");
    if (mode != QLatin1String("web-login") && mode != QLatin1String("register"))
        return fail("usage: login_pages_shot [web-login|register]");
    LocalService service;
    if (!webtest::startService(service))
        return fail("the local service did not start");

    TQLoginTypeWC login;
    int logos = 0;
    QObject::connect(ImageLoader::shared(), &ImageLoader::fetched, &app,
                     [&](const QUrl &, bool ok, bool) { logos += ok; });
    login.makeKeyAndOrderFront();
    login.window()->move(40, 40);
    // The row to click must be there, with its logo.
    if (!QTest::qWaitFor([&] { return !login.arr().isEmpty() && logos >= int(login.arr().size()); }, 30000))
        return fail("the platform list did not load");
    if (!QTest::qWaitForWindowExposed(login.window()))
        return fail("the login type window did not show");

    TQLoginPageWC *web = nullptr;
    QString page;
    if (mode == QLatin1String("register")) {
        QWidget *tile = login.window()->findChild<QWidget *>(QStringLiteral("registerTile"));
        if (!tile)
            return fail("no register tile");
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
        web = qobject_cast<TQLoginPageWC *>(login.registerVC());
        page = service.baseUrl() + QStringLiteral("user/registerInit.html");
    } else {
        QWidget *row = login.listView()->viewAtRow(0);
        if (!row)
            return fail("no platform row");
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        web = qobject_cast<TQLoginPageWC *>(login.loginWebWC());
        page = TQLoginTypeWC::pageUrlForPlatform(login.arr().first().value(QStringLiteral("name")).toString());
    }
    if (!web)
        return fail("the click opened no web window");
    web->window()->move(700, 40);

    bool read = false;
    QObject::connect(web, &TQLoginPageWC::pageRead, &app, [&](const QUrl &url, bool) {
        if (url.toString(QUrl::FullyEncoded).startsWith(page))
            read = true;
    });
    if (!QTest::qWaitFor([&] { return read; }, 30000))
        return fail("the web window did not load its page");
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
