#pragma once
// The one sidebar: logo and title, the user area, "发现音乐", "我的音乐" and the user's song lists.
#include "foundation/TQUserMembershipModel.h"
#include "foundation/TQUserModel.h"
#include "foundation/TQView.h"
#include "window/TQMenuDelegates.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLabel;
class QScrollArea;
class TQBaseTextField;
class TQFindMusicView;
class TQLeftCell;
class TQLeftEditCell;
class TQMenuSectionHeader;
class TQUserAvatar;
class TQUserVC;
class TQLoginTypeWC;

class TQMainMenuView : public TQView, public TQAddSongMenuDelegate, public TQLeftOperationDelegate
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQMainMenuView *make();
    static TQMainMenuView *shared();

    // The user's own song lists as last fetched; read afresh by every "add to song list" menu.
    QList<TQSongMenuModelPtr> menuBottomNames() const { return m_menuBottomNames; }
    QStringList menuName() const { return m_menuName; }
    bool isEdit() const { return m_isEdit; }

    void changeFirst();
    void findMusic();
    void getMySongMenu();
    void addSongMenuName() override;
    void addSongMenuNames(const QString &name, const QVariant &songMenuId) override;
    void deleteSongMenuName(const TQSongMenuModelPtr &model) override;

    // The user area for the sidebar's user copy and the given membership record (or none).
    void changeUserViewWithinfo(const TQUserMembershipModelPtr &msm);
    void loginSuccess();
    void logoutSuccess();
    void getPayResult(const QVariantMap &info);
    void gotoReLogin();
    void openUserInfo();
    void gotoLogin();

    // Clicking a table row: section 0 the fixed rows, section 1 the song lists.
    void didSelectItem(int section, int row);

    // The label text for a membership record with a grade name, starting from the label's text.
    static QString membershipLabel(qint64 grade, const QString &gradeName, const QString &previous);
    // A reply counts only when its "result"."code" is "1".

    TQBaseTextField *nameLb() const { return m_nameLb; }
    TQBaseTextField *memberLb() const { return m_memberLb; }
    QLabel *plusImage() const { return m_plusImage; }
    TQUserAvatar *headerBtn() const { return m_headerBtn; }
    // The user popover's page, made once and shown at every hover of the avatar.
    TQUserVC *userVC() const { return m_userVC.get(); }
    TQFindMusicView *findMusicView() const { return m_findMusicView; }
    TQLeftCell *fixedRow(int i) const { return m_fixedRows.value(i); }
    QList<TQLeftEditCell *> songListRows() const;
    TQMenuSectionHeader *header(int section) const { return section == 0 ? m_header0 : m_header1; }
    QWidget *tempCell() const { return m_tempCell; }
    TQLoginTypeWC *loginWC() const { return m_loginWC.get(); }
    TQUserModelPtr userModel() const { return m_userModel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQMainMenuView();
    void initData();
    void setUI();
    void reloadData();
    void layoutTable();
    void fitMemberLabel();
    bool isLoggedIn() const;
    void markRow(QWidget *row);

    TQBaseTextField *m_titleLb = nullptr;
    TQUserAvatar *m_headerBtn = nullptr;
    TQBaseTextField *m_nameLb = nullptr;
    TQBaseTextField *m_memberLb = nullptr;
    QLabel *m_plusImage = nullptr;
    QPointer<QWidget> m_tempCell;
    std::shared_ptr<TQLoginTypeWC> m_loginWC;
    TQUserMembershipModelPtr m_msm;
    std::shared_ptr<TQUserVC> m_userVC;
    bool m_isEdit = false;
    TQUserModelPtr m_userModel;
    TQFindMusicView *m_findMusicView = nullptr;
    QList<TQSongMenuModelPtr> m_menuBottomNames;
    QStringList m_menuName, m_menuImages, m_menuSelectImages;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_table = nullptr;
    QWidget *m_separator = nullptr;
    TQMenuSectionHeader *m_header0 = nullptr;
    TQMenuSectionHeader *m_header1 = nullptr;
    QList<TQLeftCell *> m_fixedRows;
    QList<QPointer<TQLeftEditCell>> m_listRows;
};
