#pragma once
// The categories page: the album category tree, one row per category with its groups of tags;
// a title or a tag opens the category result page.
#include "catalogue/TQCategoryCell.h"
#include "foundation/TQViewController.h"

class TQGridScrollView;

class TQCategoryGridVC : public TQViewController
{
    Q_OBJECT
public:
    TQCategoryGridVC();

    void requestData();
    QList<TQCategoryModelPtr> categoryModels() const { return m_categoryModels; }
    QList<TQCategoryCell *> rows() const { return m_visibleRows; }
    TQGridScrollView *gridView() const { return m_gridView; }
    // The window's size changed: tags fall into lines for the new width.
    void InfoNotificationAction();

signals:
    void categoriesShown();

protected:
    void viewDidLoad() override;

private:
    void setUI();
    void reloadData();
    TQCategoryCell *cellWithTableView();

    QList<TQCategoryModelPtr> m_categoryModels;
    TQGridScrollView *m_gridView = nullptr;
    QList<TQCategoryCell *> m_cells; // made so far, reused in order
    QList<TQCategoryCell *> m_visibleRows;
};
