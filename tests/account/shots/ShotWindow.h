#pragma once
// What the account screenshot programs share: the main window against an in-process local
// service with a member stored, and the user popover opened the way the pointer opens it.
#include "helper_WebFixture.h"

#include "account/TQUserVC.h"
#include "foundation/TQUserManager.h"
#include "window/TQMainWindowController.h"
#include "window/TQUserAvatar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <cstdio>

namespace shots {

// Starts the service, stores the member and shows the main window at 1280×800; nullptr, with
// the reason on stderr, when the service does not start.
inline QWidget *shownMainWindow(LocalService &service)
{
    if (!webtest::startService(service)) {
        std::fprintf(stderr, "shot: the local service did not start\n");
        return nullptr;
    }
    TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-13800001234"}, {"userName", "用户1234"}});
    QWidget *window = TQMainWindowController::shared()->window();
    window->resize(1280, 800);
    window->show();
    return window;
}

// Says why on stderr and ends the program's event loop.
inline void fail(const char *why)
{
    std::fprintf(stderr, "shot: %s\n", why);
    QApplication::quit();
}

// The pointer enters the sidebar's avatar, which opens the popover; false when there is none.
inline bool hoverAvatar(QWidget *window)
{
    auto *avatar = window->findChild<TQUserAvatar *>();
    if (!avatar)
        return false;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), avatar->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(avatar, &enter);
    return true;
}

// The user popover now on screen, or nullptr.
inline TQUserVC *shownPopover()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *table = top->findChild<TQTableView *>(QStringLiteral("userInfoView")))
            if (table->isVisible())
                return dynamic_cast<TQUserVC *>(table->dataSource());
    return nullptr;
}

// A left mouse press near the widget's top-left corner.
inline void press(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace shots
