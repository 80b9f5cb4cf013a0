/*
 * Shows one history word between an icon and a delete button, and passes the word to the delegate
 * when the button is clicked. The cell removes nothing itself.
 */
#include "search/idle/TQSearchHisCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <QPushButton>

TQSearchHisCell::TQSearchHisCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_icon = new QLabel(this);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(NSImage::imageNamed(QStringLiteral("icn_general_play3@3x")));
    m_searchHisLb = TQTool::unBorderEditTextField(this);
    m_searchHisLb->setTextColor(Qt::white);
    m_searchHisLb->setBackgroundColor(QColor(40, 40, 40));
    m_delete = new QPushButton(this);
    m_delete->setFlat(true);
    m_delete->setFocusPolicy(Qt::NoFocus);
    m_delete->setIcon(QIcon(NSImage::imageNamed(QStringLiteral("testIcon"))));
    connect(m_delete, &QPushButton::clicked, this, &TQSearchHisCell::clearAHis);
}

void TQSearchHisCell::setUpUIWithData(const QString &word)
{
    // The word is kept as given, apart from the field's text, so a deletion names exactly the word
    // that was set.
    m_word = word;
    m_searchHisLb->setStringValue(word.isNull() ? QStringLiteral("") : word);
}

void TQSearchHisCell::clearAHis()
{
    if (m_delegate)
        m_delegate->deleteAHistory(m_word);
}

void TQSearchHisCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_icon->setGeometry(0, 0, h, h);
    m_delete->setGeometry(width() - h, 0, h, h);
    // At 300 by 45 the text starts at 45 and is 210 wide. Below twice the height qMax keeps its
    // width at 0 instead of negative.
    m_searchHisLb->setGeometry(h, 0, qMax(0, width() - 2 * h), h);
}
