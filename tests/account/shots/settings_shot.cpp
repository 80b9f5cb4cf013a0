// Opens the main window against an in-process local service, presses the title bar's settings
// button as a user does and saves the window to the PNG named on the command line.
#include "ShotWindow.h"
#include "TestHome.h"

#include "account/TQSetVC.h"
#include "controls/TQButton.h"
#include "foundation/TQInterfaceSkipManager.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/corawave-settings.png");
    LocalService service;
    QWidget *window = shots::shownMainWindow(service);
    if (!window)
        return 1;
    int rc = 1;
    QTimer::singleShot(3000, &app, [&] {
        auto *settings = window->findChild<TQButton *>(QStringLiteral("rightBtn1"));
        if (!settings) {
            std::fprintf(stderr, "shot: no settings button\n");
            app.quit();
            return;
        }
        settings->click();
        QTimer::singleShot(1500, &app, [&] {
            const auto &up = TQInterfaceSkipManager::shared()->upVcs();
            const bool shown = !up.isEmpty() && std::dynamic_pointer_cast<TQSetVC>(up.last());
            if (shown && window->grab().save(out)) {
                std::printf("saved %s\n", qPrintable(out));
                rc = 0;
            }
            app.quit();
        });
    });
    app.exec();
    return rc;
}
