/*
 * Creates the list view when the controller's view loads and fills it from the stored rows,
 * callback, selection and highlight.
 */
#include "foundation/TQBubbleVC.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"

std::shared_ptr<TQBubbleVC> TQBubbleVC::BubbleList(const QStringList &list, TQBubbleView::CallBack popCallBack)
{
    return std::make_shared<TQBubbleVC>(list, std::move(popCallBack));
}

TQBubbleVC::TQBubbleVC(const QStringList &list, TQBubbleView::CallBack popCallBack)
    : m_list(list)
    , m_popCallBack(std::move(popCallBack))
{
}

void TQBubbleVC::viewDidLoad()
{
    NSViewController::viewDidLoad();
    ViewLayer::setBackgroundColor(view(), QColor(59, 59, 59));
    // The callback is copied rather than moved, so the controller keeps its own.
    m_bubbleView = new TQBubbleView(m_list, m_popCallBack);
    m_bubbleView->setSelectedIndex(m_selectedIndex);
    m_bubbleView->setIsHighLight(m_isHighLight);
    ViewConstraints::pinEdges(m_bubbleView, view());
}

void TQBubbleVC::setSelectedIndex(int index)
{
    // Stored first, so a selection made before the view exists is applied by viewDidLoad.
    m_selectedIndex = index;
    if (m_bubbleView)
        m_bubbleView->setSelectedIndex(index);
}

void TQBubbleVC::setIsHighLight(bool on)
{
    m_isHighLight = on;
    if (m_bubbleView)
        m_bubbleView->setIsHighLight(on);
}
