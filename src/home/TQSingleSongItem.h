#pragma once
// The song row of the home singles, local album pages and track search results: one track's
// cover, title and second line; play replaces the queue with this track alone.
#include "home/TQSingleMusicModel.h"
#include "home/TQTrackRowItem.h"
#include "models/TQMusicListModel.h"
#include "models/TQRankMusicModel.h"
#include "models/TQSingleModel.h"

class TQSingleSongItem;

class TQSingleSongItemDelegate
{
public:
    virtual ~TQSingleSongItemDelegate() = default;
    virtual void TQSingleSongItemPlayClicked(int index) = 0;
};

class TQSingleSongItem : public TQTrackRowItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSingleSongItemIdentity";
    explicit TQSingleSongItem(QWidget *parent = nullptr);

    void setSingleModel(const TQSingleMusicModelPtr &model);
    void setRankMusicModel(const TQRankMusicModelPtr &model);
    void setMusicListModel(const TQMusicListModelPtr &model);
    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    void setSearchSingleSongModel(const TQSingleModelPtr &model);
    void setIsNo(bool isNo);
    bool isNo() const { return m_isNo; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setDelegate(TQSingleSongItemDelegate *delegate) { m_delegate = delegate; }
    TQSingleSongItemDelegate *delegate() const { return m_delegate; }
    TQBaseTextField *num() const { return m_num; }
    TQBaseTextField *nameField() const { return m_name; }

    void playClicked() override;
    // The favourite of a home single, whatever the reply; the heart is left alone.
    void collectionSingleMusic();
    // The record the play button queues; null when the row holds nothing.
    TQLocalMusicModelPtr playRecord() const;

    TQSingleMusicModelPtr singleModel() const { return m_singleModel; }
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }

protected:
    std::optional<qint64> likeMusicId() const override;
    void likeConfirmed(bool followed) override;
    TQLocalMusicModelPtr menuRecord() const override;
    std::optional<qint64> menuAlbumId() const override;
    QString songListMusicIds() const override;
    void layoutRow() override;

private:
    TQSingleMusicModelPtr m_singleModel;
    TQRankMusicModelPtr m_rankMusicModel;
    TQMusicListModelPtr m_musicListModel;
    TQLocalMusicModelPtr m_localMusicModel;
    TQSingleModelPtr m_searchSingleSongModel;
    TQSingleSongItemDelegate *m_delegate = nullptr;
    TQBaseTextField *m_num = nullptr;
    bool m_isNo = false;
    int m_index = 0;
};
