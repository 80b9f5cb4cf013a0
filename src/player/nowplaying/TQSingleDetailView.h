#pragma once
// The now-playing overlay: covers the whole main window with the current streamed track's
// album, composer, cover, quality line and two tabs ("简介", "其他"). It slides up over the
// window's content view when opened, and down and away when collapsed.
#include "controls/TQOptionalView.h"
#include "models/TQStreamingMusicModel.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QSlider;
class NSWindow;
class TQAlbumDetailIntroView;
class TQBaseTextField;
class TQBaseView;
class TQButton;
class TQSingleOtherView;

class TQSingleDetailView : public QWidget, public TQSwitchDelegate
{
    Q_OBJECT
public:
    // The main window controller lives above the player; it hands over the setter of its
    // resize flag here (while the flag is up the window takes any size instead of snapping).
    static void setResizeFlagHandler(std::function<void(bool)> setIsResize);

    static constexpr int kSlideMs = 300;
    static constexpr int kTitleStripHeight = 48;
    static constexpr int kBlockWidth = 1128;
    static constexpr int kLeftColumnWidth = 400;
    static constexpr int kRightColumnWidth = 680;
    static constexpr int kMarkLeft = 128;
    static constexpr int kControlBarWidth = 220;
    static constexpr int kControlBarHeight = 80;
    static constexpr int kSliderSteps = 1000;

    explicit TQSingleDetailView(QWidget *parent = nullptr);
    ~TQSingleDetailView() override;

    // Opens a new overlay over the window's content view, filled from the track (null: empty
    // texts), and slides it in. The caller keeps it only in a QPointer: a collapsed overlay
    // deletes itself.
    static TQSingleDetailView *singleDetailAgain(NSWindow *window, const TQStreamingMusicModelPtr &model);

    void setSingleMusicModel(const TQStreamingMusicModelPtr &model);
    // Slides in (hide false) or out (hide true) over the window's content view.
    void isHide(bool hide, QWidget *window);
    // The three window buttons, by their tag: 0 collapse, 1 full screen, other minimise.
    void windowClick(TQButton *sender);
    void large();
    void mini();
    void switchOptionalIndex(qint64 index) override;
    // One tick of the player's progress timer: "%02ld:%02ld" times and position / duration.
    void setProgress(double position, double duration);

    bool isLarge() const { return m_isLarge; }
    // True while the overlay covers the window (not the widget's own hidden state).
    bool isHiddenState() const { return m_isHidden; }
    NSWindow *mainWindow() const { return m_mainWindow.data(); }
    bool isSliding() const;

    TQOptionalView *optionView() const { return m_optionView; }
    QList<QWidget *> views() const { return m_views; }
    QWidget *rightView() const { return m_rightView; }
    QWidget *leftView() const { return m_leftView; }
    QWidget *contentBlock() const { return m_contentBlock; }
    QWidget *titleStrip() const { return m_titleStrip; }
    QList<TQButton *> windowButtons() const { return m_windowButtons; }
    QWidget *formatBox() const { return m_formatBox; }
    QWidget *toolStrip() const { return m_toolStrip; }
    QList<TQButton *> toolButtons() const { return m_toolButtons; }
    TQBaseView *timeBar() const { return m_timeBar; }
    TQBaseView *controlBar() const { return m_controlBar; }
    QList<TQButton *> controlButtons() const { return m_controlButtons; }
    TQAlbumDetailIntroView *introView() const { return m_introView; }
    TQSingleOtherView *otherView() const { return m_otherView; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    QLabel *albumImage() const { return m_albumImage; }
    QLabel *albumMark() const { return m_albumMark; }
    TQBaseTextField *songTypeLabel() const { return m_songTypeLabel; }
    TQButton *songTypeBtn() const { return m_songTypeBtn; }
    TQBaseTextField *leftTime() const { return m_leftTime; }
    TQBaseTextField *rightTime() const { return m_rightTime; }
    QSlider *slider() const { return m_slider; }
    // The slider's position in 0..1.
    double sliderValue() const;

    static QString timeText(double seconds);

signals:
    // A slide has come to its end; `covering` is the new isHiddenState().
    void slideFinished(bool covering);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTitleStrip();
    void buildLeftColumn();
    void buildRightColumn();
    void buildControlBar();
    void layoutViews();
    void slideFinishedWith(bool hide, QWidget *window);
    void setResizeFlag(bool on);
    TQButton *plainButton(const QString &normal, const QString &hover, QWidget *parent);

    bool m_isLarge = false;
    bool m_isHidden = false;
    QPointer<NSWindow> m_mainWindow;
    QPointer<QPropertyAnimation> m_animation;

    QWidget *m_titleStrip = nullptr;
    QList<TQButton *> m_windowButtons;
    QWidget *m_contentBlock = nullptr;
    QWidget *m_leftView = nullptr;
    QWidget *m_rightView = nullptr;
    TQOptionalView *m_optionView = nullptr;
    QList<QWidget *> m_views;
    TQAlbumDetailIntroView *m_introView = nullptr;
    TQSingleOtherView *m_otherView = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    QLabel *m_albumImage = nullptr;
    QLabel *m_albumMark = nullptr;
    QWidget *m_formatBox = nullptr;
    TQBaseTextField *m_songTypeLabel = nullptr;
    TQButton *m_songTypeBtn = nullptr;
    QWidget *m_toolStrip = nullptr;
    QList<TQButton *> m_toolButtons;
    TQBaseView *m_timeBar = nullptr;
    TQBaseTextField *m_leftTime = nullptr;
    TQBaseTextField *m_rightTime = nullptr;
    QSlider *m_slider = nullptr;
    TQBaseView *m_controlBar = nullptr;
    QList<TQButton *> m_controlButtons;
};
