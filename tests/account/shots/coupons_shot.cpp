// Opens the main window against an in-process local service with a stored user, moves the
// pointer onto the sidebar's avatar (the user popover opens), saves the popover, presses its
// "优惠券" row and saves the window with the coupon page: <prefix>-popover.png, <prefix>-coupons.png.
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQCouponVC.h"
#include "account/TQCouponView.h"
#include "account/TQUserVC.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "window/TQMainWindowController.h"
#include "window/TQUserAvatar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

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
        if (!avatar) {
            std::fprintf(stderr, "shot: no avatar\n");
            app.quit();
            return;
        }
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), avatar->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(avatar, &enter);
        QTimer::singleShot(1000, &app, [&] {
            TQUserVC *popover = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *table = top->findChild<TQTableView *>(QStringLiteral("userInfoView")))
                    if (table->isVisible())
                        popover = dynamic_cast<TQUserVC *>(table->dataSource());
            if (!popover) {
                std::fprintf(stderr, "shot: the popover did not open\n");
                app.quit();
                return;
            }
            popover->view()->window()->grab().save(prefix + "-popover.png");
            QWidget *row = popover->userInfoView()->viewAtRow(2);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(row, &press);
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
