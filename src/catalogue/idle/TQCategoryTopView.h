// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A collapsible list of category groups (album or song-list groups), one group row each, closed
// by a "收起" row; collapsing leaves only that row. No page of the catalogue places it.
#include "catalogue/TQCateTopTwoCell.h"
#include "catalogue/idle/TQCateTopThreeCell.h"
#include "foundation/TQBaseView.h"

#include <variant>

class NSViewController;
class TQGridScrollView;

class TQCateSecondChooseDelegate
{
public:
    virtual ~TQCateSecondChooseDelegate() = default;
    virtual void cateChoose(qint64 categoryId, const QString &tagName) = 0;
    virtual void retractCategory(bool collapsed) = 0;
};

class TQCategoryTopView : public TQBaseView, public TQCateChooseDelegate, public TQRetractCellDelegate
{
    Q_OBJECT
public:
    // A group: an album category group or a song-list category group.
    using Group = std::variant<TQCategorySubListModelPtr, TQSongParentCateModelPtr>;

    explicit TQCategoryTopView(QWidget *parent = nullptr);
    static TQCategoryTopView *CategoryTopParentVC(NSViewController *rootVC);

    void setCategories(const QList<Group> &categories);
    void setDelegate(TQCateSecondChooseDelegate *delegate) { m_delegate = delegate; }
    void showOrHide(bool collapse);
    void retractCell(bool collapse) override;
    void cateChoose(qint64 categoryId, const QString &tagName) override;

    bool isCollapsed() const { return m_isHidden; }
    QList<Group> categories() const { return m_categories; }
    const QList<TQCateTopTwoCell *> &groupRows() const { return m_rows; }
    TQCateTopThreeCell *collapseRow() const { return m_collapseRow; }

private:
    void reloadData();

    bool m_isHidden = false;
    TQCateSecondChooseDelegate *m_delegate = nullptr;
    QList<Group> m_categories;
    QList<Group> m_temp;
    NSViewController *m_rootVC = nullptr;
    TQGridScrollView *m_cateTableView = nullptr;
    QList<TQCateTopTwoCell *> m_rows;
    TQCateTopThreeCell *m_collapseRow = nullptr;
};
