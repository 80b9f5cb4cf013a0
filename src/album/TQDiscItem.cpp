#include "album/TQDiscItem.h"

#include "album/TQDiscHeaderView.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQDiscItem::TQDiscItem(QWidget *parent)
    : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_header = new TQDiscHeaderView(this);
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    reloadData();
}

int TQDiscItem::rowWidth()
{
    return TQWindowMetrics::isLargeWindow() ? 1560 : 953;
}

QSize TQDiscItem::itemSize(const TQCDListModelPtr &disc)
{
    const int tracks = disc ? int(disc->musiclist.size()) : 0;
    return QSize(rowWidth(), TQAlbumDetailSIngleItem::kDiscRowHeight * tracks + TQDiscHeaderView::kHeight);
}

void TQDiscItem::setDiscModel(const TQCDListModelPtr &disc, qint64 discIndex)
{
    m_discModel = disc;
    m_header->setSection(discIndex);
    reloadData();
}

int TQDiscItem::rowCount() const
{
    return m_discModel ? int(m_discModel->musiclist.size()) : 0;
}

TQAlbumDetailSIngleItem *TQDiscItem::rowAt(int index) const
{
    return index >= 0 && index < rowCount() ? m_rows.at(index) : nullptr;
}

QList<TQLocalMusicModelPtr> TQDiscItem::trackRecords() const
{
    QList<TQLocalMusicModelPtr> out;
    if (!m_discModel)
        return out;
    for (const auto &t : m_discModel->musiclist)
        if (t)
            out.append(TQHomePlay::streamedRecord(t->musicName, t->artist, t->musicId));
    return out;
}

void TQDiscItem::TQAlbumDetailSIngleItemPlayStreamingIndex(int index)
{
    const auto records = trackRecords();
    if (index >= 0 && index < records.size())
        TQHomePlay::playList(records, index);
}

void TQDiscItem::rowClicked(int index)
{
    TQAlbumDetailSIngleItem *row = rowAt(index);
    if (!row)
        return;
    row->setIsSelected(!row->isSelected());
    if (m_isMult) {
        const TQMusicListModelPtr track = m_discModel->musiclist.at(index);
        if (!m_multArray.removeOne(track))
            m_multArray.append(track);
        return;
    }
    TQAlbumDetailSIngleItemPlayStreamingIndex(index);
}

void TQDiscItem::InfoNotificationAction()
{
    qDebug().noquote() << QStringLiteral("screen%1").arg(double(TQWindowMetrics::mainWindowWidth()), 0, 'f', 6);
    reloadData();
}

void TQDiscItem::reloadData()
{
    const int w = rowWidth();
    const int n = rowCount();
    m_header->setGeometry(0, 0, w, TQDiscHeaderView::kHeight);
    m_header->setDiscModel(m_discModel);
    while (m_rows.size() < n) {
        auto *row = new TQAlbumDetailSIngleItem(this);
        connect(row, &TQAlbumDetailSIngleItem::rowClicked, this, &TQDiscItem::rowClicked);
        m_rows.append(row);
    }
    for (int i = 0; i < n; ++i) {
        TQAlbumDetailSIngleItem *row = m_rows.at(i);
        row->setIsMult(false);
        row->setMusicListModel(m_discModel->musiclist.at(i));
        row->setIsSelected(m_isWholeSelect);
        row->setIndex(i);
        row->setDelegate(this);
        row->setGeometry(0, TQDiscHeaderView::kHeight + i * TQAlbumDetailSIngleItem::kDiscRowHeight, w,
                         TQAlbumDetailSIngleItem::kDiscRowHeight);
        row->show();
    }
    for (qsizetype i = n; i < m_rows.size(); ++i)
        m_rows.at(i)->hide();
}
