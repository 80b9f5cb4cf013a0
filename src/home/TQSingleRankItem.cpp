/*
 * Shows one chart track in a track row and tells the base row what it needs for the heart, the
 * menu and playback. All of it is read from the model last set, so without a model the answers are
 * empty and a play click does nothing. The model is shared with the list it came from, and a
 * confirmed like is written back into it.
 */
#include "home/TQSingleRankItem.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "home/TQHomePlay.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QUrl>

TQSingleRankItem::TQSingleRankItem(QWidget *parent) : TQTrackRowItem(parent)
{
    m_sortNum->setTextColor(QColor(215, 171, 114));
    m_author->setFont(TQTool::FontSize(14));
    m_albumName->hide();
}

void TQSingleRankItem::setRankMusicModel(const TQSingleMusicModelPtr &model)
{
    m_rankMusicModel = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    // A null text is replaced by an empty one before it reaches the label.
    m_name->setStringValue(model->title.isNull() ? QStringLiteral("") : model->title);
    m_author->setStringValue(model->subTitle.isNull() ? QStringLiteral("") : model->subTitle);
    m_likeBtn->setSelected(model->isFollowed());
}

void TQSingleRankItem::enterEvent(QEnterEvent *event)
{
    TQTrackRowItem::enterEvent(event);
    // Comes after the base handler, so the visibility set here is the one that stays.
    setHoveredSecondLine(true);
}

void TQSingleRankItem::leaveEvent(QEvent *event)
{
    TQTrackRowItem::leaveEvent(event);
    setHoveredSecondLine(false);
}

void TQSingleRankItem::setHoveredSecondLine(bool inside)
{
    // The artist gives way to the option strip here (the song row hides its second line).
    m_author->setVisible(!inside);
    m_albumName->hide();
}

TQLocalMusicModelPtr TQSingleRankItem::menuRecord() const
{
    if (!m_rankMusicModel)
        return nullptr;
    auto r = TQHomePlay::streamedRecord(m_rankMusicModel->title, m_rankMusicModel->subTitle,
                                        m_rankMusicModel->musicIdValue());
    // The record for the menu goes out without a URL, while playClicked leaves the record as
    // streamedRecord made it.
    r->url = QString();
    return r;
}

void TQSingleRankItem::playClicked()
{
    // The list holds just this song, so the start index is 0.
    if (m_rankMusicModel)
        TQHomePlay::playList({TQHomePlay::streamedRecord(m_rankMusicModel->title, m_rankMusicModel->subTitle,
                                                         m_rankMusicModel->musicIdValue())},
                             0);
}

std::optional<qint64> TQSingleRankItem::likeMusicId() const
{
    // No value means there is no model; a model whose id cannot be read gives 0 instead.
    if (m_rankMusicModel)
        return m_rankMusicModel->musicIdValue();
    return std::nullopt;
}

void TQSingleRankItem::likeConfirmed(bool followed)
{
    // Keeps the heart right when the same model is set on a row again, as setRankMusicModel reads
    // the flag from it.
    if (m_rankMusicModel)
        m_rankMusicModel->isfollow = followed;
}

std::optional<qint64> TQSingleRankItem::menuAlbumId() const
{
    if (m_rankMusicModel)
        return m_rankMusicModel->albumIdValue();
    return std::nullopt;
}

QString TQSingleRankItem::songListMusicIds() const
{
    return m_rankMusicModel ? QString::number(m_rankMusicModel->musicIdValue()) : QString();
}
