/*
 * Builds the sidebar and ties the user's state to it. Login, logout and payment notifications
 * refresh the cached user, the membership label and the user's song lists. Clicks on rows mark the
 * row and hand a page to TQInterfaceSkipManager. Edits of song lists go to the service and come
 * back through getMySongMenu, whose reply replaces the lists and rebuilds their rows. Replies are
 * matched against the user they were asked for, because that user may have changed in between.
 */
#include "window/TQMainMenuView.h"
#include "net/TQReplyCode.h"
#include "platform/TQLongLived.h"

#include "account/TQLoginTypeWC.h"
#include "account/TQUserVC.h"
#include "account/TQWindowOnce.h"
#include "controls/TQButton.h"
#include "foundation/ModelMapping.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "library/TQLocalHiresVC.h"
#include "net/HTTPTool.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQMySongMenuVC.h"
#include "songlists/TQRecentPlayVC.h"
#include "window/TQFindMusicView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQLeftEditCell.h"
#include "window/TQMenuRows.h"
#include "window/TQMenuSectionHeader.h"
#include "window/TQUserAvatar.h"
#include "window/WindowLog.h"

#include <QDebug>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <mutex>

namespace {
constexpr int kRowHeight = 48;
constexpr int kHeaderHeight = 40;
constexpr int kWidth = 240;
// The membership label's text ends at least this far from the sidebar's right edge.
constexpr int kTextClearance = 12;
// The size tried first; fitMemberLabel may go down to 12.
constexpr int kMemberFontSize = 14;
} // namespace

TQMainMenuView *TQMainMenuView::make()
{
    return TQLongLived<TQMainMenuView>::make([] { return new TQMainMenuView; });
}

TQMainMenuView *TQMainMenuView::shared()
{
    return TQLongLived<TQMainMenuView>::get("TQMainMenuView", [] { return new TQMainMenuView; });
}

TQMainMenuView::TQMainMenuView()
{
    setObjectName(QStringLiteral("TQMainMenuView"));
    // Must come before setUI, which reads the row names, the pictures and the stored user.
    initData();
    setUI();
    auto *center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, QStringLiteral("LoginSuccess"), [this](const NSNotification &) { loginSuccess(); });
    center->addObserver(this, QStringLiteral("LogoutSuccess"), [this](const NSNotification &) { logoutSuccess(); });
    center->addObserver(this, QStringLiteral("PayResult"),
                        [this](const NSNotification &n) { getPayResult(n.userInfo); });
    center->addObserver(this, QStringLiteral("DeviceFullLogin"), [this](const NSNotification &) { gotoReLogin(); });
    // Covers a user still stored from before; with nobody logged in it returns without a request.
    loginSuccess();
}

void TQMainMenuView::initData()
{
    // The three lists run in parallel, one index per fixed row. didSelectItem tests rows 1 and 2
    // by number, so a change of order here has to be made there too.
    m_menuName = {QStringLiteral("最近播放"), QStringLiteral("我的收藏"), QStringLiteral("本地Hi-Res音乐")};
    m_menuImages = {QStringLiteral("icn_menu_history_normal"), QStringLiteral("icn_menu_heart_normal"),
                    QStringLiteral("icn_menu_local_music_normal")};
    // The third row uses the same picture in both states; only its text colour and mark show that
    // it is selected.
    m_menuSelectImages = {QStringLiteral("icn_menu_history_highlight"), QStringLiteral("icn_menu_heart_highlight"),
                          QStringLiteral("icn_menu_local_music_normal")};
    m_userModel = TQUserManager::shared()->getUserInfo();
    // The reply rebuilds rows inside m_table, which setUI has yet to make, so it has to arrive
    // after the constructor is done.
    getMySongMenu();
}

void TQMainMenuView::setUI()
{
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
    m_userVC = std::make_shared<TQUserVC>();

    auto *topStrip = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(topStrip, QColor(40, 40, 40));
    topStrip->setGeometry(0, 0, kWidth, 24);
    auto *titleStrip = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(titleStrip, QColor(40, 40, 40));
    titleStrip->setGeometry(0, 24, kWidth, 48);
    auto *logo = new QLabel(titleStrip);
    logo->setPixmap(NSImage::imageNamed(QStringLiteral("icon-VeloraHires"), QSize(32, 32)));
    logo->setGeometry(8, 8, 32, 32);
    m_titleLb = TQTool::unBorderEditTextField(titleStrip);
    m_titleLb->setFont(TQTool::FontSize(18));
    m_titleLb->setTextColor(Qt::white);
    m_titleLb->setStringValue(QStringLiteral("CorawaveHi-Res音乐"));
    m_titleLb->setGeometry(48, 15, 200, 18);

    // The two strips above take 24 + 48.
    const int areaTop = 72;
    m_headerBtn = new TQUserAvatar(this);
    m_headerBtn->setGeometry(20, areaTop + 12, 64, 64);
    m_headerBtn->setScaledContents(true);
    // Only the mouse coming in opens the user page; going out is ignored.
    m_headerBtn->setShowInfo([this](bool entered) {
        if (entered)
            openUserInfo();
    });
    m_headerBtn->setTaped([this](bool) { gotoLogin(); });
    if (!m_userModel->userIcon.isEmpty())
        ImageLoader::shared()->loadImage(m_headerBtn, QUrl(m_userModel->userIcon),
                                         [this](const QPixmap &p) { m_headerBtn->setImage(p); });

    // Left margin, avatar and gap: 102, the same sum that changeUserViewWithinfo uses.
    const int nameLeft = 20 + 64 + 18;
    m_nameLb = TQTool::unBorderEditTextField(this);
    m_nameLb->setObjectName(QStringLiteral("nameLb"));
    m_nameLb->setFont(TQTool::FontSize(18));
    m_nameLb->setTextColor(Qt::white);
    m_nameLb->setGeometry(nameLeft, areaTop + 24, kWidth - nameLeft, 18);
    m_plusImage = new QLabel(this); // hidden until a member logs in: drawn when first shown
    m_plusImage->setGeometry(nameLeft, areaTop + 24 + 18 + 10, 12, 12);
    m_plusImage->hide();
    m_memberLb = TQTool::unBorderEditTextField(this);
    m_memberLb->setObjectName(QStringLiteral("memberLb"));
    m_memberLb->setFont(TQTool::FontSize(kMemberFontSize));
    m_memberLb->setTextColor(TQMenuRows::accentColor());
    m_memberLb->setTruncatesTail(true);
    // The label reaches the sidebar's right edge; its text keeps clear of it.
    m_memberLb->setContentsMargins(0, 0, kTextClearance, 0);
    // Starts 12 further right than the name, behind the plus picture: at 114 and 126 wide.
    m_memberLb->setGeometry(nameLeft + 12, areaTop + 24 + 18 + 8, kWidth - nameLeft - 12, 16);

    // Needs the name, the membership label, the plus picture and the avatar, so it stands after
    // them. Without a user it shows the login prompt; with one it changes nothing until the
    // membership arrives.
    changeUserViewWithinfo(nullptr);

    m_separator = new QWidget(this);
    ViewLayer::setBackgroundColor(m_separator, QColor(255, 255, 255, 38));
    // 72 + 12 + 64 + 18 = 166, which puts the entry below at 173 and the top of the scrolling
    // table at 221.
    const int sepTop = areaTop + 12 + 64 + 18;
    m_separator->setGeometry(21, sepTop, kWidth - 42, 1);

    m_findMusicView = new TQFindMusicView(this);
    m_findMusicView->setGeometry(0, sepTop + 1 + 6, kWidth, 48);
    // Matches the page inserted at the end of this method.
    m_findMusicView->setIsSelected(true);
    m_findMusicView->setFindMusic([this] { findMusic(); });

    m_scroll = TQTool::hiddenScrollerArea(this);
    m_scroll->setObjectName(QStringLiteral("menuTable"));
    ViewLayer::setBackgroundColor(m_scroll->viewport(), TQMenuRows::normalColor());
    m_table = new QWidget;
    ViewLayer::setBackgroundColor(m_table, TQMenuRows::normalColor());
    m_scroll->setWidget(m_table);

    m_header0 = new TQMenuSectionHeader(m_table);
    m_header0->setDelegate(this);
    m_header0->textLabel()->setStringValue(QStringLiteral("我的音乐"));
    m_header0->addButton()->hide();
    m_header0->freeTrailBtn()->show();
    m_header1 = new TQMenuSectionHeader(m_table);
    m_header1->setDelegate(this);
    m_header1->textLabel()->setStringValue(QStringLiteral("我的歌单"));
    m_header1->freeTrailBtn()->hide();
    // The fixed rows are made once here; reloadData rebuilds only the song-list rows.
    for (int i = 0; i < m_menuName.size(); ++i) {
        auto *row = new TQLeftCell(m_table);
        row->setObjectName(QStringLiteral("fixedRow%1").arg(i));
        row->menuName()->setText(m_menuName.at(i));
        row->setSelectedImageName(m_menuSelectImages.at(i));
        row->setNormalImageName(m_menuImages.at(i));
        // The index is captured by value, since the loop variable is gone by the time of a click.
        row->clicked = [this, i] { didSelectItem(0, i); };
        m_fixedRows.append(row);
    }
    // Lays out the whole table as well, so both headers and the fixed rows have to exist by now.
    reloadData();

    TQInterfaceSkipManager::shared()->insertAboverMainVC(TQFirstMenuController::shared());
}

void TQMainMenuView::resizeEvent(QResizeEvent *event)
{
    TQView::resizeEvent(event);
    // QRect's bottom() is the last row of pixels inside, hence the 1: an entry at 173 and 48 high
    // has bottom 220, and the table starts at 221.
    const int top = m_findMusicView->geometry().bottom() + 1;
    // The scroll bar sits 15 beyond the sidebar's right edge.
    m_scroll->setGeometry(0, top, width() + 15, qMax(0, height() - top));
}

void TQMainMenuView::reloadData()
{
    // Not deleted on the spot, because this can run from inside a row's own handler: ending an
    // edit leads through addSongMenuNames to here.
    for (const QPointer<TQLeftEditCell> &row : std::as_const(m_listRows))
        if (row)
            row->deleteLater();
    m_listRows.clear();
    const int count = m_menuBottomNames.size() + (m_isEdit ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        auto *row = new TQLeftEditCell(m_table);
        row->setDelegate(this);
        // While a list is being added, the blank row takes place 0 and the rest move down. With 2
        // lists, i = 0, 1, 2 gives index -1, 0, 1.
        const int index = m_isEdit ? i - 1 : i;
        if (index < 0) {
            row->edit()->setText(QString());
            row->setEditable(true);
            row->setObjectName(QStringLiteral("blankRow"));
        } else {
            row->setSongMenuModel(m_menuBottomNames.at(index));
            row->edit()->setText(m_menuBottomNames.at(index)->songMenuName);
            row->setEditable(false);
        }
        // Passes the row's place in the table, not its place in the lists; didSelectItem takes off
        // the blank row again.
        row->clicked = [this, i] { didSelectItem(1, i); };
        // Children added to a parent that is already visible stay hidden until shown.
        row->show();
        m_listRows.append(row);
    }
    layoutTable();
}

void TQMainMenuView::layoutTable()
{
    // The running top of the next item. With 3 fixed rows and 2 lists the table ends at 40 + 144 +
    // 40 + 96 = 320.
    int y = 0;
    m_header0->setGeometry(0, y, kWidth, kHeaderHeight);
    y += kHeaderHeight;
    for (TQLeftCell *row : std::as_const(m_fixedRows)) {
        row->setGeometry(0, y, kWidth, kRowHeight);
        y += kRowHeight;
    }
    m_header1->setGeometry(0, y, kWidth, kHeaderHeight);
    y += kHeaderHeight;
    for (const QPointer<TQLeftEditCell> &row : std::as_const(m_listRows)) {
        row->setGeometry(0, y, kWidth, kRowHeight);
        y += kRowHeight;
    }
    // The height follows the number of rows, so the last one can be scrolled to.
    m_table->resize(kWidth, y);
}

QList<TQLeftEditCell *> TQMainMenuView::songListRows() const
{
    QList<TQLeftEditCell *> rows;
    for (const QPointer<TQLeftEditCell> &row : m_listRows)
        if (row)
            rows.append(row);
    return rows;
}

void TQMainMenuView::markRow(QWidget *row)
{
    // The discover entry and the rows share one selection, so the entry is cleared before a row is
    // marked.
    m_findMusicView->setIsSelected(false);
    // The cast answers null when no row was marked before or the old one is gone. Clicking the
    // same row twice clears it and marks it again.
    if (auto *old = qobject_cast<TQLeftCell *>(m_tempCell.data()))
        old->setIsSelected(false);
    if (auto *cell = qobject_cast<TQLeftCell *>(row))
        cell->setIsSelected(true);
    m_tempCell = row;
}

void TQMainMenuView::didSelectItem(int section, int row)
{
    auto *router = TQInterfaceSkipManager::shared();
    if (section == 0) {
        markRow(m_fixedRows.value(row));
        // Local music opens without a login; the other two fixed rows need a user.
        if (row == 2) {
            router->insertAboverMainVC(TQLocalHiresVC::shared());
            return;
        }
        if (!TQTool::isLoginedByUserId()) {
            TQTool::showAlertWithMsg(QStringLiteral("请登录"));
            return;
        }
        if (row == 1)
            router->insertAboverMainVC(TQCollectionVC::shared());
        else
            router->insertAboverMainVC(TQRecentPlayVC::shared());
        return;
    }
    markRow(m_listRows.value(row));
    // Undoes the shift made in reloadData: with the blank row present, a click on row 1 opens list
    // 0.
    const int index = m_isEdit ? row - 1 : row;
    if (index < 0 || index >= m_menuBottomNames.size())
        return; // the blank row shows no list
    // A new page for every click, unlike the shared pages of the fixed rows.
    auto page = std::make_shared<TQMySongMenuVC>();
    page->setSongMenuModel(m_menuBottomNames.at(index));
    router->insertAboverMainVC(page);
}

// Moves only the mark to the discover entry and opens no page, so it suits a caller that has
// changed the page itself.
void TQMainMenuView::changeFirst()
{
    m_findMusicView->setIsSelected(true);
    if (auto *old = qobject_cast<TQLeftCell *>(m_tempCell.data()))
        old->setIsSelected(false);
}

void TQMainMenuView::findMusic()
{
    // The entry has already marked itself in its mousePressEvent; what remains is to clear the old
    // row and bring up the page.
    if (auto *old = qobject_cast<TQLeftCell *>(m_tempCell.data()))
        old->setIsSelected(false);
    TQInterfaceSkipManager::shared()->insertAboverMainVC(TQFirstMenuController::shared());
}

// Saving and deleting do not touch m_menuBottomNames themselves; both end here and take the lists
// as the service now has them.
void TQMainMenuView::getMySongMenu()
{
    // The request goes out for the stored user; its reply is of no use to anyone else.
    const QString askedFor = TQUserManager::shared()->getUserInfo()->coraWaveId;
    TQHttpTool::request_findUserPlaylist(
        [this, askedFor](const QJsonObject &reply) {
            // A refusal must not empty the section: only a successful reply replaces the lists.
            if (!TQReplyCode::isAccepted(reply))
                return;
            // If user A asked and user B is stored by now, A's lists are dropped.
            if (TQUserManager::shared()->getUserInfo()->coraWaveId != askedFor)
                return;
            const QJsonArray list =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")).toArray();
            m_menuBottomNames = TQSongMenuModel::SongMenuModelsWithDict(list);
            m_menuName = {QStringLiteral("最近播放"), QStringLiteral("我的收藏"), QStringLiteral("本地Hi-Res音乐")};
            reloadData();
        },
        [](const HTTPError &) { qCDebug(cwWindow) << "getMySongMenu fail"; }, this);
}

void TQMainMenuView::addSongMenuName()
{
    // One blank row at a time: another request while it is open is ignored.
    if (m_isEdit)
        return;
    // Set first, because reloadData reads it to decide on the blank row.
    m_isEdit = true;
    reloadData();
}

void TQMainMenuView::addSongMenuNames(const QString &name, const QVariant &songMenuId)
{
    m_isEdit = false;
    // An empty name cancels: a blank row disappears, and a renamed row gets its stored name back
    // from the model. No request is made.
    if (name.isEmpty()) {
        reloadData();
        return;
    }
    // The list's id as the service gave it (none for a new list: 0).
    TQHttpTool::request_saveUserPlaylistName(
        name, TQServiceId::fromVariant(songMenuId), QString(), [this](const QJsonObject &) { getMySongMenu(); },
        [](const HTTPError &) { qCDebug(cwWindow) << "saveUserPlaylist fail"; }, this);
}

void TQMainMenuView::deleteSongMenuName(const TQSongMenuModelPtr &model)
{
    if (!model)
        return;
    // The request takes a list of ids and gets this one alone.
    TQHttpTool::request_deleteUserPlaylist(
        {TQServiceId::fromVariant(model->playlistId)},
        [this](const QJsonObject &reply) {
            // A refused deletion leaves the rows as they are.
            if (TQReplyCode::isAccepted(reply))
                getMySongMenu();
        },
        [](const HTTPError &) { qCDebug(cwWindow) << "deleteUserPlaylist fail"; }, this);
}

bool TQMainMenuView::isLoggedIn() const
{
    // Answers from the cached model, not from TQUserManager, so m_userModel has to be read anew
    // after each login or logout before this is asked.
    return m_userModel && !m_userModel->coraWaveId.isEmpty();
}

// The grade picks the text first, then a trial name overrides it. Grade 200 gives the PLUS text,
// but grade 200 named "体验会员" gives "体验会员". With another grade and no trial name, the previous text
// stays.
QString TQMainMenuView::membershipLabel(qint64 grade, const QString &gradeName, const QString &previous)
{
    QString text = previous;
    if (grade == 100)
        text = QStringLiteral("Corawave会员");
    else if (grade == 200)
        text = QStringLiteral("CorawavePLUS会员");
    if (gradeName == QStringLiteral("体验会员") || gradeName == QStringLiteral("体验PLUS会员"))
        text = gradeName;
    return text;
}

// Shows one of three states: logged out, with prompt and default picture; logged in without a
// grade name, with an offer to join; or logged in as a member, with label and plus picture. The
// cached user decides the first, msm the other two.
void TQMainMenuView::changeUserViewWithinfo(const TQUserMembershipModelPtr &msm)
{
    const int nameLeft = 20 + 64 + 18;
    // Derived from the name label: at 96 and 18 high its bottom is 113, so this gives 122, the
    // same top as in setUI.
    const int labelTop = m_nameLb->geometry().bottom() + 1 + 8;
    if (!isLoggedIn()) {
        m_nameLb->setStringValue(QStringLiteral("去登录"));
        m_memberLb->setStringValue(QStringLiteral(""));
        m_plusImage->hide();
        m_headerBtn->setImage(NSImage::imageNamed(QStringLiteral("icn_menu_account profile"), QSize(64, 64)));
        return;
    }
    // Logged in, but the membership is not known yet: what is on display stays until loginSuccess
    // has its reply.
    if (!msm)
        return;
    // Our text fields keep their text for a null value: a missing name shows as empty.
    m_nameLb->setStringValue(m_userModel->userName.isNull() ? QStringLiteral("") : m_userModel->userName);
    if (!m_userModel->userIcon.isEmpty())
        ImageLoader::shared()->loadImage(m_headerBtn, QUrl(m_userModel->userIcon),
                                         [this](const QPixmap &p) { m_headerBtn->setImage(p); });
    if (msm->gradeName.isEmpty()) {
        m_memberLb->setStringValue(QStringLiteral("开通会员"));
        m_plusImage->hide();
        // No plus picture here, so the label starts level with the name and gains its 12 pixels.
        m_memberLb->setGeometry(nameLeft, labelTop, width() - nameLeft, 16);
        fitMemberLabel();
        return;
    }
    // The text now on display is passed as the fallback for a grade that has no label of its own.
    m_memberLb->setStringValue(membershipLabel(msm->grade, msm->gradeName, m_memberLb->stringValue()));
    // The picture is made the first time it is needed and kept for later logins.
    if (m_plusImage->pixmap().isNull())
        m_plusImage->setPixmap(NSImage::imageNamed(QStringLiteral("icn_indicator_album_pro"), QSize(12, 12)));
    m_plusImage->show();
    // The geometry is set before fitting, since the fit measures against the label's width.
    m_memberLb->setGeometry(nameLeft + 12, labelTop, width() - nameLeft - 12, 16);
    fitMemberLabel();
}

void TQMainMenuView::fitMemberLabel()
{
    // The longest labels ("CorawavePLUS会员") take a smaller size rather than run to the edge;
    // past the smallest they are cut at the end.
    for (int size = kMemberFontSize; size >= kMemberFontSize - 2; --size) {
        // Tries 14, 13 and 12 and stops at the first that fits. Starting from the top each time
        // lets a short label grow back after a long one. The width comes from contentsRect, so the
        // right margin set in setUI is already taken off.
        m_memberLb->setFont(TQTool::FontSize(size));
        if (m_memberLb->fontMetrics().horizontalAdvance(m_memberLb->stringValue())
            <= m_memberLb->contentsRect().width())
            return;
    }
}

// Reads the stored user and asks for the membership. It serves the start of the program, the login
// notification and a successful payment alike, so it has to bear being run again for the same
// user.
void TQMainMenuView::loginSuccess()
{
    m_userModel = TQUserManager::shared()->getUserInfo();
    if (!isLoggedIn())
        return;
    // Captured by value, so the reply can be compared with whoever is logged in when it arrives.
    const QString askedFor = m_userModel->coraWaveId;
    TQHttpTool::request_userMembershipInfoSuccess(
        [this, askedFor](const QJsonObject &reply) {
            // A refusal must not wipe the stored membership: only a successful reply is applied.
            if (!TQReplyCode::isAccepted(reply)) {
                qCDebug(cwWindow) << "request_userMembershipInfoSuccess refused";
                return;
            }
            // A reply for a user who has logged out (or been replaced) meanwhile is stale.
            if (!isLoggedIn() || m_userModel->coraWaveId != askedFor) {
                qCDebug(cwWindow) << "request_userMembershipInfoSuccess stale";
                return;
            }
            const QJsonObject content = reply.value(QStringLiteral("content")).toObject();
            m_msm = ModelMapping::objectWithKeyValues<TQUserMembershipModel>(content.toVariantMap());
            qCDebug(cwWindow) << "membership" << m_msm->grade << m_msm->gradeName;
            // Relies on m_userModel being current, which the stale test above has just confirmed.
            changeUserViewWithinfo(m_msm);
            getMySongMenu();
            TQUserManager::shared()->saveUserMembership(content);
            // Posted after the membership is saved, so observers that read the stored data find
            // the new one.
            NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccessFixDate"));
            // The outcome is only logged; nothing on display depends on it.
            TQHttpTool::request_LoginRegister(
                [](const QJsonObject &) { qCDebug(cwWindow) << "loginSuccess request_LoginRegister success"; },
                [](const HTTPError &) { qCDebug(cwWindow) << "loginSuccess request_LoginRegister fail"; }, this);
        },
        [](const HTTPError &) {
            // A failed refresh for a user who is still logged in stays silent; the alert is for a
            // login that left no user.
            if (!TQTool::isLoginedByUserId())
                TQTool::showAlertWithMsg(QStringLiteral("登录失败!"));
        },
        this);
}

void TQMainMenuView::logoutSuccess()
{
    // The user page may be open over the avatar, and it belongs to the user who is leaving.
    TQPopoverManager::shared()->hidePopover();
    TQUserManager::shared()->logOut();
    // Read again after logOut(), since isLoggedIn() looks at this copy and the next line depends
    // on it to show the login prompt.
    m_userModel = TQUserManager::shared()->getUserInfo();
    changeUserViewWithinfo(nullptr);
    // The lists were the user's who left: gone now, whatever the refetch answers.
    m_menuBottomNames.clear();
    // A half-typed new list goes too; without this the rebuild would put its blank row back.
    m_isEdit = false;
    reloadData();
    getMySongMenu();
}

void TQMainMenuView::getPayResult(const QVariantMap &info)
{
    // A missing key reads as false and so counts as a failed payment. After a success the
    // membership is fetched anew, as the grade may have changed.
    if (info.value(QStringLiteral("payResult")).toBool())
        loginSuccess();
    else
        TQTool::showAlertWithMsg(QStringLiteral("支付失败"));
}

void TQMainMenuView::gotoReLogin()
{
    // An open login type window comes to the front; it is not replaced while it is open.
    TQShowOneWindow(m_loginWC);
}

void TQMainMenuView::gotoLogin()
{
    // A click on the avatar does nothing for a logged-in user. gotoReLogin has no such test, so
    // the DeviceFullLogin notification opens the window even with a user still stored.
    if (!isLoggedIn())
        gotoReLogin();
}

void TQMainMenuView::openUserInfo()
{
    // Hovering over the avatar opens nothing until somebody is logged in.
    if (!isLoggedIn())
        return;
    // Attached to the avatar's own rectangle. The page was made once in setUI and is used again
    // for every opening; the two empty functions mean that nothing here reacts to what the popover
    // reports.
    TQPopoverManager::shared()->showPopoverVC(
        m_userVC, m_headerBtn->rect(), m_headerBtn, 1, TQUserVC::contentSize(), [](int, const QString &) {}, [] {});
}
