// Opens the main window against an in-process local service with a stored user, moves the
// pointer onto the sidebar's avatar, presses the popover's "我的账户" row and saves the window
// with the account page; then goes back, presses the title bar's bell and saves the window with
// the message centre: <prefix>-account.png, <prefix>-messages.png.
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQNotiVC.h"
#include "account/TQUserDetailVC.h"
#include "account/TQUserVC.h"
#include "controls/TQButton.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "window/TQMainTopView.h"
#include "window/TQMainWindowController.h"
#include "window/TQUserAvatar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

namespace {
void fail(QApplication &app, const char *why)
{
    std::fprintf(stderr, "shot: %s\n", why);
    app.quit();
}
} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/corawave");
    LocalService service;
    if (!webtest::startService(service)) {
        std::fprintf(stderr, "shot: the local service did not start\n");
        return 1;
    }
    TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-13800001234"}, {"userName", "用户1234"}});
    QWidget *window = TQMainWindowController::shared()->window();
    window->resize(1280, 800);
    window->show();
    int rc = 1;
    QTimer::singleShot(3000, &app, [&] {
        auto *avatar = window->findChild<TQUserAvatar *>();
        if (!avatar)
            return fail(app, "no avatar");
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), avatar->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(avatar, &enter);
        QTimer::singleShot(1000, &app, [&] {
            TQUserVC *popover = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *table = top->findChild<TQTableView *>(QStringLiteral("userInfoView")))
                    if (table->isVisible())
                        popover = dynamic_cast<TQUserVC *>(table->dataSource());
            if (!popover)
                return fail(app, "the popover did not open");
            QWidget *row = popover->userInfoView()->viewAtRow(0);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(row, &press);
            QTimer::singleShot(2000, &app, [&] {
                const auto &up = TQInterfaceSkipManager::shared()->upVcs();
                if (up.isEmpty() || !std::dynamic_pointer_cast<TQUserDetailVC>(up.last())
                    || !window->grab().save(prefix + "-account.png"))
                    return fail(app, "no account page");
                window->findChild<TQMainTopView *>()->preInterface();
                auto *bell = window->findChild<TQButton *>(QStringLiteral("rightBtn0"));
                if (!bell)
                    return fail(app, "no message button");
                bell->click();
                QTimer::singleShot(2000, &app, [&] {
                    TQNotiVC *noti = TQMainWindowController::shared()->notiVC();
                    if (noti->isHidden() || noti->notiView()->notiFrameArr().isEmpty()
                        || !window->grab().save(prefix + "-messages.png"))
                        return fail(app, "no message centre");
                    std::printf("saved %s-account.png and %s-messages.png\n", qPrintable(prefix), qPrintable(prefix));
                    rc = 0;
                    app.quit();
                });
            });
        });
    });
    app.exec();
    return rc;
}
