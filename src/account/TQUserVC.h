#pragma once
// The user popover's page: five 46-high rows (account, member centre, coupons, the official
// account with its QR code on hover, log out). Built the first time it is shown, then reused.
#include "foundation/TQTableView.h"
#include "foundation/TQViewController.h"

#include <QStringList>

class TQUserVC : public TQViewController, public TQTableViewDataSource
{
    Q_OBJECT
public:
    TQUserVC();

    static constexpr int kRowHeight = 46;
    static constexpr int kWidth = 260;
    // The popover's content size: every row shows, log-out included.
    static QSize contentSize() { return QSize(kWidth, 5 * kRowHeight); }

    TQTableView *userInfoView() const { return m_table; }
    const QStringList &titles() const { return m_titles; }

    int numberOfRows(TQTableView *) override { return int(m_titles.size()); }
    int heightOfRow(TQTableView *, int) override { return kRowHeight; }
    QWidget *viewForRow(TQTableView *table, int row) override;
    bool shouldSelectRow(TQTableView *table, int row) override;

    // The log-out row: stores the empty user, then tells everyone.
    void logout();

protected:
    void viewDidLoad() override;

private:
    void setData();
    void setUI();

    TQTableView *m_table = nullptr;
    QStringList m_titles;
};
