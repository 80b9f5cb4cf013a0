#include "helper_SearchWindow.h"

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

TQSearchMainViewController *searchwindow::search(const QString &word, bool settled)
{
    QLineEdit *box = TQMainWindowController::shared()->navVC()->topView()->searchBar();
    cwtest::pointerClick(box);
    box->clear();
    QTest::keyClicks(box, word);
    QTest::keyClick(box, Qt::Key_Return);
    // The box's popover stays over the page until it is sent away.
    TQSearchPopVC *popover = TQMainWindowController::shared()->navVC()->topView()->popOverVC();
    if (popover->isShown())
        QTest::keyClick(box, Qt::Key_Escape);
    if (!QTest::qWaitFor([popover] { return !popover->isShown(); }))
        return nullptr;
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    auto *page = up.isEmpty() ? nullptr : dynamic_cast<TQSearchMainViewController *>(up.last().get());
    // The page is laid out and drawn before the pointer goes on.
    if (!settled)
        return page;
    // The spinner of the page's requests lies over it and takes the pointer until they are in.
    if (page && !QTest::qWaitFor([page] {
            return page->view()->isVisible() && page->optionView()->isVisible()
                   && TQProgressHUD::HUDsForView(TQMainViewController::shared()->view()).isEmpty();
        }))
        return nullptr;
    QTest::qWait(50);
    return page;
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
    QTest::qWait(300); // covers arrive over the loopback
    return cwtest::mainWindow()->grab().save(QDir(dir).filePath(name));
}
