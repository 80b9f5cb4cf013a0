/*
 * Shows the tracks of the list given to setSongMenuModel(): the request's reply is parsed through
 * m_listReads, and showList() then picks the rows or the empty state. The list view holds no
 * tracks of its own; its callbacks read m_mySongMenus, so that field has to be assigned before
 * reloadData(). The header's button and the rows' buttons meet in playFrom(), which converts the
 * tracks into player records.
 */
#include "songlists/TQMySongMenuVC.h"

#include "controls/TQPageRoutes.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "songlists/SonglistsLog.h"
#include "songlists/TQHeaderListView.h"

#include <QDebug>
#include <QLabel>
#include <QUrl>

TQMySongMenuVC::TQMySongMenuVC() = default;

void TQMySongMenuVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    QWidget *root = view();
    root->setObjectName(QStringLiteral("TQMySongMenuVCView"));
    m_albumDetailView = new TQHeaderListView;
    m_albumDetailView->setObjectName(QStringLiteral("albumDetailView"));
    m_detailTop = new TQMySongMenuTopView(QRect(0, 0, 500, TQMySongMenuTopView::kHeight));
    m_detailTop->setDelegate(this);
    m_albumDetailView->setHeader(m_detailTop, TQMySongMenuTopView::kHeight);
    const QString rowId = QLatin1String(TQRankDetailSingleItem::kIdentity);
    m_albumDetailView->registerClass(rowId, [] { return new TQRankDetailSingleItem; });
    m_albumDetailView->numberOfItems = [this] { return int(m_mySongMenus.size()); };
    // Model, number and delegate are set each time a row is asked for, so nothing depends on what
    // the row held before. The number shown starts at 1 and comes back in the row's click.
    m_albumDetailView->itemAtIndex = [this, rowId](int i) -> QWidget * {
        auto *row = static_cast<TQRankDetailSingleItem *>(m_albumDetailView->makeItemWithIdentifier(rowId));
        row->setRankMusicModel(m_mySongMenus.at(i));
        row->setIndex(i + 1);
        row->setDelegate(this);
        return row;
    };
    m_albumDetailView->sizeOfItem = [](int) { return QSize(953, 50); };
    ViewConstraints::pinEdges(m_albumDetailView, root);

    m_noneSong = TQTool::splitLine();
    ViewLayer::setBackgroundColor(m_noneSong, QColor(40, 40, 40));
    auto *text = TQTool::unBorderEditTextField(m_noneSong);
    text->setStringValue(QStringLiteral("目前暂无内容，请去专辑或者单曲页面选择单曲添加至歌单"));
    text->setTextColor(QColor(171, 171, 171));
    text->setFont(TQTool::FontSize(14));
    text->setAlignment(Qt::AlignCenter);
    m_homeLink = TQTapTextFeild::TapTextFeildNormalColor(QColor(40, 40, 40), QColor(40, 40, 40), QColor(171, 171, 171),
                                                         QColor(171, 171, 171));
    m_homeLink->setParent(m_noneSong);
    m_homeLink->setStringValue(QStringLiteral("去首页"));
    m_homeLink->setTapFont(TQTool::FontSize(18));
    m_homeLink->setTapDown([this](TQTapTextFeild *) { goHome(); });
    // Pinned to the same edges as the list view, so the empty state covers it completely when
    // raised.
    ViewConstraints::pinEdges(m_noneSong, root);
    ViewConstraints::pinFrame(text, m_noneSong, [](const QRect &b) {
        return QRect((b.width() - 400) / 2, (b.height() - 20) / 2, 400, 20);
    });
    // Placed 10 under the text: at a height of 600 the text covers 290 to 310 and the link starts
    // at 320.
    ViewConstraints::pinFrame(m_homeLink, m_noneSong, [](const QRect &b) {
        return QRect((b.width() - 80) / 2, (b.height() - 20) / 2 + 20 + 10, 80, 24);
    });
    // Hidden explicitly at first, because Qt would otherwise show the panel together with its
    // parent.
    m_noneSong->setVisible(m_showEmpty);
    m_albumDetailView->reloadData();
}

void TQMySongMenuVC::setSongMenuModel(const TQSongMenuModelPtr &model)
{
    // Kept beyond the request, since showList() takes the list's name and the fallback cover from
    // it.
    m_model = model;
    if (!model)
        return;
    TQHttpTool::request_findUserPlaylistId(
        TQServiceId::fromVariant(model->playlistId),
        [this](const QJsonObject &reply) {
            // A reply without "content" or "list" ends as an empty array, because Qt's toObject()
            // and toArray() return empty values for a missing key.
            const QJsonArray list =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")).toArray();
            // The parsing step captures only its own copy of the array and touches no member of
            // the page. Views are changed in the second step, and listArrived() follows once
            // showList() is done, for an empty list too.
            m_listReads.read([list] { return TQRankMusicModel::rankModelsWithDict(list); },
                             [this](const QList<TQRankMusicModelPtr> &tracks) {
                                 showList(tracks);
                                 emit listArrived();
                             });
        },
        [](const HTTPError &e) { qCDebug(cwSonglists) << "own song list failed" << e.description; }, this);
}

void TQMySongMenuVC::showList(const QList<TQRankMusicModelPtr> &tracks)
{
    view(); // the reply fills the page's own views, shown or not
    if (tracks.isEmpty()) {
        m_showEmpty = true;
        m_noneSong->show();
        m_noneSong->raise();
        return;
    }
    m_showEmpty = false;
    m_noneSong->hide();
    // Assigned first, as the reload asks numberOfItems and itemAtIndex, which both read this
    // field.
    m_mySongMenus = tracks;
    m_albumDetailView->reloadData();
    // The first track's cover stands for the list; the list's own cover when it has none.
    const QString cover = !tracks.first()->icon.isEmpty() ? tracks.first()->icon : m_model->iconUrl;
    ImageLoader::shared()->setImage(m_detailTop->albumImage(), QUrl(cover));
    m_detailTop->albumName()->setStringValue(m_model->songMenuName);
}

void TQMySongMenuVC::playFrom(qint64 index)
{
    // The records are built anew for each play and handed over as a whole with a start index, so
    // the player gets the list and not just one track. A track without an id goes in with id 0.
    QList<TQLocalMusicModelPtr> records;
    for (const auto &t : std::as_const(m_mySongMenus))
        if (t)
            records << TQHomePlay::streamedRecord(t->name, t->artist, t->musicId.value_or(0));
    // Also covers the empty list: index 0 is not below a size of 0, so nothing is played.
    if (index >= 0 && index < records.size())
        TQHomePlay::playList(records, index);
}

void TQMySongMenuVC::TQSongMenuHeaderPlayAll()
{
    playFrom(0);
}

void TQMySongMenuVC::TQRankDetailSingleItemPlayClicked(int index)
{
    // Rows count from 1 and the records from 0: the button of row 3 starts at index 2.
    playFrom(index - 1);
}

void TQMySongMenuVC::goHome()
{
    TQPageRoutes::showDiscoverPage();
}
