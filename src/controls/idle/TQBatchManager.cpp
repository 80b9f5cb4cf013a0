/*
 * Keeps one batch bar on top of the main content area and passes its events to callbacks that a
 * page sets. The bar is made hidden on the first shared() call, which therefore needs the main
 * view controller's view. An unset callback is skipped.
 */
#include "controls/idle/TQBatchManager.h"

#include "controls/idle/TQBatchVC.h"
#include "foundation/TQMainViewController.h"

#include <QEvent>
#include <QPointer>

namespace {
// Keeps the bar on the content area's left, top and right edges at its own height.
class TopPin : public QObject
{
public:
    // The helper belongs to the bar but watches the area, so either may go first; the guarded
    // pointers turn null and apply() then does nothing.
    TopPin(QWidget *bar, QWidget *area, int height) : QObject(bar), m_bar(bar), m_area(area), m_height(height)
    {
        area->installEventFilter(this);
        apply();
    }
    void apply()
    {
        if (m_bar && m_area)
            m_bar->setGeometry(0, 0, m_area->width(), m_height);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_area;
    int m_height;
};
} // namespace

TQBatchManager *TQBatchManager::shared()
{
    static TQBatchManager *manager = new TQBatchManager; // lives for the application's life
    return manager;
}

TQBatchManager::TQBatchManager() : m_batchVC(std::make_shared<TQBatchVC>())
{
    m_batchVC->setDelegate(this);
    QWidget *area = TQMainViewController::shared()->view();
    QWidget *bar = m_batchVC->view();
    bar->setParent(area);
    bar->raise();
    new TopPin(bar, area, kBarHeight);
    bar->hide();
}

void TQBatchManager::showBatch()
{
    QWidget *bar = m_batchVC->view();
    bar->show();
    // Siblings added to the area since the last showing would otherwise cover the bar.
    bar->raise();
}

void TQBatchManager::hideBatch()
{
    hideBatchView();
}

void TQBatchManager::hideBatchView()
{
    // The bar is hidden before hideSel runs, so the callback finds it already gone from view.
    // hideBatch() comes through here too and also triggers it.
    m_batchVC->view()->hide();
    if (hideSel)
        hideSel();
}

void TQBatchManager::addBatchPlayList()
{
    if (addPlayList)
        addPlayList();
}

void TQBatchManager::addBatchSongMenu()
{
    if (addSongMenu)
        addSongMenu();
}

void TQBatchManager::wholeSelect()
{
    if (wholeSel)
        wholeSel();
}

void TQBatchManager::deleteSelect()
{
    if (deleteSel)
        deleteSel();
}
