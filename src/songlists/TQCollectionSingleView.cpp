#include "songlists/TQCollectionSingleView.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "songlists/TQCollectionSingCell.h"

TQCollectionSingleView::TQCollectionSingleView(QWidget *parent) : TQBaseView(parent)
{
    m_band = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_band, QColor(40, 40, 40));
    m_playAllBtn = TQButton::buttonWithTitle(QStringLiteral("全部播放"), this, [this](TQButton *) { playAll(); },
                                             false, Qt::AlignCenter, Qt::white, TQTool::FontSize(18), true);
    m_playAllBtn->setParent(m_band);
    m_playAllBtn->setObjectName(QStringLiteral("playAll"));
    m_singleView = new TQTableView(this);
    m_singleView->setObjectName(QStringLiteral("singleView"));
    m_singleView->setBackgroundColor(QColor(40, 40, 40));
    m_singleView->setDataSource(this);
}

void TQCollectionSingleView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width();
    m_band->setGeometry(0, 0, w, 80);
    m_playAllBtn->setGeometry(qMax(0, w - 32 - 80), 25, 80, 30);
    m_singleView->setGeometry(32, 80, qMax(0, w - 32), qMax(0, height() - 80));
}

void TQCollectionSingleView::setSingleArray(const QList<TQSingelerecommendedMusicModelPtr> &array)
{
    m_singleArray = array;
    m_singleView->reloadData();
}

void TQCollectionSingleView::playAll()
{
    QList<TQLocalMusicModelPtr> records;
    for (const auto &f : std::as_const(m_singleArray))
        if (f)
            records << TQHomePlay::streamedRecord(f->name, f->artist, f->musicId);
    TQHomePlay::playList(records, 0); // an empty list leaves the queue as it is
}

int TQCollectionSingleView::numberOfRows(TQTableView *)
{
    return int(m_singleArray.size());
}

int TQCollectionSingleView::heightOfRow(TQTableView *, int)
{
    return TQCollectionSingCell::kRowHeight;
}

QWidget *TQCollectionSingleView::viewForRow(TQTableView *table, int row)
{
    TQCollectionSingCell *cell = TQCollectionSingCell::cellWithTableView(table);
    cell->setSingleModel(m_singleArray.at(row));
    cell->setIndex(row);
    return cell;
}
