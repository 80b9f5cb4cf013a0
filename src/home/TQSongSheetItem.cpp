/*
 * Draws a song-list tile from one of three model kinds and starts playback of the whole list. Each
 * setter keeps its own model pointer and hands icon and name to showList; musiclistId then takes
 * the id from the first pointer set, and playAllBtn plays that id. Positions are worked out in
 * layoutViews, which runs at the end of construction and on each resize.
 */
#include "home/TQSongSheetItem.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

TQSongSheetItem::TQSongSheetItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(204, 204);
    m_cover = new QLabel(this);
    m_cover->setScaledContents(true);
    ViewLayer::setBackgroundColor(m_cover, QColor(0, 0, 0, 153));
    // Siblings stack in the order they are created: the cover lies at the bottom and the play
    // button, made last, stays on top where it receives its clicks.
    m_mengban = new QWidget(this);
    m_backView = new QWidget(this);
    ViewLayer::setBackgroundColor(m_backView, QColor(0, 0, 0, 153));
    // The name is a child of the strip, so layoutViews places it in the strip's coordinates, not
    // the tile's.
    m_name = TQTool::unBorderEditTextField(m_backView);
    m_name->setFont(TQTool::FontSize(14));
    m_name->setTextColor(Qt::white);
    m_name->setTruncatesTail(true);
    m_playAllBtn = new QPushButton(this);
    m_playAllBtn->setObjectName(QStringLiteral("playAllBtn"));
    m_playAllBtn->setFlat(true);
    m_playAllBtn->setIcon(QIcon(NSImage::imageNamed(QStringLiteral("icn_button_dim_play_normal"))));
    m_playAllBtn->setIconSize(QSize(32, 32));
    m_playAllBtn->setStyleSheet(QStringLiteral("border:none;background:transparent"));
    connect(m_playAllBtn, &QPushButton::clicked, this, &TQSongSheetItem::playAllBtn);
    layoutViews();
}

void TQSongSheetItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    layoutViews();
}

// In a 204x204 tile the strip starts at y 164, the name ends at x 158 and the button covers x 162
// to 198, so a long name is cut before it reaches the button.
void TQSongSheetItem::layoutViews()
{
    const int w = width(), h = height();
    m_cover->setGeometry(0, 0, w, h);
    m_mengban->setGeometry(0, 0, w, h);
    m_backView->setGeometry(0, h - 40, w, 40);
    m_name->setGeometry(10, 10, qMax(0, w - 56), 20);
    m_playAllBtn->setGeometry(w - 42, h - 38, 36, 36);
}

void TQSongSheetItem::showList(const QString &icon, const QString &name)
{
    ImageLoader::shared()->setImage(m_cover, QUrl(icon));
    m_name->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

// A null model clears the pointer but leaves the old cover and name on display; the other two
// setters do likewise.
void TQSongSheetItem::setAlbumModel(const TQStreamingRecommendListModelPtr &model)
{
    m_albumModel = model;
    if (model)
        showList(model->icon, model->title);
}

void TQSongSheetItem::setMusicModel(const TQMusicMenuModelPtr &model)
{
    m_musicModel = model;
    if (model)
        showList(model->icon, model->name);
}

void TQSongSheetItem::setSearchModel(const TQSongListSModelPtr &model)
{
    m_searchModel = model;
    if (model)
        showList(model->icon, model->title);
}

// A search hit carries its list id in indexId, where the other two kinds use musiclistId.
std::optional<qint64> TQSongSheetItem::musiclistId() const
{
    if (m_albumModel)
        return m_albumModel->musiclistId;
    if (m_musicModel)
        return m_musicModel->musiclistId;
    if (m_searchModel)
        return m_searchModel->indexId;
    return std::nullopt;
}

void TQSongSheetItem::playAllBtn()
{
    if (const auto id = musiclistId())
        TQHomePlay::playSongList(*id, this);
}
