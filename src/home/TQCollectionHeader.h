#pragma once
// The 44-high strip over a home row: the title on the left and, on the right, the parts the row
// asks for (page arrows, a tab bar, a category dropdown, a "更多" link). Clicks go to the row.
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "home/TQFilterAlbumView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class TQBaseTextField;

class TQSongSheetMoveDelegate
{
public:
    virtual ~TQSongSheetMoveDelegate() = default;
    virtual void songSheetPrevious(bool previous) = 0;
    virtual void singleSongSwitch(qint64 index) = 0;
    virtual void singleSongFilter(qint64 index) = 0;
    virtual void songSheetMore() = 0;
};

class TQCollectionHeader : public QWidget, public TQSwitchFilterDelegate
{
    Q_OBJECT
public:
    enum Part { PageArrows = 0, Tabs = 1, TabsAndDropdown = 2, More = 4 };
    static constexpr int kHeight = 44;

    explicit TQCollectionHeader(QWidget *parent = nullptr);

    void setTitleString(const QString &title);
    void setColumns(const QStringList &columns) { m_columns = columns; }
    void setTypes(const QList<int> &types);
    void setIsHideMore(bool hide);
    void setFilters(const QStringList &filters);
    void setDelegate(TQSongSheetMoveDelegate *delegate) { m_delegate = delegate; }

    QStringList columns() const { return m_columns; }
    QStringList filters() const { return m_filters; }
    QList<int> types() const { return m_types; }
    qint64 currentFilterIndex() const { return m_filterIndex; }
    TQBaseTextField *title() const { return m_title; }
    TQButton *moreButton() const { return m_moreButton; }
    QLabel *moreArrow() const { return m_moreArrow; }
    TQButton *previousButton() const { return m_previous; }
    TQButton *nextButton() const { return m_next; }
    TQButton *downButton() const { return m_downButton; }
    TQTapTextFeild *cateTitle() const { return m_cateTitle; }
    QWidget *categoryBox() const { return m_cateBox; }
    TQFilterAlbumView *tabBar() const { return m_tabBar; }

    void previous();
    void next();
    void menuClick();
    void down();
    void switchFilter(qint64 index) override;
    // A pick in the dropdown, as the popover reports it.
    void pickFilter(qint64 index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    // The box shows `name` as far as it fits and the whole name as its tooltip.
    void showFilterName(const QString &name);

    TQSongSheetMoveDelegate *m_delegate = nullptr;
    QList<int> m_types;
    QStringList m_columns;
    QStringList m_filters;
    qint64 m_filterIndex = 0;
    int m_titleWidth = 80;
    int m_moreWidth = 0;
    int m_cateTitleWidth = 0; // the current entry's name, as it measures
    TQBaseTextField *m_title = nullptr;
    QPointer<TQButton> m_moreButton;
    QPointer<QLabel> m_moreArrow;
    QPointer<TQButton> m_previous;
    QPointer<TQButton> m_next;
    QPointer<QWidget> m_tabBox;
    QPointer<TQFilterAlbumView> m_tabBar;
    QPointer<QWidget> m_cateBox;
    QPointer<TQTapTextFeild> m_cateTitle;
    QPointer<TQButton> m_downButton;
};
