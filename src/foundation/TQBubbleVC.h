/*
 * Keeps the list's settings apart from the view that shows them, so they can be set and read
 * before the view is loaded.
 */
#pragma once
// Content of the popover manager's list form: a TQBubbleView filling a dark panel.
#include "foundation/NSViewController.h"
#include "foundation/TQBubbleView.h"
#include <QStringList>
#include <memory>

class TQBubbleVC : public NSViewController
{
    Q_OBJECT
public:
    // The shared_ptr owns the controller; a QObject parent would be a second owner and could
    // delete it twice.
    static std::shared_ptr<TQBubbleVC> BubbleList(const QStringList &list, TQBubbleView::CallBack popCallBack);

    TQBubbleVC(const QStringList &list, TQBubbleView::CallBack popCallBack);

    QStringList list() const { return m_list; }
    TQBubbleView *bubbleView() const { return m_bubbleView; }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }
    void setIsHighLight(bool on);
    bool isHighLight() const { return m_isHighLight; }

protected:
    void viewDidLoad() override;

private:
    QStringList m_list;
    TQBubbleView::CallBack m_popCallBack;
    // Null until viewDidLoad has run, and bubbleView() answers null until then.
    TQBubbleView *m_bubbleView = nullptr;
    int m_selectedIndex = 0;
    bool m_isHighLight = false;
};
