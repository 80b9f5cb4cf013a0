// Drives the whole window as a user does and saves what it shows: the search box clicked and
// typed into with its popover open, a suggestion clicked, then the result page's tabs.
// Usage: search_shots <out-dir>   (runs against an in-process local service, fresh HOME)
#include "LocalService.h"
#include "TestHome.h"
#include "app/AppDelegate.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "platform/NSUserDefaults.h"
#include "search/TQSearchAritsVC.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"
#include "search/TQSearchResultGrid.h"
#include "search/TQSearchTabVC.h"
#include "window/TQMainTopView.h"
#include "window/TQMainWindowController.h"
#include "window/TQNavController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {
bool save(QWidget *window, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name);
    const bool ok = window->grab().save(path);
    qInfo().noquote() << (ok ? "saved" : "could not save") << path;
    return ok;
}
bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}
} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(out);
    LocalService service;
    if (!service.start(0))
        return 2;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    QWidget *window = TQMainWindowController::shared()->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return 5;
    QTest::qWait(1500); // let the discover page paint what arrived

    TQMainTopView *top = TQMainWindowController::shared()->navVC()->topView();
    QTest::mouseClick(top->searchBar(), Qt::LeftButton);
    if (!waitFor([&] { return top->popOverVC()->isShown() && !top->popOverVC()->tags().isEmpty(); }))
        return 4;
    QTest::qWait(300);
    save(window, out, QStringLiteral("search-1-hotwords.png"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Blue"));
    if (!waitFor([&] { return top->popOverVC()->isSearch() && !top->popOverVC()->suggets().isEmpty(); }))
        return 4;
    QTest::qWait(300);
    save(window, out, QStringLiteral("search-2-suggestions.png"));

    // The track's own name, so every tab has something to show.
    const int pick = int(top->popOverVC()->suggets().indexOf(QStringLiteral("Blue Train")));
    QTest::mouseClick(top->popOverVC()->itemAt(0, qMax(0, pick)), Qt::LeftButton);
    auto *page = dynamic_cast<TQSearchMainViewController *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    if (!page)
        return 3;
    QTest::qWait(1500); // covers arrive
    save(window, out, QStringLiteral("search-3-albums.png"));
    const QStringList tabs{QStringLiteral("search-4-singles.png"), QStringLiteral("search-5-songlists.png"),
                           QStringLiteral("search-6-artists.png")};
    for (int i = 0; i < tabs.size(); ++i) {
        page->optionView()->clickOptionalIndex(i + 1);
        QTest::qWait(500);
        save(window, out, tabs.at(i));
    }

    // History at the next opening, newest first.
    top->searchBar()->clear();
    QTest::mouseClick(top->searchBar(), Qt::LeftButton);
    if (!waitFor([&] { return top->popOverVC()->isShown() && !top->popOverVC()->isSearch(); }))
        return 4;
    QTest::qWait(300);
    save(window, out, QStringLiteral("search-7-history.png"));

    // An artist: Return in the box, the artists tab, the artist's tile.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lin"));
    QTest::keyClick(top->searchBar(), Qt::Key_Return);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(700, 500)); // a click on the page closes the popover
    auto *artists = dynamic_cast<TQSearchMainViewController *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    if (!artists)
        return 6;
    artists->optionView()->clickOptionalIndex(3);
    if (!waitFor([&] { return !artists->artistVC()->items().isEmpty(); }))
        return 7;
    QTest::qWait(300);
    save(window, out, QStringLiteral("search-8-artist-tab.png"));
    QTest::mouseClick(artists->artistVC()->artistsCollection()->grid()->itemAt(0), Qt::LeftButton);
    QTest::qWait(1500);
    save(window, out, QStringLiteral("search-9-artist-page.png"));
    return 0;
}
