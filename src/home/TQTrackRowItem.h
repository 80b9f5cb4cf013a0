#pragma once
// What the home song row and chart row share: cover, name and second line; on hover a lighter
// background and the option strip (heart, play, more); the heart's favourite request; and the
// options menu (play next, add to the queue, add to one of the user's song lists, the album).
#include "home/TQCollectionItem.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQSongMenuModel.h"

#include <QMenu>
#include <QPointer>
#include <optional>

class QLabel;
class TQBaseTextField;
class TQButton;

class TQTrackRowItem : public TQCollectionItem
{
    Q_OBJECT
public:
    explicit TQTrackRowItem(QWidget *parent = nullptr);

    TQBaseTextField *sortNum() const { return m_sortNum; }
    TQBaseTextField *name() const { return m_name; }
    TQBaseTextField *author() const { return m_author; }
    TQBaseTextField *albumName() const { return m_albumName; }
    QLabel *coverThumb() const { return m_coverThumb; }
    QWidget *optionView() const { return m_optionView; }
    TQButton *likeBtn() const { return m_likeBtn; }
    TQButton *playBtn() const { return m_playBtn; }
    TQButton *moreBtn() const { return m_moreBtn; }
    QMenu *popupMenu() const { return m_popupMenu; }
    QMenu *songMenuNames() const { return m_songMenuNames; }
    QList<TQSongMenuModelPtr> bottomNames() const { return m_bottomNames; }
    bool isLikePending() const { return m_likePending; }

    // Hover as the pointer gives it.
    void setHovered(bool inside);
    // The heart: asks the service for the opposite of what it shows; the heart shows the new
    // state at once and goes back when the service refuses or the request fails.
    void likeClick();
    virtual void playClicked() = 0;
    // Builds the options menu and its song-list submenu afresh; moreOperation also shows them.
    void buildMenus();
    void moreOperation();
    void menuOperation(int index);
    void subMenuOperation(int index);

signals:
    // The favourite request ended (either way).
    void likeFinished(bool accepted);

protected:
    // The id the heart marks; none when the row holds nothing it can mark.
    virtual std::optional<qint64> likeMusicId() const = 0;
    virtual void likeConfirmed(bool followed) = 0;
    // The record entries 0 and 1 queue; null when the row holds nothing.
    virtual TQLocalMusicModelPtr menuRecord() const = 0;
    virtual std::optional<qint64> menuAlbumId() const = 0;
    // The id sent to a song list (decimal text).
    virtual QString songListMusicIds() const = 0;
    // "添加到播放列表" appended the record to the queue.
    virtual void appendedToQueue() {}

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual void layoutRow();

    QLabel *m_coverThumb = nullptr;
    TQBaseTextField *m_name = nullptr;
    TQBaseTextField *m_author = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_sortNum = nullptr;
    QWidget *m_optionView = nullptr;
    TQButton *m_likeBtn = nullptr;
    TQButton *m_playBtn = nullptr;
    TQButton *m_moreBtn = nullptr;
    QPointer<QMenu> m_popupMenu;
    QPointer<QMenu> m_songMenuNames;
    QList<TQSongMenuModelPtr> m_bottomNames;
    bool m_likePending = false;
};
