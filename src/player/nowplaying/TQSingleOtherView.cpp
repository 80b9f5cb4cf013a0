/*
 * Lays out label and value pairs as rows in a scroll area, pairing two string lists by index. The
 * constructor fills both lists before the first reload; a later call with new values runs the same
 * reload, which keeps the row widgets and rewrites their texts. The label list alone sets the
 * number of rows, so surplus values are not shown.
 */
#include "player/nowplaying/TQSingleOtherView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "player/nowplaying/TQSingleDetailItem.h"

#include <QScrollArea>

TQSingleOtherView::TQSingleOtherView(QWidget *parent) : TQBaseView(parent)
{
    m_leftNames = {QStringLiteral("专辑"),    QStringLiteral("发行时间"), QStringLiteral("作曲者 "),
                   QStringLiteral("演奏者 "), QStringLiteral("指挥者 "),  QStringLiteral("公司")};
    // Sample values, shown only until the overlay hands over the track's own.
    m_rightNames = {QStringLiteral(": 四季"),     QStringLiteral(": 2018-06-28"), QStringLiteral(": 维瓦尔第"),
                    QStringLiteral(": 室内乐团"), QStringLiteral(": 指挥"),       QStringLiteral(": 唱片公司")};

    m_musicInfo = TQTool::hiddenScrollerArea(nullptr);
    m_rows = new QWidget;
    ViewLayer::setBackgroundColor(m_rows, QColor(40, 40, 40));
    m_musicInfo->setWidget(m_rows);
    ViewConstraints::pinEdges(m_musicInfo, this);
    reloadData();
}

void TQSingleOtherView::setRightNames(const QStringList &names)
{
    m_rightNames = names;
    reloadData();
}

TQSingleDetailItem *TQSingleOtherView::itemAtIndex(int index) const
{
    return (index >= 0 && index < m_items.size()) ? m_items.at(index) : nullptr;
}

// The index must lie below the label count, since the label is read without a check; the loop in
// reloadData() keeps to that.
void TQSingleOtherView::fillItem(TQSingleDetailItem *item, int index) const
{
    item->leftName()->setStringValue(m_leftNames.at(index));
    // A row without a value (or with a missing one) shows nothing, not the row's old value.
    const QString value = index < m_rightNames.size() ? m_rightNames.at(index) : QString();
    item->rightName()->setStringValue(value.isNull() ? QStringLiteral("") : value);
}

void TQSingleOtherView::reloadData()
{
    const int count = numberOfItems();
    // Rows are added only until there is one per label, so later reloads create none. The third
    // row, made when two exist, gets y = 2 * 40 = 80.
    while (m_items.size() < count) {
        auto *item = new TQSingleDetailItem(m_rows);
        item->setObjectName(QStringLiteral("TQSingleDetailItemIdentity"));
        item->setGeometry(0, int(m_items.size()) * kItemHeight, kItemWidth, kItemHeight);
        item->show();
        m_items.append(item);
    }
    for (int i = 0; i < count; ++i)
        fillItem(m_items.at(i), i);
    // The rows are placed by hand without a layout, so the container needs its size set too: six
    // rows give 650 by 240.
    m_rows->resize(kItemWidth, count * kItemHeight);
}
