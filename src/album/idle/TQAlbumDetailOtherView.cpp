/*
 * Shows label and value pairs as 40-high rows in a scroll area. The labels are fixed in the
 * constructor, and setRightNames() supplies the values, matched to them by position. Row widgets
 * are kept between calls, so m_rows may be longer than the list of values.
 */
#include "album/idle/TQAlbumDetailOtherView.h"

#include "album/TQAlbumInfoCell.h"
#include "foundation/TQTool.h"

#include <QScrollArea>

TQAlbumDetailOtherView::TQAlbumDetailOtherView(QWidget *parent)
    : TQAlbumDetailBaseView(parent)
    , m_leftNames{QStringLiteral("专  辑:"), QStringLiteral("发行时间:"), QStringLiteral("作 曲 者:"),
                  QStringLiteral("演 奏 者:"), QStringLiteral("指 挥 者:")}
{
    m_scroll = TQTool::hiddenScrollerArea(this);
    m_musicInfo = new QWidget;
    m_scroll->setWidget(m_musicInfo);
}

// Checks against the values and not against m_rows, so a hidden spare row is never returned.
TQAlbumInfoCell *TQAlbumDetailOtherView::rowAt(int index) const
{
    return index >= 0 && index < m_rightNames.size() ? m_rows.at(index) : nullptr;
}

void TQAlbumDetailOtherView::setRightNames(const QStringList &names)
{
    m_rightNames = names;
    while (m_rows.size() < m_rightNames.size())
        m_rows.append(new TQAlbumInfoCell(m_musicInfo));
    for (int i = 0; i < m_rightNames.size(); ++i) {
        // A value beyond the five labels gets an empty label instead of an index out of range.
        m_rows.at(i)->setInfoLeftStr(m_leftNames.value(i, QStringLiteral("")));
        m_rows.at(i)->setInfoRightStr(m_rightNames.at(i));
        m_rows.at(i)->setGeometry(0, i * 40, 900, 40);
        m_rows.at(i)->show();
    }
    // Rows left from a longer list are hidden, not deleted. Going from five values to three hides
    // rows 3 and 4, and the content height drops from 200 to 120.
    for (qsizetype i = m_rightNames.size(); i < m_rows.size(); ++i)
        m_rows.at(i)->hide();
    m_musicInfo->resize(900, int(m_rightNames.size()) * 40);
}

void TQAlbumDetailOtherView::resizeEvent(QResizeEvent *event)
{
    TQAlbumDetailBaseView::resizeEvent(event);
    m_scroll->setGeometry(rect());
}
