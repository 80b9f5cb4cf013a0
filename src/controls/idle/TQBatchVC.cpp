/*
 * Relays the batch bar's messages to an outer delegate and drops them while none is set. The bar
 * exists only once viewDidLoad has run, so batchView() answers null before that. The widget that
 * comes with the song-menu message is not passed on.
 */
#include "controls/idle/TQBatchVC.h"

#include "foundation/ViewConstraints.h"

TQBatchVC::TQBatchVC(QObject *parent) : TQViewController(parent)
{
}

void TQBatchVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    m_batchView = new TQBatchView;
    m_batchView->setDelegate(this);
    ViewConstraints::pinEdges(m_batchView, view());
}

void TQBatchVC::hideBatchView()
{
    if (m_delegate)
        m_delegate->hideBatchView();
}

void TQBatchVC::addBatchPlayList()
{
    if (m_delegate)
        m_delegate->addBatchPlayList();
}

void TQBatchVC::addBatchSongMenu(QWidget *)
{
    if (m_delegate)
        m_delegate->addBatchSongMenu();
}

// Next-play is not among what this host passes on.
void TQBatchVC::nextBatchSongMenu(QWidget *)
{
}

void TQBatchVC::wholeSelect()
{
    if (m_delegate)
        m_delegate->wholeSelect();
}

void TQBatchVC::deleteSelect()
{
    if (m_delegate)
        m_delegate->deleteSelect();
}

// Leaving multi-select hides the bar.
void TQBatchVC::exitBatchView()
{
    // The outer delegate sees this as an ordinary hide.
    hideBatchView();
}
