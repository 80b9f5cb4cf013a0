/*
 * Lays out the volume bar above a mute button and flips the stored mute state when the button is
 * pressed. The store is the shared state: the button's images are chosen from it at load, and a
 * toggle writes it, changes the images and then posts a notification. On that, QXAudioEngine reads
 * mute and volume again.
 */
#include "player/bar/TQVolumnVC.h"

#include "controls/TQButton.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"
#include "player/bar/TQVolumnView.h"

namespace {
QString normalImage(bool muted)
{
    return muted ? QStringLiteral("icn_player_volume_off_normal") : QStringLiteral("icn_player_volume_on_normal");
}
QString hoverImage(bool muted)
{
    return muted ? QStringLiteral("icn_player_volume_off_hover") : QStringLiteral("icn_player_volume_on_hover");
}
} // namespace

TQVolumnVC::TQVolumnVC(QObject *parent) : TQViewController(parent)
{
}

void TQVolumnVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    QWidget *v = view();
    v->resize(kWidth, kHeight);
    ViewLayer::setBackgroundColor(v, QColor(59, 59, 59));

    m_volumnView = new TQVolumnView(v);
    m_volumnView->setGeometry((kWidth - 7) / 2, 20, 7, TQVolumnView::kBarHeight);

    const bool muted = TQUserManager::shared()->getMuted();
    m_volumn = TQButton::buttonWithNormalImage(normalImage(muted), hoverImage(muted), normalImage(muted), this,
                                               [this](TQButton *) { mutePlayer(); });
    m_volumn->setParent(v);
    // Runs from 20 + 128 + 4 = 152 down to 182, inside the height of 184.
    m_volumn->setGeometry((kWidth - 30) / 2, 20 + TQVolumnView::kBarHeight + 4, 30, 30);
}

void TQVolumnVC::mutePlayer()
{
    const bool muted = !TQUserManager::shared()->getMuted();
    // Must come before the post: QXAudioEngine takes the value from the store, not from the
    // notification.
    TQUserManager::shared()->saveMute(muted);
    m_volumn->setNormalImageName(normalImage(muted));
    m_volumn->setHoverImageName(hoverImage(muted));
    m_volumn->refreshImageNow();
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("SetPlayerMute"), nullptr,
                                                                {{QStringLiteral("object"), muted}});
}
