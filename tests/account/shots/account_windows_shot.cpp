// Opens the login type window and the member window side by side against an in-process local
// service and prints "ready" once both have their content, so a script can photograph the screen.
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQLoginTypeWC.h"
#include "account/TQMemberWC.h"
#include "foundation/TQUserManager.h"
#include "platform/ImageLoader.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    LocalService service;
    if (!webtest::startService(service)) {
        std::fprintf(stderr, "shot: the local service did not start\n");
        return 1;
    }
    TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-13800001234"}, {"userName", "用户1234"}});

    TQLoginTypeWC login;
    TQMemberWC member;
    login.makeKeyAndOrderFront();
    login.window()->move(40, 40);
    member.makeKeyAndOrderFront();
    member.window()->move(700, 40);

    int logos = 0;
    QObject::connect(ImageLoader::shared(), &ImageLoader::fetched, &app,
                     [&](const QUrl &, bool ok, bool) { logos += ok; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const bool listed = !login.arr().isEmpty() && logos >= int(login.arr().size());
        const bool told = !webtest::memberRecords(service, QStringLiteral("sendMemberData")).isEmpty();
        if (listed && told) {
            poll.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    poll.start(100);
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
