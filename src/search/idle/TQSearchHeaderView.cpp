/*
 * A title on the left and an optional button on the right, both filled from a header map. The map
 * names the button's action as a string, which the click handler compares with the one action it
 * knows before telling the delegate.
 */
#include "search/idle/TQSearchHeaderView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QPushButton>

TQSearchHeaderView::TQSearchHeaderView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_titleLb = TQTool::unBorderEditTextField(this);
    m_titleLb->setTextColor(Qt::white);
    m_titleLb->setFont(QFont(QString(), 17));
    m_titleLb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_actionBtn = new QPushButton(this);
    m_actionBtn->setFlat(true);
    m_actionBtn->setFocusPolicy(Qt::NoFocus);
    m_actionBtn->setStyleSheet(QStringLiteral("QPushButton{color: white; border: none; background: transparent;}"));
    connect(m_actionBtn, &QPushButton::clicked, this, [this] {
        // Another btnSel value makes the click do nothing, so a new action needs its own branch
        // here.
        if (m_selector == QLatin1String("clearSearchHis"))
            clearSearchHis();
    });
}

void TQSearchHeaderView::setUpUIWithData(const QVariantMap &header)
{
    m_titleLb->setStringValue(header.value(QStringLiteral("title")).toString());
    // A missing key reads as an empty string, so a map without btnTitle also hides the button.
    const QString button = header.value(QStringLiteral("btnTitle")).toString();
    m_selector = header.value(QStringLiteral("btnSel")).toString();
    m_actionBtn->setText(button);
    m_actionBtn->setVisible(!button.isEmpty());
}

void TQSearchHeaderView::clearSearchHis()
{
    if (m_delegate)
        m_delegate->clearAllSearchHis();
}

void TQSearchHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleLb->setGeometry(0, 0, 200, height());
    // The button is a square at the right edge: in a 300 by 50 header it starts at x = 250.
    m_actionBtn->setGeometry(width() - height(), 0, height(), height());
}
