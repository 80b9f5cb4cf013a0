#include "search/idle/TQSearchTextFieldCell.h"

#include "platform/NSImage.h"

#include <QPainter>

TQSearchTextFieldCell::TQSearchTextFieldCell()
{
    m_searchBtn.image = NSImage::imageNamed(QStringLiteral("icn_indicator_inputfield_search"), QSize(32, 32));
    m_searchBtn.alternateImage = NSImage::imageNamed(QStringLiteral("searchicn_indicator_inputfield_searchpushed"),
                                                     QSize(32, 32));
    m_searchBtn.action = [this] { testButton(); };
}

void TQSearchTextFieldCell::drawWithFrame(QPainter &painter, const QRect &, QWidget *)
{
    const QPixmap &shown = m_searchBtn.pressed && !m_searchBtn.alternateImage.isNull() ? m_searchBtn.alternateImage
                                                                                       : m_searchBtn.image;
    if (!shown.isNull())
        painter.drawPixmap(QRect(0, 0, 32, 32), shown);
}
