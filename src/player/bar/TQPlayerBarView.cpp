/*
 * Builds the player bar and mirrors the controller's state in it. Buttons only call the
 * controller; when it emits barChanged, refresh copies the state from bar() into the widgets, so a
 * click changes the display by way of the controller and not directly. The cover is the exception
 * to plain copying: it is reloaded only when its generation changes and may be decoded on a worker
 * thread. The three panes get their places in resizeEvent, and layoutMid arranges the middle one.
 */
#include "player/bar/TQPlayerBarView.h"
#include "platform/TQWorkPool.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQShadowPlate.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"
#include "player/TQPlayerVC.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

namespace {
const char *kCoverPlaceholder = "music-default";

// Sets both roles because labels paint their text with WindowText while text-entry widgets use
// Text.
void colourText(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// The quality text: a press opens the quality popover like its arrow.
class TapLabel : public TQBaseTextField
{
public:
    using TQBaseTextField::TQBaseTextField;
    std::function<void()> onPress;

protected:
    // The base class is not called and the event stays accepted, so the press ends here and does
    // not travel on to the parent. The test guards against calling an empty std::function, which
    // would throw.
    void mousePressEvent(QMouseEvent *) override
    {
        if (onPress)
            onPress();
    }
};
} // namespace

// The title width starts from the window width, 1200 giving 492, until InfoNotificationAction
// replaces it. setupUI must run before resize, because resizeEvent places widgets it creates. The
// bar shows its built-in texts until the first barChanged.
TQPlayerBarView::TQPlayerBarView(TQPlayerVC *controller, int windowWidth, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_titleWidth(windowWidth - 708)
{
    setupUI();
    if (m_controller)
        connect(m_controller, &TQPlayerVC::barChanged, this, &TQPlayerBarView::refresh);
    resize(windowWidth, kHeight);
}

// Makes a button for a controller method without arguments. The controller is looked up at click
// time, so a button that outlives it does nothing. The member-pointer call needs the raw pointer,
// hence data().
TQButton *TQPlayerBarView::barButton(const QString &normal, const QString &hover, void (TQPlayerVC::*action)())
{
    return TQButton::buttonWithNormalImage(normal, hover, normal, this, [this, action](TQButton *) {
        if (m_controller)
            (m_controller.data()->*action)();
    });
}

// The selected image equals the normal one, so being selected does not alter the look by itself;
// callers choose the names for the state they want. The refresh comes last, once all three names
// are set.
void TQPlayerBarView::setImages(TQButton *button, const QString &normal, const QString &hover)
{
    button->setNormalImageName(normal);
    button->setHoverImageName(hover);
    button->setSelectedImageName(normal);
    button->refreshImageNow();
}

void TQPlayerBarView::setupUI()
{
    ViewLayer::setBackgroundColor(this, QColor(44, 44, 44));
    // The time and the seek bar change every second: only they are drawn again, not the shadow.
    new TQShadowPlate(this, QColor(0, 0, 0, 128), 5, QPointF(1, 1));

    m_leftBG = new QWidget(this);
    m_playModeBtn = barButton(QStringLiteral("icn_player_sequence_normal"), QStringLiteral("icn_player_sequence_hover"),
                              &TQPlayerVC::changePlayMode);
    m_preBtn = barButton(QStringLiteral("icn_player_previous_normal"), QStringLiteral("icn_player_previous_hover"),
                         &TQPlayerVC::playPrevious);
    m_playBtn = barButton(QStringLiteral("icn_player_play_normal"), QStringLiteral("icn_player_play_hover"),
                          &TQPlayerVC::pressed);
    // Not made by barButton, because playNext takes the button as an argument and doesn't fit that
    // method pointer. The volume button below is written out for the same reason.
    m_nextBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_player_next_normal"),
                                                QStringLiteral("icn_player_next_hover"),
                                                QStringLiteral("icn_player_next_normal"), this, [this](TQButton *b) {
                                                    if (m_controller)
                                                        m_controller->playNext(b);
                                                });
    m_favouriteBtn = barButton(QStringLiteral("icn_player_heart_off_normal"),
                               QStringLiteral("icn_player_heart_off_hover"), &TQPlayerVC::changeCollect);
    // Buttons 32 wide every 44 leave gaps of 12: they start at 16, 60, 104, 148 and 192.
    int x = 16;
    for (TQButton *b : {m_playModeBtn, m_preBtn, m_playBtn, m_nextBtn, m_favouriteBtn}) {
        // Moved to the pane first, since the geometry that follows is relative to the parent.
        b->setParent(m_leftBG);
        b->setGeometry(x, (kHeight - 32) / 2, 32, 32);
        x += 44;
    }

    m_rightBG = new QWidget(this);
    m_songTypeImg = new QLabel(m_rightBG);
    m_songTypeImg->setPixmap(NSImage::imageNamed(QStringLiteral("icn_player_indicator_hires")));
    m_songTypeImg->setScaledContents(true);
    m_songTypeImg->setGeometry(12, (kHeight - 24) / 2, 24, 24);
    m_songTypeView = new QWidget(m_rightBG);
    m_songTypeView->setObjectName(QStringLiteral("songTypeView"));
    // The selector names this one widget, so the background and rounded corners don't spread to
    // the label and arrow inside it.
    m_songTypeView->setStyleSheet(QStringLiteral("#songTypeView{background:rgb(59,59,59);border-radius:3px;}"));
    m_songTypeView->setAttribute(Qt::WA_StyledBackground);
    m_songTypeView->setGeometry(48, (kHeight - 32) / 2, 190, 32);
    auto *typeLabel = new TapLabel(m_songTypeView);
    typeLabel->onPress = [this] {
        if (m_controller)
            m_controller->bubble();
    };
    m_songTypeLabel = typeLabel;
    m_songTypeLabel->setStringValue(QStringLiteral("FLAC|48kHz/24bit"));
    m_songTypeLabel->setFont(TQTool::FontSize(14));
    colourText(m_songTypeLabel, QColor(215, 171, 114));
    m_songTypeLabel->setAlignment(Qt::AlignCenter);
    // Ends at 160, exactly where the arrow button begins (190 - 12 - 18), so the two never compete
    // for a press.
    m_songTypeLabel->setGeometry(0, (32 - 14) / 2, 160, 14);
    m_songTypeBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_player_dropdown_down_highlight"), this,
        [this](TQButton *) {
            if (m_controller)
                m_controller->bubble();
        },
        false);
    m_songTypeBtn->setParent(m_songTypeView);
    m_songTypeBtn->setGeometry(190 - 12 - 18, (32 - 18) / 2, 18, 18);
    m_volumBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_player_volume_on_normal"),
                                                 QStringLiteral("icn_player_volume_on_hover"),
                                                 QStringLiteral("icn_player_volume_on_normal"), this,
                                                 [this](TQButton *b) {
                                                     if (m_controller)
                                                         m_controller->volumnClick(b);
                                                 });
    m_playListBtn = barButton(QStringLiteral("icn_player_playlist_normal"), QStringLiteral("icn_player_playlist_hover"),
                              &TQPlayerVC::playList);
    m_infoBtn = barButton(QStringLiteral("icn_player_option_normal"), QStringLiteral("icn_player_option_hover"),
                          &TQPlayerVC::infoList);
    // The quality box ends at 48 + 190 = 238; with the usual gap of 12 the first button starts at
    // 250, followed by 294 and 338.
    x = 250;
    for (TQButton *b : {m_volumBtn, m_playListBtn, m_infoBtn}) {
        b->setParent(m_rightBG);
        b->setGeometry(x, (kHeight - 32) / 2, 32, 32);
        x += 44;
    }

    // Nothing in this pane is placed here, because its layout depends on the width left between
    // the side panes; layoutMid does it.
    m_midBG = new QWidget(this);
    m_albumIconBtn = new QLabel(m_midBG);
    m_albumIconBtn->setPixmap(NSImage::imageNamed(QString::fromLatin1(kCoverPlaceholder)));
    m_albumIconBtn->setScaledContents(true);
    m_songNameTF = new TQLineTextField(m_midBG);
    m_songNameTF->setTruncatesTail(true);
    m_songNameTF->setFont(TQTool::FontSize(18));
    colourText(m_songNameTF, Qt::white);
    m_songArtistTF = TQTool::unBorderEditTextField(m_midBG);
    m_songArtistTF->setFont(TQTool::FontSize(14));
    colourText(m_songArtistTF, QColor(171, 171, 171));
    m_songCurrentTimeTF = TQTool::unBorderEditTextField(m_midBG);
    m_songDurationTF = TQTool::unBorderEditTextField(m_midBG);
    for (TQBaseTextField *t : {m_songCurrentTimeTF, m_songDurationTF}) {
        t->setStringValue(QStringLiteral("00:00"));
        t->setFont(TQTool::FontSize(14));
        colourText(t, QColor(171, 171, 171));
    }
    m_songSlider = new TQSongSlider(m_midBG);
    // The slider reports to this object, which passes its questions and moves on to the
    // controller.
    m_songSlider->setDelegate(this);
}

// The side panes keep their size and stay at the bottom, even if the bar is taller than kHeight.
// The middle pane takes the full height and the remaining width, which is held at 0 when the
// window is too narrow.
void TQPlayerBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_leftBG->setGeometry(0, height() - kHeight, kLeftWidth, kHeight);
    m_rightBG->setGeometry(width() - kRightWidth, height() - kHeight, kRightWidth, kHeight);
    m_midBG->setGeometry(kLeftWidth, 0, qMax(0, width() - kLeftWidth - kRightWidth), height());
    layoutMid();
}

// Places the middle pane from its present width; run it again whenever that or m_titleWidth
// changes. The texts start at 96, right of the cover. In a pane 600 wide the slider runs from 148
// to 548, with 12 between it and the time on either side. The title uses m_titleWidth, not the
// pane's width.
void TQPlayerBarView::layoutMid()
{
    const int w = m_midBG->width();
    m_albumIconBtn->setGeometry(12, (m_midBG->height() - 72) / 2, 72, 72);
    const int left = 12 + 72 + 12;
    m_songNameTF->setGeometry(left, 16, qMax(0, m_titleWidth), 18);
    m_songArtistTF->setGeometry(left, 42, qMax(0, w - left), 14);
    m_songCurrentTimeTF->setGeometry(left, 64, 40, 14);
    m_songDurationTF->setGeometry(w - 40, 64, 40, 14);
    const int sx = left + 40 + 12;
    m_songSlider->setGeometry(sx, 66, qMax(0, (w - 40 - 12) - sx), 20);
}

void TQPlayerBarView::InfoNotificationAction(int lastWindowWidth)
{
    // Exactly 1800 selects the wide title and every other value the narrow one. The layout runs at
    // once, since changing the member alone causes no resize event.
    m_titleWidth = lastWindowWidth == 1800 ? 1113 : 505;
    layoutMid();
}

// Safe to repeat at any rate in the sense that it rewrites the full display from the state and
// adds nothing up except the call counter, which also counts calls made without a controller.
void TQPlayerBarView::refresh()
{
    ++m_refreshCount;
    if (!m_controller)
        return;
    const TQPlayerBarState &b = m_controller->bar();
    m_songNameTF->setStringValue(b.songName);
    m_songArtistTF->setStringValue(b.songArtist);
    m_songCurrentTimeTF->setStringValue(b.currentTime);
    m_songDurationTF->setStringValue(b.durationTime);
    // An empty label leaves the last quality text standing instead of blanking the box.
    if (!b.typeLabel.isEmpty())
        m_songTypeLabel->setStringValue(b.typeLabel);
    // The indicator also shows while there is no song name, so an idle bar keeps it.
    m_songTypeImg->setVisible(b.hiResVisible || b.songName.isEmpty());
    // Refreshes come far more often than covers change; comparing generations avoids loading the
    // same picture again.
    if (b.coverGeneration != m_coverShown)
        showCover();
    if (b.favouriteEnabled) {
        m_favouriteBtn->setEnabled(true);
        // The selection must be set before the image is chosen, because handleFavouriteBtnImage
        // reads it back from the button.
        m_favouriteBtn->setSelected(b.favouriteSelected);
        handleFavouriteBtnImage();
    } else {
        changeFavouriteBtnToUnable();
    }
    changeInfoBtnEnable(b.infoEnabled);
    m_songSlider->setDuration(b.sliderDuration);
    m_songSlider->setFloatValue(float(b.sliderValue));
    setImages(m_playBtn, b.playNormalImage, b.playHoverImage);
    setImages(m_playModeBtn, b.modeNormalImage, b.modeHoverImage);
}

void TQPlayerBarView::showCover()
{
    const TQPlayerBarState &b = m_controller->bar();
    // Recorded before any loading starts, so later refreshes don't start it again and an older
    // decode can tell that it has been overtaken.
    m_coverShown = b.coverGeneration;
    const QPixmap placeholder = NSImage::imageNamed(QString::fromLatin1(kCoverPlaceholder));
    // The loader keeps the image of the URL given last; any other cover tells it to forget.
    ImageLoader::shared()->setImage(m_albumIconBtn, QUrl(b.iconUrl), placeholder);
    // A URL takes precedence and is left to the loader. With neither URL nor bytes the placeholder
    // stays.
    if (!b.iconUrl.isEmpty() || b.coverBytes.isEmpty())
        return;
    // The picture is decoded for the screen's real pixels: 72 becomes 108 at a ratio of 1.5, and
    // fractions are rounded up so it is not too small.
    const qreal ratio = m_albumIconBtn->devicePixelRatioF();
    const QSize shown(qCeil(72 * ratio), qCeil(72 * ratio));
    // The worker gets its own copies, because `b` refers to the controller's state, which may
    // change while the decoding runs.
    const QByteArray bytes = b.coverBytes;
    const quint64 generation = m_coverShown;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        // If cover 5 arrives while 4 is still being decoded, m_coverShown is 5 and the late result
        // of 4 is dropped. A failed decode gives a null image and leaves the placeholder. The
        // pixmap is made here because the worker thread should only handle a QImage.
        if (generation == m_coverShown && !image.isNull())
            m_albumIconBtn->setPixmap(QPixmap::fromImage(image));
    });
    // The future is set after the signal is connected, so even a decode that finishes at once is
    // not missed.
    watcher->setFuture(
        QtConcurrent::run(TQWorkPool::shared(), [bytes, shown] { return ImageLoader::imageFromBytes(bytes, shown); }));
}

void TQPlayerBarView::handleFavouriteBtnImage()
{
    const bool on = m_favouriteBtn->selected();
    const QString normal = on ? QStringLiteral("icn_player_heart_on_normal")
                              : QStringLiteral("icn_player_heart_off_normal");
    setImages(m_favouriteBtn, normal,
              on ? QStringLiteral("icn_player_heart_on_hover") : QStringLiteral("icn_player_heart_off_hover"));
}

// One image serves as both normal and hover, so the disabled heart does not react to the pointer.
// The selection is left as it was; refresh sets it anew when the button is enabled again.
void TQPlayerBarView::changeFavouriteBtnToUnable()
{
    m_favouriteBtn->setEnabled(false);
    setImages(m_favouriteBtn, QStringLiteral("icn_player_heart_off_hint"), QStringLiteral("icn_player_heart_off_hint"));
}

// Images and enabled state change together, so the look always tells whether the button can be
// pressed.
void TQPlayerBarView::changeInfoBtnEnable(bool enabled)
{
    m_infoBtn->setEnabled(enabled);
    if (enabled)
        setImages(m_infoBtn, QStringLiteral("icn_player_option_normal"), QStringLiteral("icn_player_option_hover"));
    else
        setImages(m_infoBtn, QStringLiteral("icn_player_option_hint"), QStringLiteral("icn_player_option_hint"));
}

// Lets the controller work out where a seek to this fraction would land; -1 means there is no
// controller to ask.
double TQPlayerBarView::landingSeconds(double fraction) const
{
    return m_controller ? m_controller->landing(fraction) : -1;
}

// Reads the value from the slider itself, so the slider must have stored its new position before
// it makes this call.
void TQPlayerBarView::sliderMoved()
{
    if (m_controller)
        m_controller->sliderMoved(double(m_songSlider->floatValue()));
}
