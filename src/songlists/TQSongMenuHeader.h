#pragma once
// The header of a song-list detail page: cover, title, "全部播放", the favourite tile and "多选",
// over the tab bar "单曲" / "简介" / "评论".
#include "controls/TQOptionalView.h"
#include "foundation/TQBaseView.h"
#include "songlists/TQSongMenuDetaiModel.h"

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

// What the header tells the body.
class TQTabBarSwitchDelegate
{
public:
    virtual ~TQTabBarSwitchDelegate() = default;
    virtual void tabbarSwitch(qint64 index) = 0;
    virtual void multPress() = 0;
    virtual void TQSongMenuHeaderPlayAll() = 0;
    // Whether the list has anything to play (the toast says it was loaded only then).
    virtual bool hasTracksToPlay() const = 0;
};

class TQSongMenuHeader : public TQBaseView, public TQSwitchDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSongMenuHeaderIdentity";
    static constexpr int kHeight = 270;
    explicit TQSongMenuHeader(const QRect &frame, QWidget *parent = nullptr);

    void setDelegate(TQTabBarSwitchDelegate *delegate) { m_delegate = delegate; }
    void setSongMenuDetailModel(const TQSongMenuDetaiModelPtr &model);
    TQSongMenuDetaiModelPtr songMenuDetailModel() const { return m_model; }

    void switchOptionalIndex(qint64 index) override;
    void playAll();
    void multPress();
    // The favourite tile: asks the service for the opposite state; shows it at once and goes
    // back when the service refuses.
    void collectionAlbum();
    bool isFollowPending() const { return m_followPending; }

    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    TQTapTextFeild *tile(int tag) const;
    TQOptionalView *optionView() const { return m_optionView; }

signals:
    // The favourite request ended; `accepted` when the service took the change.
    void followFinished(bool accepted);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFollow(bool followed);

    TQTabBarSwitchDelegate *m_delegate = nullptr;
    TQSongMenuDetaiModelPtr m_model;
    QWidget *m_container = nullptr;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    QList<TQTapTextFeild *> m_tiles;
    TQOptionalView *m_optionView = nullptr;
    QWidget *m_line = nullptr;
    bool m_followPending = false;
};
