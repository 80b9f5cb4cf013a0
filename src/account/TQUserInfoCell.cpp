/*
 * Builds menu rows 46 high. The common base draws title, arrow and dividing line, swaps the
 * background on hover and then calls a hook, which one kind of row uses to announce that a QR
 * image should show or hide. The membership row reads the stored membership when built and again
 * on each date notice, and places its text anew after a resize or a change of text, because its
 * width depends on both. The exit row does without the hover base and has just a centred title.
 */
#include "account/TQUserInfoCell.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"

#include <QLabel>

namespace {
constexpr int kCellHeight = 46;
const QColor kCellColor(59, 59, 59);
const QColor kCellHoverColor(100, 100, 100);
const QColor kCellTextColor(171, 171, 171);

// The top that centres an item in a row: for a height of 14 it is (46 - 14) / 2 = 16.
int cellCentred(int height)
{
    return (kCellHeight - height) / 2;
}
} // namespace

TQUserHoverCell::TQUserHoverCell(int titleWidth)
{
    resize(260, kCellHeight);
    ViewLayer::setBackgroundColor(this, kCellColor);
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(TQTool::FontSize(14));
    m_title->setTextColor(kCellTextColor);
    m_title->setGeometry(16, cellCentred(14), titleWidth, 14);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(NSImage::imageNamed(QStringLiteral("icn_button_content_next_normal"), QSize(18, 18)));
    // Arrow and line get no geometry here; both depend on the row's width and are placed in
    // resizeEvent.
    m_arrow = arrow;
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
}

void TQUserHoverCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps 16 free at the right of the 18 wide arrow: in a row of 260 it starts at x 226.
    m_arrow->setGeometry(width() - 16 - 18, (height() - 18) / 2, 18, 18);
    m_line->setGeometry(0, height() - 2, width(), 1);
}

void TQUserHoverCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    ViewLayer::setBackgroundColor(this, kCellHoverColor);
    hoverChanged(true);
}

void TQUserHoverCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    ViewLayer::setBackgroundColor(this, kCellColor);
    hoverChanged(false);
}

TQUserInfoOneCell::TQUserInfoOneCell() : TQUserHoverCell(60)
{
    m_openM = new TQTapTextFeild(this);
    m_openM->setObjectName(QStringLiteral("openM"));
    m_openM->setNormalBackgroundColor(Qt::transparent);
    m_openM->setSelectBackgroundColor(Qt::transparent);
    m_openM->setNormalTextColor(kCellTextColor);
    m_openM->setSelectTextColor(kCellTextColor);
    m_openM->setTapFont(TQTool::FontSize(12));
    m_openM->setAlignMent(Qt::AlignLeft | Qt::AlignVCenter);
    // The clear background now, not only after a tap: the row's hover colour shows through.
    m_openM->setIsSelected(false);
    // Fills the text from the store at once; a row built after the login would otherwise stay
    // empty until the next notice.
    loginSuccess();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("LoginSuccessFixDate"),
                                                       [this](const NSNotification &) { loginSuccess(); });
}

TQUserInfoOneCell::~TQUserInfoOneCell()
{
    // The observer's callback captures this row, so it must not outlive it.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TQUserInfoOneCell *TQUserInfoOneCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQUserInfoOneCell>(table, QStringLiteral("TQUserInfoOneCell"));
}

void TQUserInfoOneCell::resizeEvent(QResizeEvent *event)
{
    TQUserHoverCell::resizeEvent(event);
    placeOpenM();
}

void TQUserInfoOneCell::placeOpenM()
{
    // Ends where the arrow starts; a text longer than 80 reaches further left, up to the title.
    const int right = width() - 34;
    const int needed = m_openM->tapText()->fontMetrics().horizontalAdvance(m_openM->stringValue()) + 2;
    // The 16 + 60 + 4 are the title's left edge, its width and a gap, so the 60 has to match the
    // width given to the base constructor. In a row of 260, right is 226 and the limit 146: a need
    // of 62 gives 80, 120 stays 120, and 200 is cut to 146. In a row narrower than 194 the minimum
    // of 80 wins over the limit.
    const int w = qMax(80, qMin(needed, right - (16 + 60 + 4)));
    m_openM->setGeometry(right - w, cellCentred(14), w, 14);
}

// Runs at construction as well as on the notice. With a grade name it shows the end date,
// otherwise the invitation to join.
void TQUserInfoOneCell::loginSuccess()
{
    const TQUserMembershipModelPtr m = TQUserManager::shared()->getUserMembership();
    if (m && !m->gradeName.isEmpty()) {
        // A membership without an end date counts as 0.0.0, which avoids reading through a null
        // pointer.
        const qint64 y = m->endDate ? m->endDate->year : 0, mo = m->endDate ? m->endDate->month : 0,
                     d = m->endDate ? m->endDate->day : 0;
        m_openM->setStringValue(QStringLiteral("%1.%2.%3到期").arg(y).arg(mo).arg(d));
    } else {
        m_openM->setStringValue(QStringLiteral("开通会员"));
        m_openM->setTapDown([](TQTapTextFeild *) {});
    }
    // The new text may need another width, and no resize event follows from changing it.
    placeOpenM();
}

TQUserInfoTwoCell::TQUserInfoTwoCell() : TQUserHoverCell(80)
{
}

TQUserInfoTwoCell *TQUserInfoTwoCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQUserInfoTwoCell>(table, QStringLiteral("TQUserInfoTwoCell"));
}

// Rows of this class are told apart by their title alone: only the one with this exact text posts
// the notice, on entering and on leaving. Changing the title where it is set would silence it.
void TQUserInfoTwoCell::hoverChanged(bool entered)
{
    // The value is the QR image's hidden flag: 0 shows it.
    if (m_title->stringValue() == QStringLiteral("关注公众号"))
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("TQQRCode"), nullptr,
                                                                    {{QStringLiteral("isShow"), entered ? 0 : 1}});
}

TQUserExitCell::TQUserExitCell()
{
    resize(260, kCellHeight);
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(TQTool::FontSize(14));
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStringValue(QStringLiteral("退出登录"));
}

TQUserExitCell *TQUserExitCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQUserExitCell>(table, QStringLiteral("TQUserExitCell"));
}

void TQUserExitCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The title spans the whole row, so its centred alignment centres the text in the row at each
    // width.
    m_title->setGeometry(0, cellCentred(14), width(), 14);
}
