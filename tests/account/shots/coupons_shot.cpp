// Opens the main window against an in-process local service with a stored user, moves the
// pointer onto the sidebar's avatar (the user popover opens), saves the popover, presses its
// "优惠券" row and saves the window with the coupon page: <prefix>-popover.png, <prefix>-coupons.png.
#include "ShotWindow.h"
#include "TestHome.h"

#include "account/TQCouponVC.h"
#include "account/TQCouponView.h"
#include "foundation/TQInterfaceSkipManager.h"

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
            popover->view()->window()->grab().save(prefix + "-popover.png");
            shots::press(popover->userInfoView()->viewAtRow(2));
            QTimer::singleShot(2000, &app, [&] {
                const auto &main = TQInterfaceSkipManager::shared()->mainVcs();
                const bool shown = !main.isEmpty() && std::dynamic_pointer_cast<TQCouponVC>(main.last());
                if (shown && window->grab().save(prefix + "-coupons.png")) {
                    std::printf("saved %s-popover.png and %s-coupons.png\n", qPrintable(prefix), qPrintable(prefix));
                    rc = 0;
                }
                app.quit();
            });
        });
    });
    app.exec();
    return rc;
}
