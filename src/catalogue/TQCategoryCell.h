#pragma once
// One category of the categories tab: its title ("<name>全部", opening the whole category) over
// one row per group of tags, and a separator line.
#include "catalogue/TQCateTopTwoCell.h"
#include "home/TQCategoryModel.h"

class TQTapTextFeild;

class TQCategoryCell : public QWidget, public TQCateChooseDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQCategoryCell";
    explicit TQCategoryCell(QWidget *parent = nullptr);

    void setCategoryModel(const TQCategoryModelPtr &model);
    TQCategoryModelPtr categoryModel() const { return m_categoryModel; }
    void cateChoose(qint64, const QString &) override {}
    // The title's click: the whole category.
    void titleClicked();

    TQTapTextFeild *title() const { return m_title; }
    const QList<TQCateTopTwoCell *> &groupRows() const { return m_rows; }
    QList<TQCategorySubListModelPtr> cateLists() const { return m_cateLists; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadGroups();

    TQCategoryModelPtr m_categoryModel;
    QList<TQCategorySubListModelPtr> m_cateLists;
    TQTapTextFeild *m_title = nullptr;
    QWidget *m_categorySubView = nullptr;
    QWidget *m_separator = nullptr;
    QList<TQCateTopTwoCell *> m_rows;
};
