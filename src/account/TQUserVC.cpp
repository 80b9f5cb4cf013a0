#include "account/TQUserVC.h"

#include "account/TQCouponVC.h"
#include "account/TQUserDetailVC.h"
#include "account/TQUserInfoCell.h"
#include "account/TQWebWindows.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"

TQUserVC::TQUserVC() = default;

void TQUserVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    setData();
    setUI();
}

void TQUserVC::setData()
{
    m_titles = {QStringLiteral("我的账户"), QStringLiteral("会员中心"), QStringLiteral("优惠券"),
                QStringLiteral("关注公众号"), QString()};
}

void TQUserVC::setUI()
{
    // The page is as tall as its rows, so the log-out row shows without scrolling.
    view()->resize(contentSize());
    ViewLayer::setBackgroundColor(view(), QColor(59, 59, 59));
    m_table = new TQTableView(view());
    m_table->setObjectName(QStringLiteral("userInfoView"));
    m_table->setBackgroundColor(QColor(59, 59, 59));
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setGeometry(0, 0, kWidth, contentSize().height());
    m_table->setDataSource(this);
    m_table->reloadData();
}

QWidget *TQUserVC::viewForRow(TQTableView *table, int row)
{
    if (row == 1) {
        TQUserInfoOneCell *cell = TQUserInfoOneCell::cellWithTableView(table);
        cell->title()->setStringValue(m_titles.at(1));
        return cell;
    }
    if (row == 4)
        return TQUserExitCell::cellWithTableView(table);
    TQUserInfoTwoCell *cell = TQUserInfoTwoCell::cellWithTableView(table);
    cell->title()->setStringValue(m_titles.value(row));
    cell->setRow(row);
    return cell;
}

bool TQUserVC::shouldSelectRow(TQTableView *, int row)
{
    switch (row) {
    case 0:
        TQInterfaceSkipManager::shared()->insertAboverVC(std::make_shared<TQUserDetailVC>());
        break;
    case 2:
        // The coupons become the main page; open overlays go.
        TQInterfaceSkipManager::shared()->insertAboverMainVC(std::make_shared<TQCouponVC>());
        break;
    case 1:
        // The program's one member window: an open one only comes forward, with its payment.
        TQWebWindows::showMemberWindow();
        break;
    case 4:
        logout();
        break;
    default:
        break;
    }
    return false;
}

void TQUserVC::logout()
{
    // Only the user record here; the sidebar clears the membership when it hears of the log-out.
    TQUserManager::shared()->saveUserInfo(TQUserModel::UserModelWithDict({})->dictionaryWithValues());
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LogoutSuccess"));
}
