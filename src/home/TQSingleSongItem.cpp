/*
 * Fills one track row from one of five model kinds and answers what the shared row class asks
 * about it: the record to play, the record for the menu, the id to like and the album to open.
 * Each setter keeps its own model pointer and paints the inherited fields; the query methods test
 * those pointers in order and answer from the first one set. A setter leaves the other pointers
 * alone, so that order matters if a row has been given more than one kind. A null model clears its
 * pointer but leaves the painted text as it was.
 */
#include "home/TQSingleSongItem.h"

#include "controls/TQButton.h"
#include "foundation/HightLight.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQPlainText.h"
#include "foundation/TQTool.h"
#include "home/TQHomePlay.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QPixmap>
#include <QUrl>

TQSingleSongItem::TQSingleSongItem(QWidget *parent) : TQTrackRowItem(parent)
{
    m_author->setFont(TQTool::FontSize(12));
    m_author->setTextColor(QColor(171, 171, 171));
    m_num = TQTool::unBorderEditTextField(this);
    m_num->setFont(TQTool::FontSize(14));
    m_num->setTextColor(Qt::white);
    m_num->hide();
    // The base constructor's own layoutRow call ran only the base version, since a virtual call
    // made there does not reach this class, so the row is laid out again now that m_num exists.
    layoutRow();
}

// The base layout must run first, because this one moves two of the fields it has just placed. In
// a 920x64 row the title lands at y 12 and the artist at y 34, both 310 wide, while m_albumName
// keeps its place in the right half.
void TQSingleSongItem::layoutRow()
{
    TQTrackRowItem::layoutRow();
    // Title over artist beside the cover; the second line to the right.
    const int h = height();
    m_name->setGeometry(140, h / 2 - 20, qMax(0, width() / 2 - 150), 20);
    m_author->setGeometry(140, h / 2 + 2, qMax(0, width() / 2 - 150), 16);
    // The null test covers a layout that arrives before the constructor has made m_num. The number
    // lies within the cover's span of x 76 to 124, which works because setIsNo shows only one of
    // the two.
    if (m_num)
        m_num->setGeometry(86, (h - 20) / 2, 30, 20);
}

void TQSingleSongItem::setSingleModel(const TQSingleMusicModelPtr &model)
{
    m_singleModel = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    m_name->setStringValue(model->title.isNull() ? QStringLiteral("") : model->title);
    m_name->setToolTip(TQPlainText::toolTip(model->title));
    m_albumName->setStringValue(model->subTitle.isNull() ? QStringLiteral("") : model->subTitle);
    m_likeBtn->setSelected(model->isFollowed());
}

void TQSingleSongItem::setRankMusicModel(const TQRankMusicModelPtr &model)
{
    m_rankMusicModel = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    m_name->setStringValue(model->name);
    m_author->setStringValue(model->artist);
}

void TQSingleSongItem::setMusicListModel(const TQMusicListModelPtr &model)
{
    m_musicListModel = model;
    if (model)
        m_name->setStringValue(model->musicName);
}

// The cover comes from image bytes held in the model, not from an address; empty or undecodable
// bytes hide the label.
void TQSingleSongItem::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    m_localMusicModel = model;
    if (!model)
        return;
    QPixmap cover;
    if (!model->image.isEmpty() && cover.loadFromData(model->image)) {
        // Ignoring the aspect ratio stretches a cover that is not square to fill the square label.
        m_coverThumb->setPixmap(cover.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // In number mode the cover stays hidden even when a new model brings a picture.
        m_coverThumb->setVisible(!m_isNo);
    } else {
        m_coverThumb->hide();
    }
    m_name->setStringValue(model->title);
    m_author->setStringValue(model->artist);
    // The artist is written twice: under the title in m_author, and in the right-hand field that
    // hovering hides.
    m_albumName->setStringValue(model->artist);
}

void TQSingleSongItem::setSearchSingleSongModel(const TQSingleModelPtr &model)
{
    m_searchSingleSongModel = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->smallIcon));
    m_name->setAttributedStringValue(HightLight::getAttrStringFromText(model->namelight));
    m_albumName->setStringValue(model->artist);
    m_likeBtn->setSelected(model->isfollow != 0);
}

// Call this after setLocalMusicModel: the number is read from the model here and is not refreshed
// when the model changes later.
void TQSingleSongItem::setIsNo(bool isNo)
{
    m_isNo = isNo;
    if (isNo) {
        m_coverThumb->hide();
        // Track 7 shows as "07" and 123 as "123"; a row without a local model, or a track that is
        // not a number, shows "00".
        const qint64 track = m_localMusicModel ? m_localMusicModel->track.toLongLong() : 0;
        m_num->setStringValue(QString::asprintf("%02lld", track));
        m_num->show();
    } else {
        m_num->hide();
        m_coverThumb->show();
    }
}

// A local file is returned as the very object the row holds, so its url stays with it; the other
// kinds get a record made from title, artist and id.
TQLocalMusicModelPtr TQSingleSongItem::playRecord() const
{
    if (m_localMusicModel)
        return m_localMusicModel;
    // A search hit's id names the track (as for a click on its row), not one of its slice indexes.
    if (m_searchSingleSongModel)
        return TQHomePlay::streamedRecord(m_searchSingleSongModel->name, m_searchSingleSongModel->artist,
                                          m_searchSingleSongModel->indexId);
    if (m_singleModel)
        return TQHomePlay::streamedRecord(m_singleModel->title, m_singleModel->subTitle, m_singleModel->musicIdValue());
    // A chart entry without an id is passed on with id 0.
    if (m_rankMusicModel)
        return TQHomePlay::streamedRecord(m_rankMusicModel->name, m_rankMusicModel->artist,
                                          m_rankMusicModel->musicId.value_or(0));
    if (m_musicListModel)
        return TQHomePlay::streamedRecord(m_musicListModel->musicName, m_musicListModel->artist,
                                          m_musicListModel->musicId);
    return nullptr;
}

void TQSingleSongItem::playClicked()
{
    if (const auto record = playRecord())
        TQHomePlay::playList({record}, 0);
}

// Unlike playRecord, this goes through streamedRecord for a local file too and copies over url and
// indexId, so that clearing the url below does not touch the model the row displays.
TQLocalMusicModelPtr TQSingleSongItem::menuRecord() const
{
    TQLocalMusicModelPtr r;
    if (m_singleModel) {
        r = TQHomePlay::streamedRecord(m_singleModel->title, m_singleModel->subTitle, m_singleModel->musicIdValue());
    } else if (m_localMusicModel) {
        // Its own file: two different local files are two different entries.
        r = TQHomePlay::streamedRecord(m_localMusicModel->title, m_localMusicModel->artist, m_localMusicModel->musicId);
        r->url = m_localMusicModel->url;
        r->indexId = m_localMusicModel->indexId;
    } else if (m_rankMusicModel) {
        r = TQHomePlay::streamedRecord(m_rankMusicModel->name, m_rankMusicModel->artist,
                                       m_rankMusicModel->musicId.value_or(0));
    } else if (m_musicListModel) {
        r = TQHomePlay::streamedRecord(m_musicListModel->musicName, m_musicListModel->artist,
                                       m_musicListModel->musicId);
    } else if (m_searchSingleSongModel) {
        r = TQHomePlay::streamedRecord(m_searchSingleSongModel->name, m_searchSingleSongModel->artist,
                                       m_searchSingleSongModel->indexId);
    }
    // A record with a service id is queued by that id alone. A local file with musicId 0 keeps its
    // path; one with musicId 55 loses it.
    if (r && r->musicId != 0)
        r->url = QString();
    return r;
}

// An empty result and 0 have the same effect in menuOperation: no album page opens.
std::optional<qint64> TQSingleSongItem::menuAlbumId() const
{
    if (m_singleModel)
        return m_singleModel->albumIdValue();
    if (m_searchSingleSongModel)
        return m_searchSingleSongModel->albumId;
    if (m_rankMusicModel)
        return m_rankMusicModel->albumId.value_or(0);
    return std::nullopt;
}

// Empty text when there is no record or its id is 0, as for a local file unknown to the service;
// subMenuOperation then sends nothing.
QString TQSingleSongItem::songListMusicIds() const
{
    const auto record = menuRecord();
    return record && record->musicId != 0 ? QString::number(record->musicId) : QString();
}

std::optional<qint64> TQSingleSongItem::likeMusicId() const
{
    // Only a home single and a track hit carry the flag the heart shows.
    if (m_singleModel)
        return m_singleModel->musicIdValue();
    if (m_searchSingleSongModel && m_searchSingleSongModel->indexId != 0)
        return m_searchSingleSongModel->indexId;
    return std::nullopt;
}

// Writes the accepted state into the model, so painting the row again from the same model shows
// the heart as the user left it.
void TQSingleSongItem::likeConfirmed(bool followed)
{
    if (m_singleModel)
        m_singleModel->isfollow = followed;
    if (m_searchSingleSongModel)
        m_searchSingleSongModel->isfollow = followed ? 1 : 0;
}

void TQSingleSongItem::collectionSingleMusic()
{
    if (m_singleModel)
        TQHttpTool::request_CollectionMusicId(m_singleModel->musicIdValue(), true, {}, {}, this);
}
