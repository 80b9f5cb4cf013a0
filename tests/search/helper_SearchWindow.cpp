#include "helper_SearchWindow.h"
#include "Painted.h"
#include "platform/ImageLoader.h"

#include "controls/TQOptionalView.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "platform/TQProgressHUD.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"
#include "window/TQMainTopView.h"
#include "window/TQNavController.h"

#include <QDir>
#include <QLineEdit>

QLineEdit *searchwindow::searchBox()
{
    return TQMainWindowController::shared()->navVC()->topView()->searchBar();
}

TQSearchPopVC *searchwindow::popover()
{
    return TQMainWindowController::shared()->navVC()->topView()->popOverVC();
}

void searchwindow::typeKeys(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(cwtest::mainWindow()->windowHandle(), c.toLatin1());
}

TQSearchMainViewController *searchwindow::topPage()
{
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? nullptr : dynamic_cast<TQSearchMainViewController *>(up.last().get());
}

bool searchwindow::settle(TQSearchMainViewController *page)
{
    // The spinner of the page's requests lies over it and takes the pointer until they are in.
    if (!page || !QTest::qWaitFor([page] {
            return page->view()->isVisible() && page->optionView()->isVisible()
                   && TQProgressHUD::HUDsForView(TQMainViewController::shared()->view()).isEmpty();
        }))
        return false;
    return cwtest::waitPainted(page->view());
}

TQSearchMainViewController *searchwindow::search(const QString &word, bool settled)
{
    QLineEdit *box = searchBox();
    cwtest::pointerClick(box);
    box->clear();
    QTest::keyClicks(box, word);
    QTest::keyClick(box, Qt::Key_Return);
    // The box's popover stays over the page until it is sent away.
    if (popover()->isShown())
        QTest::keyClick(box, Qt::Key_Escape);
    if (!QTest::qWaitFor([] { return !popover()->isShown(); }))
        return nullptr;
    TQSearchMainViewController *page = topPage();
    // The page is laid out and drawn before the pointer goes on.
    if (!settled)
        return page;
    return settle(page) ? page : nullptr;
}

void searchwindow::clickTab(TQSearchMainViewController *page, int index)
{
    cwtest::pointerClick(page->optionView()->optionButtons().at(index));
}

bool searchwindow::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("CW_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    // The covers asked for have come over the loopback and are shown.
    if (!QTest::qWaitFor([] { return ImageLoader::shared()->fetchesUnderWay() == 0; }, 10000))
        return false;
    return cwtest::mainWindow()->grab().save(QDir(dir).filePath(name));
}
