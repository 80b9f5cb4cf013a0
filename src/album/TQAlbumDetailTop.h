#pragma once
// The album page's header: cover, name, artist, quality badge, the buttons play all, favourite
// and multi-select, and the bar of four tabs that chooses what the page's list shows.
#include "controls/TQOptionalView.h"
#include "models/TQStreamingAlbumDetailModel.h"

#include <QWidget>

class QLabel;
class TQBaseTextField;
class TQBitRateView;
class TQTapTextFeild;

class TQAlbumTopSwitchDelegate
{
public:
    virtual ~TQAlbumTopSwitchDelegate() = default;
    virtual void tabbarSwitch(qint64 index) = 0;
    // Plays the whole album; answers whether any track went to the queue.
    virtual bool playAll() = 0;
    virtual void multPress() = 0;
};

class TQAlbumDetailTop : public QWidget, public TQSwitchDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumDetailTopIdentity";
    static constexpr int kHeight = 280;

    explicit TQAlbumDetailTop(QWidget *parent = nullptr);

    void setDelegate(TQAlbumTopSwitchDelegate *delegate) { m_delegate = delegate; }
    void setAlbumModel(const TQStreamingAlbumDetailModelPtr &album);
    TQStreamingAlbumDetailModelPtr albumModel() const { return m_albumModel; }

    void switchOptionalIndex(qint64 index) override;
    void multPress();
    // The favourite button: shows the new state at once, tells the service, and goes back when
    // the service refuses or cannot be reached.
    void collectionAlbum();
    bool isFollowPending() const { return m_followPending; }
    // Button by tag: 0 play all, 1 favourite, 2 multi-select.
    void tapButton(int tag);

    // "FLAC|<bitrate>" for every "streaming" entry of the album's qualities, in order.
    static QStringList qualityTexts(const TQStreamingAlbumDetailModel &album);

    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    TQBitRateView *bitView() const { return m_bitView; }
    TQTapTextFeild *saveTap() const { return m_saveTap; }
    // The button of a tag (see tapButton).
    TQTapTextFeild *button(int tag) const { return m_buttons.value(tag); }
    TQOptionalView *optionView() const { return m_optionView; }

signals:
    // The favourite request ended; `accepted` when the service took it.
    void followFinished(bool accepted);
    // The favourite button now reads as `followed`.
    void followShown(bool followed);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFollowed(bool followed);
    void layoutViews();

    TQStreamingAlbumDetailModelPtr m_albumModel;
    TQAlbumTopSwitchDelegate *m_delegate = nullptr;
    QWidget *m_container = nullptr;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    TQBitRateView *m_bitView = nullptr;
    QList<TQTapTextFeild *> m_buttons;
    TQTapTextFeild *m_saveTap = nullptr;
    TQOptionalView *m_optionView = nullptr;
    QWidget *m_line = nullptr;
    bool m_followPending = false;
};
