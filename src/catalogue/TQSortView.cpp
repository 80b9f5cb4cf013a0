/*
 * Shows the sort orders under a header with a close button and reports the user's choice to the
 * delegate. The view is the event filter of its own rows: a left press on a row arrives in
 * eventFilter, which looks up the row's position and hands it to clickRow. That position is the
 * index the delegate receives. The view does not hide itself or remember a choice; both are left
 * to the delegate.
 */
#include "catalogue/TQSortView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

TQSortCell::TQSortCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_text = TQTool::unBorderEditTextField(this);
    m_text->setTextColor(Qt::white);
    m_text->setFont(TQTool::FontSize(18));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(100, 100, 100));
}

void TQSortCell::setSortName(const QString &name)
{
    m_text->setStringValue(name);
}

void TQSortCell::setHovered(bool inside)
{
    // The flag and the colour are set together, so isHovered agrees with what is on screen.
    m_hovered = inside;
    ViewLayer::setBackgroundColor(this, inside ? QColor(59, 59, 59) : QColor(40, 40, 40));
}

void TQSortCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void TQSortCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void TQSortCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(0, (height() - 20) / 2, width(), 20);
    // The line takes the bottom pixel of the cell and so separates it from the next row.
    m_line->setGeometry(0, height() - 1, width(), 1);
}

TQSortView::TQSortView(QWidget *parent) : TQBaseView(parent)
{
    // The order matters: a name's position is the index sent to the delegate, from 0 for "按推荐" to
    // 5 for "按热议度". Moving a name changes what its index means to the receiver.
    m_sortNames = {QStringLiteral("按推荐"),         QStringLiteral("按首字母排序A-Z"), QStringLiteral("按首字母Z-A"),
                   QStringLiteral("按最新上架时间"), QStringLiteral("按最早上架时间"),  QStringLiteral("按热议度")};
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(Qt::black);
    setGraphicsEffect(shadow);
    m_header = new TQBaseView(this);
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_header);
    title->setStringValue(QStringLiteral("排序"));
    title->setTextColor(Qt::white);
    title->setFont(TQTool::FontSize(18));
    title->setGeometry(32, 30, 50, 20);
    m_closeBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_button_titlebar_close_normal"), this, [this](TQButton *) { cancelSort(); }, false);
    m_closeBtn->setObjectName(QStringLiteral("closeSort"));
    m_closeBtn->setParent(m_header);
    m_sortTableView = new QWidget(this);
    m_sortTableView->setObjectName(QStringLiteral("sortTableView"));
    ViewLayer::setBackgroundColor(m_sortTableView, QColor(40, 40, 40));
    for (const QString &name : std::as_const(m_sortNames)) {
        auto *row = new TQSortCell(m_sortTableView);
        row->setSortName(name);
        // The cell has no press handling of its own; without the filter a click on it would not
        // reach clickRow.
        row->installEventFilter(this);
        m_rows.append(row);
    }
}

void TQSortView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), 80);
    m_closeBtn->setGeometry(width() - 32 - 18, (80 - 18) / 2, 18, 18);
    // The table starts below the 80 high header with a margin of 32 on both sides. Six rows of 50
    // need 300, so the view must be 380 high to show them all; a panel 400 wide gives rows of 336.
    m_sortTableView->setGeometry(32, 80, qMax(0, width() - 64), qMax(0, height() - 80));
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(0, i * 50, m_sortTableView->width(), 50);
}

bool TQSortView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The cast pointer is only compared with the list, never dereferenced, so another watched
        // object simply gives -1 and goes to the base class.
        const int row = int(m_rows.indexOf(static_cast<TQSortCell *>(watched)));
        if (row >= 0) {
            clickRow(row);
            // Returning true ends the event here, so the cell does not see the press.
            return true;
        }
    }
    return TQBaseView::eventFilter(watched, event);
}

void TQSortView::clickRow(int row)
{
    // An index outside the list, or a missing delegate, makes the call do nothing.
    if (m_delegate && row >= 0 && row < m_rows.size())
        m_delegate->sortIndex(row);
}

void TQSortView::cancelSort()
{
    // Only asks for the panel to be hidden; the delegate does the hiding.
    if (m_delegate)
        m_delegate->hideSort();
}
