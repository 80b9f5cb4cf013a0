#include "search/TQSearchSingleSongVC.h"

#include "catalogue/TQFilterAndSortVC.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSingleSongItem.h"
#include "net/TQHttpTool.h"
#include "platform/TQTrace.h"
#include "player/TQPlaybackSession.h"
#include "search/SearchLog.h"
#include "search/TQSearchResultGrid.h"

#include <QDebug>

TQSearchSingleSongVC::TQSearchSingleSongVC(const QString &searchWord)
    : TQSearchTabVC(searchWord, QStringLiteral("track"))
{
    readsPagesAs<TQSingleSearchModel>();
    view();
}

void TQSearchSingleSongVC::initUI()
{
    view()->setObjectName(QStringLiteral("TQSearchSingleSongVCView"));
    m_expView = new TQSingleExpView;
    m_expView->setObjectName(QStringLiteral("expView"));
    ViewConstraints::pinFrame(m_expView, view(), [](const QRect &) { return QRect(0, 0, 900, 20); });
    // The rows start under the column titles, which stay in sight.
    m_musicList = new TQSearchResultGrid;
    m_musicList->setObjectName(QStringLiteral("musicList"));
    m_musicList->setInsets(0, 0, -50);
    TQCollectionGrid *grid = m_musicList->grid();
    grid->setItemSize(QSize(kRowWidth, 60));
    grid->setMinimumLineSpacing(0);
    grid->setMinimumInteritemSpacing(0);
    m_musicList->setItems<TQSingleSongItem>(
        QLatin1String(TQSingleSongItem::kIdentity), [this] { return int(m_singleSongs.size()); },
        [this](TQSingleSongItem *row, int i) { row->setSearchSingleSongModel(m_singleSongs.at(i)); },
        [this](int i) { playSong(i); });
    ViewConstraints::pinFrame(m_musicList, view(), [grid](const QRect &b) {
        // Rows are 960 wide, narrower only where the page leaves no room beside the filter
        // strip: their play and menu buttons at the right end stay clear of its tab.
        const int rowWidth = qMax(0, qMin(kRowWidth, b.width() - TQFilterAndSortVC::kStripWidth));
        if (grid->itemSize().width() != rowWidth)
            grid->setItemSize(QSize(rowWidth, 60));
        return QRect(0, 20, b.width() + 50, qMax(0, b.height() - 20));
    });
    addFilterBar();
}

void TQSearchSingleSongVC::showResults(const std::any &results)
{
    const auto model = read<TQSingleSearchModel>(results);
    setSingleSongs(model ? model->content : QList<TQSingleModelPtr>{});
}

void TQSearchSingleSongVC::setSingleSongs(const QList<TQSingleModelPtr> &songs)
{
    m_singleSongs = songs;
    m_singleSongs.removeAll(nullptr);
    m_musicList->reloadData();
}

void TQSearchSingleSongVC::playSong(int index)
{
    if (index < 0 || index >= m_singleSongs.size())
        return;
    const qint64 musicId = m_singleSongs.at(index)->indexId;
    const quint64 mine = ++m_detailGeneration;
    TQHttpTool::request_SongDetail(
        musicId,
        [this, mine, musicId](const QJsonObject &reply) {
            // Two quick clicks: the row clicked last plays, whichever reply comes last.
            if (mine != m_detailGeneration) {
                qCDebug(cwTrace) << "details of" << musicId << "dropped: another track was clicked since";
                return;
            }
            detailArrived(ModelMapping::modelWithJSON<TQStreamingMusicModel>(reply.value(QStringLiteral("content"))),
                          musicId);
        },
        [musicId](const HTTPError &e) {
            qCDebug(cwSearch) << "track details of" << musicId << "failed:" << e.description;
        },
        this);
}

void TQSearchSingleSongVC::detailArrived(const TQStreamingMusicModelPtr &details, qint64 musicId)
{
    if (!details) {
        emit songDetailHandled(musicId, false);
        return;
    }
    // The bar changes only for a track that will play: without a permitted quality the
    // track now playing keeps its title, artist and cover.
    const TQStreamingplayModelsModelPtr quality = details->playableQuality();
    if (!quality || quality->indexId == 0) {
        TQTool::showAlertWithMsg(QStringLiteral("请升级会员等级"));
        emit songDetailHandled(musicId, false);
        return;
    }
    TQPlaybackSession::shared()->kwLoadData(details);
    // The queue itself stays as it was, but the saved queue gets the track, so a restart
    // brings it back with the queue.
    TQPlayListDB::SavePlayNameLater(details->musicName, details->player, quality->musicId, QString(), quality->indexId);
    emit songDetailHandled(musicId, true);
}
