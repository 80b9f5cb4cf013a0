// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An older chooser of song-list categories: one row of tags per group and a collapse row at the
// end. Nothing opens it; the song lists tab uses the category popover.
#include "catalogue/TQCateTopTwoCell.h"
#include "catalogue/idle/TQCateTopThreeCell.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"
#include "models/TQSongParentCateModel.h"

class TQSongMenuCateView : public TQBaseView,
                           public TQTableViewDataSource,
                           public TQCateChooseDelegate,
                           public TQRetractCellDelegate
{
    Q_OBJECT
public:
    explicit TQSongMenuCateView(QWidget *parent = nullptr);

    void setCategories(const QList<TQSongParentCateModelPtr> &categories);
    const QList<TQSongParentCateModelPtr> &categories() const { return m_categories; }
    TQTableView *cateTableView() const { return m_cateTableView; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;
    // A tag row handles its own clicks; the collapse row changes nothing here.
    void cateChoose(qint64, const QString &) override {}
    void retractCell(bool) override {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_isHidden = false; // kept as the older view had it; nothing reads it
    QList<TQSongParentCateModelPtr> m_categories;
    TQTableView *m_cateTableView = nullptr;
};
