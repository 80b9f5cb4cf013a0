#pragma once
// The filter and sort bar a grid page embeds along its right edge: closed, a 64-wide strip with
// the "排序" and/or "筛选" tabs; a tab slides its panel in. It holds the current filter and
// sort values and hands all five to its host on every choice; it never searches itself.
#include "catalogue/TQFilterView.h"
#include "catalogue/TQSortView.h"
#include "foundation/TQViewController.h"

#include <functional>

class TQButton;
class NSViewController;

class TQFilterAndSortVC : public TQViewController, public TQHideSortDelagate, public TQHideFilterDelagate
{
    Q_OBJECT
public:
    // grade, bitrate, format, brandId, orderBy
    using GridFilter =
        std::function<void(const QVariant &, const QVariant &, const QVariant &, const QVariant &, const QVariant &)>;

    TQFilterAndSortVC();
    static std::shared_ptr<TQFilterAndSortVC> OptionalFilter(bool filter, bool sort, NSViewController *rootVC);
    void setGridFilter(GridFilter fn) { m_gridFilter = std::move(fn); }

    void sort();
    void filter();
    void sortIndex(qint64 index) override;
    void hideSort() override;
    void filterGrade(const QVariant &grade, const QVariant &bitrate, const QVariant &format,
                     const QVariant &brandId) override;
    void hideFilter() override;
    void sortState(bool hide, bool isFilter);

    static QString sortCode(qint64 row);
    // Closed, the bar takes this much of its host's right edge.
    static constexpr int kStripWidth = 64;

    bool isOpen() const { return m_open; }
    TQSortView *sortView() const { return m_sortView; }
    TQFilterView *filterView() const { return m_filterView; }
    TQButton *sortBtn() const { return m_sortBtn; }
    TQButton *filterBtn() const { return m_filterBtn; }
    QVariant grade() const { return m_grade; }
    QVariant bitrate() const { return m_bitrate; }
    QVariant format() const { return m_format; }
    QVariant brandId() const { return m_brandId; }
    QString orderBy() const { return m_orderBy; }

signals:
    void conditionsLoaded();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tab
    {
        QWidget *shadow = nullptr;
        QWidget *background = nullptr;
        TQButton *button = nullptr;
        int bottom = 0;
    };
    Tab makeTab(const QString &title, const QString &image, int bottom, std::function<void()> action);
    void placeTab(const Tab &tab, int rightInset);
    void sendTabToBack(const Tab &tab);
    void layoutBar();

    bool m_isHaveFilter = false;
    bool m_isHaveSort = false;
    NSViewController *m_rootVC = nullptr;
    GridFilter m_gridFilter;
    TQSortView *m_sortView = nullptr;
    TQFilterView *m_filterView = nullptr;
    QVariant m_grade = QString("0");
    QVariant m_bitrate = QString("");
    QVariant m_format = QString("");
    QVariant m_brandId = QString("");
    QString m_orderBy = QStringLiteral("");
    TQButton *m_sortBtn = nullptr;
    TQButton *m_filterBtn = nullptr;
    Tab m_sortTab;
    Tab m_filterTab;
    int m_sortInset = 2;
    int m_filterInset = 2;
    bool m_open = false;
    bool m_moved = false;
};
