/*
 * Makes one shared controller on first request and gives it a small window whose content view an
 * overlay can fill.
 */
#include "player/idle/TQSingleDetailController.h"

#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "player/nowplaying/TQSingleDetailView.h"

#include <QCoreApplication>
#include <mutex>

TQSingleDetailController *TQSingleDetailController::shared()
{
    static std::once_flag once;
    static TQSingleDetailController *controller = nullptr;
    // Callers racing for the first request wait until the one instance is built and moved. With no
    // application object it stays with the thread that made it.
    std::call_once(once, [] {
        controller = new TQSingleDetailController;
        // Asked for from any thread, it still belongs to the main thread, as its window does.
        if (QCoreApplication *app = QCoreApplication::instance())
            controller->moveToThread(app->thread());
    });
    return controller;
}

TQSingleDetailController::TQSingleDetailController() = default;

NSWindow *TQSingleDetailController::loadWindow()
{
    auto *window = new NSWindow;
    window->setObjectName(QStringLiteral("TQSingleDetailController"));
    window->resize(TQWindowMetrics::kSmallWidth, TQWindowMetrics::kSmallHeight);
    return window;
}

void TQSingleDetailController::setDeta(TQSingleDetailView *deta)
{
    // Returning here also means a null overlay does not ask for the window.
    if (!deta)
        return;
    ViewConstraints::pinEdges(deta, window()->contentView());
}
