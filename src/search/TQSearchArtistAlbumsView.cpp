/*
 * Shows one artist's picture and name above a grid of albums, which it requests by the artist's
 * name as soon as it is built. The reply is converted into two parallel lists, one with the album
 * data and one with the models the tiles draw, and the grid is reloaded from them. Success, an
 * empty result and a failure all end in the albumsArrived signal, with the line under the name
 * telling the last two apart.
 */
#include "search/TQSearchArtistAlbumsView.h"

#include "album/TQAlbumDetailVC.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "home/TQAlbumItem.h"
#include "net/TQHttpTool.h"
#include "platform/NSImage.h"
#include "search/SearchLog.h"
#include "search/TQSearchResultGrid.h"

#include <QDebug>
#include <QLabel>

namespace {
// The grid starts at this height; the picture above it ends at 24 + 160 = 184.
constexpr int kArtistHeaderHeight = 250;
}

TQSearchArtistAlbumsView::TQSearchArtistAlbumsView(const TQArtistSModelPtr &hit, QWidget *parent)
    : TQBaseView(parent)
    , m_hit(hit)
{
    setObjectName(QStringLiteral("TQSearchArtistAlbumsView"));
    m_albumImage = new QLabel(this);
    m_albumImage->setScaledContents(true);
    // The default artist picture; the default cover where the build has none.
    const QString picture = NSImage::exists(QStringLiteral("detault-artist")) ? QStringLiteral("detault-artist")
                                                                              : QStringLiteral("music-default");
    m_albumImage->setPixmap(NSImage::imageNamed(picture, QSize(160, 160)));
    m_albumName = TQTool::unBorderEditTextField(this);
    m_albumName->setTextColor(Qt::white);
    m_albumName->setFont(TQTool::FontSize(24));
    m_albumName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_albumName->setTruncatesTail(true);
    m_albumName->setStringValue(hit && !hit->name.isNull() ? hit->name : QStringLiteral(""));
    m_albumArtist = TQTool::unBorderEditTextField(this);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(18));
    m_albumArtist->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_grid = new TQSearchResultGrid(this);
    m_grid->setObjectName(QStringLiteral("artistDetail"));
    m_grid->grid()->setItemSize(QSize(129, 210));
    m_grid->grid()->setMinimumLineSpacing(24);
    m_grid->grid()->setMinimumInteritemSpacing(10);
    // The side margins come from the grid's geometry in resizeEvent(), so the grid itself adds
    // none.
    m_grid->setInsets(0, 0, 0);
    m_grid->setItems<TQAlbumItem>(
        QLatin1String(TQAlbumItem::kIdentity), [this] { return int(m_tiles.size()); },
        [this](TQAlbumItem *tile, int i) { tile->setSearchAlbumModel(m_tiles.at(i)); },
        [this](int i) { openAlbum(i); });
    // This must come last: a hit without a name is answered at once, inside this call, and that
    // uses the text fields and the grid created above.
    requestAlbums();
}

void TQSearchArtistAlbumsView::requestAlbums()
{
    // Without a name there is nothing to search for, so an empty result goes down the usual path
    // and no request is sent. A name of only spaces counts as empty too.
    if (!m_hit || m_hit->name.trimmed().isEmpty()) {
        setSearchArtistModel(std::make_shared<TQSearchArtistQueryResult>());
        return;
    }
    const QString name = m_hit->name;
    const QString none = QStringLiteral("");
    TQHttpTool::request_SearchType(
        QStringLiteral("album"), name, 0, none, none, none, none, none,
        [this, name](const QJsonObject &reply) {
            // A missing or mistyped level in the reply turns into an empty object or array, so
            // such a reply ends as an empty album list and not as a failure.
            const QJsonArray hits = reply.value(QStringLiteral("content"))
                                        .toObject()
                                        .value(QStringLiteral("album"))
                                        .toObject()
                                        .value(QStringLiteral("content"))
                                        .toArray();
            setSearchArtistModel(TQSearchArtistQueryResult::resultWithAlbumHits(name, hits));
        },
        [this](const HTTPError &e) {
            // Only the text changes here; the lists and the grid keep what they had. The signal is
            // still sent so that a listener isn't left waiting.
            qCDebug(cwSearch) << "albums of the artist failed:" << e.description;
            m_albumArtist->setStringValue(QStringLiteral("专辑加载失败"));
            emit albumsArrived();
        },
        this);
}

void TQSearchArtistAlbumsView::setSearchArtistModel(const TQSearchArtistQueryResultPtr &albums)
{
    // Both lists are cleared and refilled together because they share their indices: the grid
    // draws from m_tiles, while openAlbum() looks up the same position in m_albums.
    m_albums.clear();
    m_tiles.clear();
    if (albums)
        for (const QVariantMap &dict : albums->content) {
            auto album = TQSearchArtistQueryResultModel::modelWithDict(dict);
            m_albums.append(album);
            // The tile shows the plain album name: nothing in it is a hit of this page.
            auto tile = std::make_shared<TQAlbumSModel>();
            // The small icon stands in when there is no large one.
            tile->largeIcon = album->largeIcon.isEmpty() ? album->smallIcon : album->largeIcon;
            tile->namelight = album->name;
            tile->artist = album->artist;
            tile->indexId = album->indexId;
            tile->isHiRes = album->isHiRes;
            m_tiles.append(tile);
        }
    // Without albums the page says so rather than staying blank.
    m_albumArtist->setStringValue(m_albums.isEmpty() ? QStringLiteral("暂无专辑") : QStringLiteral(""));
    m_grid->reloadData();
    emit albumsArrived();
}

void TQSearchArtistAlbumsView::openAlbum(int index)
{
    // With three albums, only indices 0 to 2 get past this check.
    if (index < 0 || index >= m_albums.size())
        return;
    auto page = std::make_shared<TQAlbumDetailVC>();
    page->setAlbumId(m_albums.at(index)->indexId);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

// Places everything by hand from the current size. At a width of 800 the texts start at 32 + 160 +
// 32 = 224 and are 800 - 224 - 17 = 559 wide, and the grid is 800 - 32 - 17 = 751 wide. In a view
// narrower than the margins, qMax keeps widths and heights at 0 instead of negative.
void TQSearchArtistAlbumsView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int left = 32, right = 17;
    m_albumImage->setGeometry(left, 24, 160, 160);
    const int textLeft = left + 160 + 32;
    m_albumName->setGeometry(textLeft, 60, qMax(0, width() - textLeft - right), 32);
    m_albumArtist->setGeometry(textLeft, 60 + 32 + 8, qMax(0, width() - textLeft - right), 24);
    m_grid->setGeometry(left, kArtistHeaderHeight, qMax(0, width() - left - right),
                        qMax(0, height() - kArtistHeaderHeight));
}
