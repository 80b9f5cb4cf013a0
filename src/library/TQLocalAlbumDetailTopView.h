#pragma once
// The local album page's header: cover, album name, hi-res mark, format line, play all and
// the one-tab bar "单曲".
#include "controls/TQOptionalView.h"
#include "foundation/TQBaseView.h"
#include "models/TQLocalMusicModel.h"

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

class TQLocalAlbumDetailTopViewDelegate
{
public:
    virtual ~TQLocalAlbumDetailTopViewDelegate() = default;
    virtual void TQLocalAlbumDetailTopViewPlayAll() = 0;
};

class TQLocalAlbumDetailTopView : public TQBaseView, public TQSwitchDelegate
{
    Q_OBJECT
public:
    explicit TQLocalAlbumDetailTopView(QWidget *parent = nullptr);

    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    void setDelegate(TQLocalAlbumDetailTopViewDelegate *delegate) { m_delegate = delegate; }
    void switchOptionalIndex(qint64) override {}

    // The format line of a track: by the file's extension, in any letter case.
    static QString formatLine(const TQLocalMusicModel &model);

    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    QLabel *albumMark() const { return m_albumMark; }
    TQBaseTextField *albumRate() const { return m_albumRate; }
    TQTapTextFeild *playAllButton() const { return m_playAll; }

    static constexpr int kHeight = 250;

private:
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    QLabel *m_albumMark = nullptr;
    TQBaseTextField *m_albumRate = nullptr;
    TQTapTextFeild *m_playAll = nullptr;
    TQOptionalView *m_optionView = nullptr;
    TQLocalAlbumDetailTopViewDelegate *m_delegate = nullptr;
};
