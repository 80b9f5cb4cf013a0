#pragma once
// The header of one of the user's own song lists: cover, name, "全部播放" and the one tab "单曲".
#include "controls/TQOptionalView.h"
#include "foundation/TQBaseView.h"

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

class TQMySongMenuTopViewDelegate
{
public:
    virtual ~TQMySongMenuTopViewDelegate() = default;
    virtual void TQSongMenuHeaderPlayAll() = 0;
    // Whether anything would be loaded (the toast says so only then).
    virtual bool hasTracksToPlay() const = 0;
};

class TQMySongMenuTopView : public TQBaseView, public TQSwitchDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQMySongMenuTopViewIdentity";
    static constexpr int kHeight = 270;
    explicit TQMySongMenuTopView(const QRect &frame, QWidget *parent = nullptr);

    void setDelegate(TQMySongMenuTopViewDelegate *delegate) { m_delegate = delegate; }
    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQTapTextFeild *playAllTile() const { return m_playAll; }
    TQOptionalView *optionView() const { return m_optionView; }

    void playAll();
    void switchOptionalIndex(qint64) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQMySongMenuTopViewDelegate *m_delegate = nullptr;
    QWidget *m_container = nullptr;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQTapTextFeild *m_playAll = nullptr;
    TQOptionalView *m_optionView = nullptr;
    QWidget *m_line = nullptr;
};
