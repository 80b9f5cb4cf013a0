#pragma once
// Every label the service offers, as a grid of label tiles over the filter panel; a click marks
// the label and hands it to the filter panel. The back arrow removes the panel.
#include "catalogue/TQFilterSubModel.h"
#include "foundation/TQBaseView.h"

class TQCollectionGrid;
class TQGridScrollView;

class TQMoreBrandDelagate
{
public:
    virtual ~TQMoreBrandDelagate() = default;
    virtual void moreBrand(const TQFilterSubModelPtr &brand) = 0;
};

class TQMoreBrandView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQMoreBrandView(QWidget *parent = nullptr);
    void setDelegate(TQMoreBrandDelagate *delegate) { m_delegate = delegate; }
    void back();
    void chooseBrand(int index);
    QList<TQFilterSubModelPtr> moreBrands() const { return m_moreBrands; }
    TQCollectionGrid *moreBrandView() const { return m_grid; }
    int currentIndexPath() const { return m_currentIndexPath; }

signals:
    void brandsShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUI();
    void setData();

    TQMoreBrandDelagate *m_delegate = nullptr;
    QList<TQFilterSubModelPtr> m_moreBrands;
    int m_currentIndexPath = -1;
    QWidget *m_strip = nullptr;
    TQCollectionGrid *m_grid = nullptr;
    TQGridScrollView *m_scroll = nullptr;
};
