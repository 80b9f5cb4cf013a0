#pragma once
// The content of the popover that asks into which of the user's own song lists the chosen
// tracks go: one row per list, the pick handed to the owner's callback.
#include "foundation/TQTableView.h"
#include "foundation/TQViewController.h"

#include <QList>
#include <functional>
#include <memory>

class TQSongMenuModel;

class TQSongMenusVC : public TQViewController, public TQTableViewDataSource
{
    Q_OBJECT
public:
    using ModelPtr = std::shared_ptr<TQSongMenuModel>;
    using CallBack = std::function<void(const ModelPtr &picked)>;

    explicit TQSongMenusVC(QObject *parent = nullptr);

    // Reloads the table when it exists.
    void setList(const QList<ModelPtr> &list);
    QList<ModelPtr> list() const { return m_list; }
    void setCallBack(CallBack callBack) { m_callBack = std::move(callBack); }
    CallBack callBack() const { return m_callBack; }
    TQTableView *bubbleView() const { return m_bubbleView; }
    void setBubbleView(TQTableView *table) { m_bubbleView = table; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;
    // Closes the popover, then hands the row's list to the callback.
    bool shouldSelectRow(TQTableView *table, int row) override;

    static constexpr int kWidth = 200;

protected:
    void viewDidLoad() override;

private:
    void setUI();
    void setData() {}

    QList<ModelPtr> m_list;
    CallBack m_callBack;
    TQTableView *m_bubbleView = nullptr;
};
