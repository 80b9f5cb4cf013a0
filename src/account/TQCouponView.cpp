/*
 * Builds the coupon page's widgets and runs its requests: redeeming a code, activating a coupon
 * and fetching the lists again. A change to m_couponArr is followed by reloadData, which gives
 * m_sight the number of cards and their frames; m_sight then asks for cards through its make
 * callback and returns them through release. Taps on the cards come back through the delegate
 * method couponViewActive. Replies to list requests are matched against the load number from
 * beginLoad, which the page's controller uses too.
 */
#include "account/TQCouponView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQViewsInSight.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "net/TQReplyCode.h"
#include "platform/NSNotificationCenter.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
// The header ends at 48, the redeem row starts at 78, and the grid starts at 78 + 60 + 30 = 168.
constexpr int kCouponHeaderHeight = 48, kCouponRedeemTop = 48 + 30, kCouponRedeemHeight = 60,
              kCouponGridTop = kCouponRedeemTop + 60 + 30;
// Columns repeat every 428 + 30 = 458 pixels and rows every 162 + 32 = 194. columnsForWidth in the
// header writes out the same card width, spacing and double inset (64) as plain numbers, so both
// places must change together.
constexpr int kCouponCardW = 428, kCouponCardH = 162, kCouponLineSpacing = 32, kCouponItemSpacing = 30,
              kCouponInset = 32;

// A reply without "content" or "items" gives an empty list, as each missing level reads as an
// empty value.
QList<TQCouponModelPtr> couponItems(const QJsonObject &reply)
{
    return TQCouponModel::CouponModelsWithDict(
        reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")));
}
} // namespace

TQCouponView::TQCouponView(QWidget *parent) : TQBaseView(parent)
{
    m_header = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_header, QColor(40, 40, 40));
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_header);
    title->setStringValue(QStringLiteral("优惠券"));
    title->setFont(TQTool::FontSize(24));
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setGeometry(32, (kCouponHeaderHeight - 24) / 2, 150, 24);
    m_headerLine = TQTool::splitLine(m_header);
    ViewLayer::setBackgroundColor(m_headerLine, QColor(255, 255, 255, 38));

    m_redeem = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_redeem, QColor(40, 40, 40));
    auto *box = new QWidget(m_redeem);
    box->setObjectName(QStringLiteral("couponInputBox"));
    box->setStyleSheet(QStringLiteral("#couponInputBox { background: rgb(59,59,59); border-radius: 5px; }"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setGeometry(32, 0, 430, kCouponRedeemHeight);
    m_couponText = new QLineEdit(box);
    m_couponText->setObjectName(QStringLiteral("couponText"));
    m_couponText->setFrame(false);
    m_couponText->setFont(TQTool::FontSize(14));
    m_couponText->setPlaceholderText(QStringLiteral("请输入优惠券兑换码"));
    m_couponText->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: rgb(171,171,171); }"));
    QPalette p = m_couponText->palette();
    p.setColor(QPalette::PlaceholderText, QColor(171, 171, 171));
    m_couponText->setPalette(p);
    m_couponText->setGeometry(15, (kCouponRedeemHeight - 16) / 2, 430 - 30, 16);

    const QColor grey(100, 100, 100);
    m_exchange = TQTapTextFeild::TapTextFeildNormalColor(grey, grey, Qt::white, Qt::white);
    m_exchange->setParent(m_redeem);
    m_exchange->setObjectName(QStringLiteral("exchange"));
    m_exchange->setStringValue(QStringLiteral("兑换"));
    m_exchange->setGeometry(32 + 430 + 20, 0, 120, kCouponRedeemHeight);
    ViewLayer::setCornerRadius(m_exchange, 5);
    m_exchange->setTapDown([this](TQTapTextFeild *) { exchangeCouponCode(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("couponView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget takes ownership. The scroll area does not resize
    // its widget by default, so layoutCards has to set the grid's size.
    m_grid = new QWidget;
    ViewLayer::setBackgroundColor(m_grid, QColor(40, 40, 40));
    m_scroll->setWidget(m_grid);
    ViewLayer::setBackgroundColor(m_scroll->viewport(), QColor(40, 40, 40));
    m_sight = new TQViewsInSight(m_grid);
    // The index refers to m_couponArr, so the array must be replaced before reloadData announces a
    // new count. A spare card is preferred to a new one, and setCouponModel overwrites what it
    // showed before.
    m_sight->make = [this](int i) {
        TQCouponViewItem *card = m_spare.isEmpty() ? new TQCouponViewItem(m_grid) : m_spare.takeLast();
        card->setDelegate(this);
        card->setCouponModel(m_couponArr.at(i));
        return card;
    };
    // A released card is hidden, not deleted. It remains a child of the grid and waits in m_spare
    // for the next make.
    m_sight->release = [this](QWidget *card) {
        card->hide();
        m_spare.append(static_cast<TQCouponViewItem *>(card));
    };
}

void TQCouponView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kCouponHeaderHeight);
    m_headerLine->setGeometry(0, kCouponHeaderHeight - 2, width(), 1);
    m_redeem->setGeometry(0, kCouponRedeemTop, width(), kCouponRedeemHeight);
    // The scroll area is 15 pixels wider than the view, and the columns are counted from that
    // wider viewport. A view 600 high leaves 432 for the grid; one lower than 168 leaves 0 rather
    // than a negative height. layoutCards comes after this because it reads the viewport's width.
    m_scroll->setGeometry(0, kCouponGridTop, width() + 15, qMax(0, height() - kCouponGridTop));
    layoutCards();
}

void TQCouponView::setCouponArr(const QList<TQCouponModelPtr> &coupons)
{
    m_couponArr = coupons;
    reloadData();
}

void TQCouponView::reloadData()
{
    // Both callbacks read the grid's width when they are called, not now, so they still give the
    // right places after a resize changes the number of columns.
    m_sight->setLayout(
        int(m_couponArr.size()), [this](int i) { return frameOfCard(i); },
        [this](const QRect &r) {
            const int columns = columnsForWidth(m_grid->width());
            const int line = kCouponCardH + kCouponLineSpacing;
            // Turns a visible rectangle into the first and last index of the rows it touches. With
            // two columns, a top of 200 and a bottom of 500 touch rows 1 to 2, giving indexes 2 to
            // 5. The last index can lie beyond the last coupon.
            return qMakePair(qMax(0, r.top() / line) * columns, (r.bottom() / line + 1) * columns - 1);
        });
    layoutCards();
}

// Cards fill each row from left to right. With two columns, index 3 is column 1 of row 1, so its
// corner is at x = 32 + 458 = 490 and y = 194.
QRect TQCouponView::frameOfCard(int index) const
{
    const int columns = columnsForWidth(m_grid->width());
    return QRect(kCouponInset + (index % columns) * (kCouponCardW + kCouponItemSpacing),
                 (index / columns) * (kCouponCardH + kCouponLineSpacing), kCouponCardW, kCouponCardH);
}

QList<TQCouponViewItem *> TQCouponView::cards() const
{
    QList<int> shown = m_sight->liveIndexes();
    // Sorted here so that grid order does not depend on the order in which m_sight reports its
    // indexes.
    std::sort(shown.begin(), shown.end());
    QList<TQCouponViewItem *> out;
    for (int i : std::as_const(shown))
        out.append(cardAt(i));
    return out;
}

TQCouponViewItem *TQCouponView::cardAt(int index) const
{
    return static_cast<TQCouponViewItem *>(m_sight->viewAt(index));
}

void TQCouponView::layoutCards()
{
    const int w = m_scroll->viewport()->width();
    const int columns = columnsForWidth(w);
    const int n = int(m_couponArr.size());
    // Rounds up to whole rows: 5 coupons in 2 columns need (5 + 1) / 2 = 3 rows, 3 * 162 + 2 * 32
    // = 550 pixels high. The spacing lies only between rows, so without the test for zero rows an
    // empty list would give a height of -32.
    const int rows = (n + columns - 1) / columns;
    // Placed again by the grid's new size (the columns follow its width).
    m_grid->resize(w, rows ? rows * kCouponCardH + (rows - 1) * kCouponLineSpacing : 0);
}

void TQCouponView::setData()
{
    // The new number is taken before the grid is emptied, so a reply still on its way cannot
    // refill it.
    const quint64 load = beginLoad();
    setCouponArr({});
    QPointer<TQCouponView> self(this);
    TQHttpTool::request_GetCouponsGrade(
        0,
        [self, load](const QJsonObject &reply) {
            if (!self || !self->isCurrentLoad(load))
                return;
            // Appends to the list emptied above. The second request starts only after this reply,
            // which keeps the discount coupons in front; if this one fails, the experience coupons
            // are not asked for.
            self->setCouponArr(self->m_couponArr + couponItems(reply));
            TQHttpTool::request_GetExperienceCouponsSuccess(
                [self, load](const QJsonObject &reply) {
                    if (self && self->isCurrentLoad(load))
                        self->setCouponArr(self->m_couponArr + couponItems(reply));
                },
                [](const HTTPError &) {}, self);
        },
        [](const HTTPError &) {}, this);
}

void TQCouponView::exchangeCouponCode()
{
    QPointer<TQCouponView> self(this);
    TQHttpTool::request_exchangeCouponCode(
        m_couponText->text(),
        [self](const QJsonObject &reply) {
            if (!self)
                return;
            const QJsonValue error = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("error"));
            // The error text is tested before the reply code, so a reply carrying a reason counts
            // as refused whatever its code says.
            if (error.isString() && !error.toString().isEmpty()) {
                TQTool::showTextOnlyProgressHUD(error.toString(), self);
            } else if (TQReplyCode::isAccepted(reply)) {
                TQTool::showTextOnlyProgressHUD(QStringLiteral("兑换成功"), self);
                // The lists are fetched again because nothing is read from this reply to build the
                // new coupon's card.
                self->setData();
            } else {
                // Refused without a reason: never reported as a success.
                TQTool::showTextOnlyProgressHUD(QStringLiteral("兑换失败"), self);
            }
        },
        [](const HTTPError &) {}, this);
}

// Called by a card's tap with the coupon it shows. The coupon is captured by the callback, so it
// outlives a card that is given another one before the reply comes.
void TQCouponView::couponViewActive(const TQCouponModelPtr &coupon)
{
    if (!coupon)
        return;
    QPointer<TQCouponView> self(this);
    TQHttpTool::request_activeCouponCode(
        QString::number(coupon->couponId),
        [self, coupon](const QJsonObject &reply) {
            // Only the JSON boolean true counts; 1 or the text "true" does not.
            if (reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("isSuccessful"))
                != QJsonValue(true))
                return;
            if (self) {
                TQTool::showTextOnlyProgressHUD(QStringLiteral("激活成功"), self);
                // Shared pointers compare by address, so this removes the very object the card
                // held, not another one with the same id.
                self->m_couponArr.removeOne(coupon);
                self->reloadData();
            }
            // Posted even when the view is gone. A coupon page that is still open hears it as
            // well, and keeps its grid as long as the user id is the same.
            NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccess"));
        },
        // No context: a late success still tells the sidebar of the new membership.
        [](const HTTPError &) {});
}
