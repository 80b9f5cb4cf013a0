#pragma once
// The compact album header laid over the top of the album page's list: small cover, name,
// artist, and the buttons "全部播放", "收藏" and "批量管理".
#include "models/TQLocalMusicModel.h"
#include "models/TQStreamingAlbumDetailModel.h"

#include <QWidget>

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

class TQSuspendView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    explicit TQSuspendView(QWidget *parent = nullptr);

    void setAlbumModel(const TQStreamingAlbumDetailModelPtr &album);
    TQStreamingAlbumDetailModelPtr albumModel() const { return m_albumModel; }
    // A press on button `tag`: "全部播放" stays marked and plays the album from its first track;
    // "收藏" and "批量管理" are the page's own buttons of the same name (see buttonTapped).
    void tapButton(int tag);
    // The favourite button's text, as the page header shows it.
    void showFollowed(bool followed);

    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    QList<TQTapTextFeild *> buttons() const { return m_buttons; }

signals:
    // "收藏" (1) or "批量管理" (2) was pressed: the page does what its header's button does.
    void buttonTapped(int tag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQStreamingAlbumDetailModelPtr m_albumModel;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    QList<TQTapTextFeild *> m_buttons;
};

// Every track of the album, disc by disc, as queue records.
QList<TQLocalMusicModelPtr> TQAlbumTrackRecords(const TQStreamingAlbumDetailModel *album);
