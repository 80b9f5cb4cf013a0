// Opens the main window against an in-process local service with a stored user, moves the
// pointer onto the sidebar's avatar, presses the popover's "我的账户" row and saves the window
// with the account page; then goes back, presses the title bar's bell and saves the window with
// the message centre: <prefix>-account.png, <prefix>-messages.png.
#include "ShotWindow.h"
#include "TestHome.h"

#include "account/TQNotiVC.h"
#include "account/TQUserDetailVC.h"
#include "controls/TQButton.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "window/TQMainTopView.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/corawave");
    LocalService service;
    QWidget *window = shots::shownMainWindow(service);
    if (!window)
        return 1;
    int rc = 1;
    QTimer::singleShot(3000, &app, [&] {
        if (!shots::hoverAvatar(window))
            return shots::fail("no avatar");
        QTimer::singleShot(1000, &app, [&] {
            TQUserVC *popover = shots::shownPopover();
            if (!popover)
                return shots::fail("the popover did not open");
            shots::press(popover->userInfoView()->viewAtRow(0));
            QTimer::singleShot(2000, &app, [&] {
                const auto &up = TQInterfaceSkipManager::shared()->upVcs();
                if (up.isEmpty() || !std::dynamic_pointer_cast<TQUserDetailVC>(up.last())
                    || !window->grab().save(prefix + "-account.png"))
                    return shots::fail("no account page");
                window->findChild<TQMainTopView *>()->preInterface();
                auto *bell = window->findChild<TQButton *>(QStringLiteral("rightBtn0"));
                if (!bell)
                    return shots::fail("no message button");
                bell->click();
                QTimer::singleShot(2000, &app, [&] {
                    TQNotiVC *noti = TQMainWindowController::shared()->notiVC();
                    if (noti->isHidden() || noti->notiView()->notiFrameArr().isEmpty()
                        || !window->grab().save(prefix + "-messages.png"))
                        return shots::fail("no message centre");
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
