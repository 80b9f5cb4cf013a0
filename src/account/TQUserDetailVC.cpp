/*
 * Shows the account page from the stored user and membership. Construction creates the widgets
 * once, fills them and then subscribes to the login, logout and date notices; each notice runs the
 * same fill again, so the widgets follow the store and nothing about the account is cached in the
 * view. The coupon label is made clickable by an event filter, which leads to a new coupon page.
 * The controller only hosts the view, in a layout without margins.
 */
#include "account/TQUserDetailVC.h"

#include "account/TQCouponVC.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/ImageLoader.h"
#include "platform/NSNotificationCenter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TQUserDetailView::TQUserDetailView(QWidget *parent) : TQBaseView(parent)
{
    // Has to come before showUser, which writes to the widgets made here.
    setUI();
    showUser();
    // Whoever logs in or out, the page shows the account as it is now.
    auto *center = NSNotificationCenter::defaultCenter();
    for (const char *name : {"LoginSuccess", "LogoutSuccess", "LoginSuccessFixDate"})
        center->addObserver(this, QString::fromLatin1(name), [this](const NSNotification &) { showUser(); });
}

void TQUserDetailView::showUser()
{
    const TQUserModelPtr user = TQUserManager::shared()->getUserInfo();
    // Cleared before anything else, so the previous account's picture does not stay when the new
    // user has no usable icon or while it is still loading.
    m_avatar->clear();
    const QUrl icon(user->userIcon);
    // An empty coraWaveId means nobody is logged in. The scheme is tested apart because QUrl also
    // calls a relative path such as "a.png" valid, although it does not say where to load from.
    if (!user->coraWaveId.isEmpty() && icon.isValid() && !icon.scheme().isEmpty()) {
        QLabel *avatar = m_avatar;
        ImageLoader::shared()->loadImage(avatar, icon, [avatar](const QPixmap &p) { avatar->setPixmap(p); });
    }
    // Without a login the name is blanked, even if the stored record still holds one.
    m_nickName->setStringValue(user->coraWaveId.isEmpty() || user->userName.isNull() ? QStringLiteral("")
                                                                                     : user->userName);
    m_membership->setStringValue(membershipText());
}

QString TQUserDetailView::membershipText()
{
    // Nobody logged in has no membership, whatever record is still stored.
    const bool loggedIn = !TQUserManager::shared()->getUserInfo()->coraWaveId.isEmpty();
    const TQUserMembershipModelPtr m = TQUserManager::shared()->getUserMembership();
    // Each of these alone is enough for the invitation: no login, no stored membership, or one
    // without a grade name.
    if (!loggedIn || !m || m->gradeName.isEmpty())
        return QStringLiteral("开通会员 畅听高品质音乐");
    // The end date may be missing while the grade is known; its three numbers are then printed as
    // 0.
    const auto *end = m->endDate.get();
    return QStringLiteral("%1 - %2.%3.%4到期")
        .arg(m->gradeName)
        .arg(end ? end->year : 0)
        .arg(end ? end->month : 0)
        .arg(end ? end->day : 0);
}

void TQUserDetailView::setUI()
{
    const QColor dark(40, 40, 40), panel(59, 59, 59), grey(171, 171, 171);

    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    // Scales a picture of whatever size to the 160 by 160 square that the mask below cuts.
    m_avatar->setScaledContents(true);
    m_avatar->setGeometry(32, 32, 160, 160);
    // The mask clips the square label to a circle, so the pictures themselves need no rounding. It
    // is fixed at 160 and has to change along with the geometry.
    m_avatar->setMask(QRegion(0, 0, 160, 160, QRegion::Ellipse));

    m_nickName = TQTool::unBorderEditTextField(this);
    m_nickName->setObjectName(QStringLiteral("nickName"));
    m_nickName->setFont(TQTool::FontSize(24));
    m_nickName->setTextColor(Qt::white);
    ViewLayer::setBackgroundColor(m_nickName, dark);
    m_nickName->setGeometry(224, 60, 200, 24);

    m_membership = TQTapTextFeild::TapTextFeildNormalColor(Qt::transparent, Qt::transparent, grey, grey);
    m_membership->setParent(this);
    m_membership->setObjectName(QStringLiteral("membershipLine"));
    m_membership->setTapFont(TQTool::FontSize(14));
    m_membership->setAlignMent(Qt::AlignLeft | Qt::AlignVCenter);
    m_membership->setTapDown([](TQTapTextFeild *) {});
    m_membership->setGeometry(224, 102, 200, 18);

    m_couponTap = TQTool::unBorderEditTextField(this);
    m_couponTap->setObjectName(QStringLiteral("couponTap"));
    m_couponTap->setFont(TQTool::FontSize(18));
    m_couponTap->setTextColor(grey);
    ViewLayer::setBackgroundColor(m_couponTap, dark);
    m_couponTap->setStringValue(QStringLiteral("优惠券 >"));
    m_couponTap->setGeometry(224, 136, 90, 20);
    m_couponTap->setCursor(Qt::PointingHandCursor);
    // The label's presses reach eventFilter before the label itself handles them.
    m_couponTap->installEventFilter(this);

    auto *feedback = new QWidget(this);
    feedback->setObjectName(QStringLiteral("feedbackPanel"));
    ViewLayer::setBackgroundColor(feedback, panel);
    feedback->setGeometry(32, 224, 890, 80);
    m_postContents = new QPlainTextEdit(feedback);
    m_postContents->setObjectName(QStringLiteral("postContents"));
    m_postContents->setFrameShape(QFrame::NoFrame);
    m_postContents->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(59,59,59); color: white; }"));
    // Inside the panel of 80 this leaves 10 above and 10 below; to the right it runs up to the
    // panel's edge, 10 + 880 = 890.
    m_postContents->setGeometry(10, 10, 880, 80 - 20);

    m_postButton = TQTapTextFeild::TapTextFeildNormalColor(panel, panel, grey, Qt::white);
    m_postButton->setParent(this);
    m_postButton->setObjectName(QStringLiteral("postButton"));
    m_postButton->setStringValue(QStringLiteral("提交意见反馈"));
    m_postButton->setTapFont(TQTool::FontSize(14));
    m_postButton->setTapDown([](TQTapTextFeild *) {}); // feedback is not sent anywhere
    m_postButton->setGeometry(770, 320, 150, 35);
}

bool TQUserDetailView::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters: the casts to QMouseEvent are valid only once the type is
    // known to be a mouse press, and && stops before them for other events.
    if (watched == m_couponTap && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_couponTap->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        skipCoupon();
        // The press is used up here and the label does not see it. Other events, and presses of
        // other buttons, go on to the base class.
        return true;
    }
    return TQBaseView::eventFilter(watched, event);
}

void TQUserDetailView::skipCoupon()
{
    TQInterfaceSkipManager::shared()->insertAboverVC(std::make_shared<TQCouponVC>());
}

TQUserDetailVC::TQUserDetailVC() = default;

void TQUserDetailVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQUserDetailVCView"));
    // Until the view has loaded, userDetailView() answers null.
    m_userDetailView = new TQUserDetailView(view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_userDetailView);
}
