#pragma once
// The filter panel of the filter and sort bar: membership type, format, sample rate and bit
// depth, and label, one choice per section, applied at once; "更多厂牌" opens every label. A
// label picked there goes out with that one request; the label section's header and choice
// stay as they were.
#include "catalogue/TQFilterModel.h"
#include "catalogue/TQMoreBrandView.h"
#include "foundation/TQBaseView.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class TQCollectionGrid;
class TQFilterSectionView;
class TQGridScrollView;
class TQTapTextFeild;

class TQHideFilterDelagate
{
public:
    virtual ~TQHideFilterDelagate() = default;
    virtual void filterGrade(const QVariant &grade, const QVariant &bitrate, const QVariant &format,
                             const QVariant &brandId) = 0;
    virtual void hideFilter() = 0;
};

class TQFilterView : public TQBaseView, public TQMoreBrandDelagate
{
    Q_OBJECT
public:
    enum Section { Grades, Formats, BitRates, Brands, MoreBrands, SectionCount = 4 };

    explicit TQFilterView(QWidget *parent = nullptr);

    void setDelegate(TQHideFilterDelagate *delegate) { m_delegate = delegate; }
    void setFilterModel(const TQFilterModelPtr &model);
    TQFilterModelPtr filterModel() const { return m_filterModel; }
    void resetFilter();
    void closePress();
    void moreBrand(const TQFilterSubModelPtr &brand) override;
    // A click on option `index` of a section (0 to 3); section 4 opens the more-labels panel.
    void chooseOption(int section, int index);
    // The chip of a section was clicked: its choice goes.
    void clearSection(int section);

    QStringList filterNames() const { return m_filterNames; }
    TQFilterSectionView *sectionView(int section) const { return m_sectionDict.value(section); }
    TQCollectionGrid *sectionGrid(int section) const { return m_grids.value(section); }
    TQMoreBrandView *moreBrandView() const { return m_moreBrandView; }
    TQTapTextFeild *resetTile() const { return m_reset; }

private:
    QList<TQFilterSubModelPtr> options(int section) const;
    // The four sections' choices; `otherBrand`, when given, in place of the label section's.
    void sendChoice(const TQFilterSubModelPtr &otherBrand = nullptr);
    void reloadGrids();

    TQHideFilterDelagate *m_delegate = nullptr;
    TQFilterModelPtr m_filterModel;
    QStringList m_filterNames;
    QHash<int, TQFilterSectionView *> m_sectionDict;
    QList<TQCollectionGrid *> m_grids;
    TQGridScrollView *m_scroll = nullptr;
    TQTapTextFeild *m_reset = nullptr;
    QPointer<TQMoreBrandView> m_moreBrandView;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_header = nullptr;
    QWidget *m_closeBtn = nullptr;
};
