#pragma once
// The song row of charts and song lists: position, cover, name with quality badges, artist,
// album name and the heart; on hover the option strip (heart, play, more) takes the artist's
// place. Play goes to the owner, which plays its whole list from this row; everything else the
// row does by itself (like, play next, add to the queue or a song list, open the album).
#include "home/TQTrackRowItem.h"
#include "models/TQRankMusicModel.h"

#include <QList>

class TQRankDetailSingleItemDelegate
{
public:
    virtual ~TQRankDetailSingleItemDelegate() = default;
    // `index` is the row's 1-based position.
    virtual void TQRankDetailSingleItemPlayClicked(int index) = 0;
};

class TQRankDetailSingleItem : public TQTrackRowItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQRankDetailSingleItemIdentity";
    explicit TQRankDetailSingleItem(QWidget *parent = nullptr);

    void setRankMusicModel(const TQRankMusicModelPtr &model);
    TQRankMusicModelPtr rankMusicModel() const { return m_rankMusicModel; }
    // The 1-based position, shown as "%02d".
    void setIndex(int index);
    int index() const { return m_index; }
    void setDelegate(TQRankDetailSingleItemDelegate *delegate) { m_delegate = delegate; }

    TQBaseTextField *rank() const { return m_sortNum; }
    TQBaseTextField *artist() const { return m_author; }
    QLabel *icon() const { return m_coverThumb; }
    QWidget *operationView() const { return m_optionView; }
    const QList<QLabel *> &badges() const { return m_badges; }

    // Hover as the pointer gives it: the option strip replaces the artist.
    void setPointerInside(bool inside);
    void playClicked() override;

    // The queue record for a chart or song-list track.
    static TQLocalMusicModelPtr queueRecord(const TQRankMusicModelPtr &track);
    static QList<TQLocalMusicModelPtr> queueRecords(const QList<TQRankMusicModelPtr> &tracks);

protected:
    std::optional<qint64> likeMusicId() const override;
    void likeConfirmed(bool followed) override;
    TQLocalMusicModelPtr menuRecord() const override;
    std::optional<qint64> menuAlbumId() const override;
    QString songListMusicIds() const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void layoutRow() override;

private:
    void showBadges();

    TQRankMusicModelPtr m_rankMusicModel;
    TQRankDetailSingleItemDelegate *m_delegate = nullptr;
    int m_index = 0;
    QList<QLabel *> m_badges;
};
