#pragma once
// The account page: avatar, name, membership, the coupons link and a feedback box. It shows the
// stored user and membership, read again whenever someone logs in or out.
#include "foundation/TQBaseView.h"
#include "foundation/TQViewController.h"

class QLabel;
class QPlainTextEdit;
class TQBaseTextField;
class TQTapTextFeild;

class TQUserDetailView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQUserDetailView(QWidget *parent = nullptr);

    QLabel *avatar() const { return m_avatar; }
    TQBaseTextField *nickName() const { return m_nickName; }
    TQTapTextFeild *membershipLine() const { return m_membership; }
    TQBaseTextField *couponTap() const { return m_couponTap; }
    TQTapTextFeild *postButton() const { return m_postButton; }
    QPlainTextEdit *postContents() const { return m_postContents; }
    // Pushes a new coupon page over this one.
    void skipCoupon();

    // "体验会员 - 2025.3.7到期", or the invitation when there is no membership.
    static QString membershipText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUI();
    void showUser();

    QLabel *m_avatar = nullptr;
    TQBaseTextField *m_nickName = nullptr;
    TQTapTextFeild *m_membership = nullptr;
    TQBaseTextField *m_couponTap = nullptr;
    TQTapTextFeild *m_postButton = nullptr;
    QPlainTextEdit *m_postContents = nullptr;
};

class TQUserDetailVC : public TQViewController
{
    Q_OBJECT
public:
    TQUserDetailVC();
    TQUserDetailView *userDetailView() const { return m_userDetailView; }

protected:
    void viewDidLoad() override;

private:
    TQUserDetailView *m_userDetailView = nullptr;
};
