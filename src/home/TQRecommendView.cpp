#include "home/TQRecommendView.h"

#include "platform/NSNotificationCenter.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

TQRecommendView::TQRecommendView(QWidget *parent) : TQBaseView(parent)
{
    m_table = new QScrollArea(this);
    m_table->setObjectName(QStringLiteral("recommendView"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setWidgetResizable(true);
    auto *rows = new QWidget;
    rows->setMinimumHeight(2000);
    m_table->setWidget(rows);
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("TableViewMove"),
                                                       [this](const NSNotification &) { tableViewMove(); });
}

void TQRecommendView::tableViewMove()
{
    QScrollBar *bar = m_table->verticalScrollBar();
    bar->setValue(bar->value() + 1);
}

void TQRecommendView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_table->setGeometry(rect());
}
