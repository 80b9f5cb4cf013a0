/*
 * Declares a fixed-height header and the interface that hears its play-all tap. The header holds
 * no tracks: setMusicModel fills in the artist text, and what gets played is up to the delegate.
 */
#pragma once
// The artist page's header: the default artist picture, the artist's name and play all.
#include "foundation/TQBaseView.h"
#include "models/TQLocalMusicModel.h"

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

class TQArtistDetailTopViewDelegate
{
public:
    virtual ~TQArtistDetailTopViewDelegate() = default;
    virtual void TQArtistDetailTopViewPlayAll() = 0;
};

class TQArtistDetailTopView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQArtistDetailTopView(QWidget *parent = nullptr);

    void setMusicModel(const TQLocalMusicModelPtr &model);
    // Not owned: it must outlive the header or be set back to null, which makes the tap do
    // nothing.
    void setDelegate(TQArtistDetailTopViewDelegate *delegate) { m_delegate = delegate; }

    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    TQTapTextFeild *playAll() const { return m_playAll; }

    // TQArtistDetailView starts its grid at this y.
    static constexpr int kHeight = 250;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    TQTapTextFeild *m_playAll = nullptr;
    TQArtistDetailTopViewDelegate *m_delegate = nullptr;
};
