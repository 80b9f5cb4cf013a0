#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "foundation/ViewConstraints.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQLongLived.h"
#include <QCoreApplication>
#include <mutex>

TQInterfaceSkipManager::TQInterfaceSkipManager(QObject *parent) : QObject(parent)
{
}

// Never deleted: it lives as long as the application, and the views it holds must not
// outlive the application object.
TQInterfaceSkipManager *TQInterfaceSkipManager::make()
{
    return TQLongLived<TQInterfaceSkipManager>::make([] { return new TQInterfaceSkipManager(nullptr); });
}

TQInterfaceSkipManager *TQInterfaceSkipManager::shared()
{
    return TQLongLived<TQInterfaceSkipManager>::get("TQInterfaceSkipManager",
                                                    [] { return new TQInterfaceSkipManager(nullptr); });
}

void TQInterfaceSkipManager::insertAboverMainVC(const NSViewControllerPtr &vc)
{
    if (!vc)
        return;
    removeAllAboverVC();
    if (!m_mainVcs.isEmpty()) {
        NSViewControllerPtr old = m_mainVcs.takeLast();
        if (old->isViewLoaded())
            ViewConstraints::removeFromSuperview(old->view());
    }
    m_mainVcs.append(vc);
    ViewConstraints::pinEdges(vc->view(), TQMainViewController::shared()->view());
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("TableViewMove"));
}

void TQInterfaceSkipManager::insertAboverVC(const NSViewControllerPtr &vc)
{
    if (!vc)
        return;
    // Before any main page the overlay has nowhere to go; it waits in the stack unseen.
    m_upVcs.append(vc);
    if (m_mainVcs.isEmpty())
        return;
    ViewConstraints::pinEdges(vc->view(), m_mainVcs.last()->view());
}

void TQInterfaceSkipManager::removeAboverVC()
{
    if (m_upVcs.isEmpty())
        return;
    const NSViewControllerPtr top = m_upVcs.last();
    m_upVcs.removeAll(top);
    if (top->isViewLoaded())
        ViewConstraints::removeFromSuperview(top->view());
    // An overlay pushed before any main page existed gets its place once it is on top.
    if (!m_upVcs.isEmpty() && !m_mainVcs.isEmpty()) {
        QWidget *v = m_upVcs.last()->view();
        if (v->parentWidget() != m_mainVcs.last()->view())
            ViewConstraints::pinEdges(v, m_mainVcs.last()->view());
    }
}

void TQInterfaceSkipManager::removeAllAboverVC()
{
    if (m_upVcs.isEmpty())
        return;
    for (const NSViewControllerPtr &vc : std::as_const(m_upVcs))
        if (vc->isViewLoaded())
            ViewConstraints::removeFromSuperview(vc->view());
    m_upVcs.clear();
}
