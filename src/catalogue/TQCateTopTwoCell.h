#pragma once
// One group row of a category: the group's name and its tags as text buttons, in as many lines
// as the group's record laid out. In song-list mode (set by the song-list category views) a tag
// posts "CategoryFilter" instead of opening the category result page.
#include "home/TQCategorySubListModel.h"
#include "models/TQSongParentCateModel.h"

#include <QList>
#include <QWidget>

class TQBaseTextField;
class TQButton;

class TQCateChooseDelegate
{
public:
    virtual ~TQCateChooseDelegate() = default;
    virtual void cateChoose(qint64 categoryId, const QString &tagName) = 0;
};

class TQCateTopTwoCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQCateTopTwoCell(QWidget *parent = nullptr);
    static TQCateTopTwoCell *cellWithTableView(QWidget *table);

    void setDelegate(TQCateChooseDelegate *delegate) { m_delegate = delegate; }
    void setSubListModel(const TQCategorySubListModelPtr &model);
    void setCategoryId(qint64 categoryId) { m_categoryId = categoryId; }
    void setTopName(const QString &topName) { m_topName = topName; }
    void setSongParentModel(const TQSongParentCateModelPtr &model);

    void tagAction(TQButton *sender);
    void songMenuAction(TQButton *sender);

    TQBaseTextField *leftTitle() const { return m_leftTitle; }
    const QList<TQButton *> &btns() const { return m_btns; }
    TQCategorySubListModelPtr subListModel() const { return m_subListModel; }

    // The tag text of a tag of this row: "category - group - tag".
    QString tagTitle(const TQCategorySubModelPtr &tag) const;

private:
    void clearButtons();
    TQButton *tagButton(const QString &title, int tag, void (TQCateTopTwoCell::*action)(TQButton *));
    void setTagArr(const QList<TQCategorySubModelPtr> &tags);
    void setSongMenuArr(const QList<TQSongCateModelPtr> &tags);

    TQCateChooseDelegate *m_delegate = nullptr;
    TQCategorySubListModelPtr m_subListModel;
    TQSongParentCateModelPtr m_songParentModel;
    qint64 m_categoryId = 0;
    QString m_topName;
    TQBaseTextField *m_leftTitle = nullptr;
    QList<TQButton *> m_btns;
};
