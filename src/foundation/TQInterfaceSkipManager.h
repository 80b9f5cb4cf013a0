#pragma once
// The page router of the window: one main page in the content area and a stack of overlay
// pages over it. Pages appear and disappear at once; nothing is called on the pages themselves.
#include "foundation/NSViewController.h"
#include <QList>
#include <QObject>

class TQInterfaceSkipManager : public QObject
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQInterfaceSkipManager *make();
    static TQInterfaceSkipManager *shared();

    // Replaces the main page (closing every overlay first) and posts "TableViewMove".
    void insertAboverMainVC(const NSViewControllerPtr &vc);
    // Pushes an overlay over the current main page.
    void insertAboverVC(const NSViewControllerPtr &vc);
    // Pops the top overlay (every entry of that page); nothing when there is none.
    void removeAboverVC();
    // Closes every overlay.
    void removeAllAboverVC();

    // Bottom first; the last entry is the top page.
    const QList<NSViewControllerPtr> &upVcs() const { return m_upVcs; }
    // Empty before the first main page, afterwards exactly one entry.
    const QList<NSViewControllerPtr> &mainVcs() const { return m_mainVcs; }

private:
    explicit TQInterfaceSkipManager(QObject *parent);

    QList<NSViewControllerPtr> m_upVcs;
    QList<NSViewControllerPtr> m_mainVcs;
};
