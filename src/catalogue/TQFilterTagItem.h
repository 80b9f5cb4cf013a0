#pragma once
// One option tile of the filter panel and of the more-labels panel: the option's name, in the
// accent colour while it is chosen.
#include "catalogue/TQFilterSubModel.h"
#include "home/TQCollectionItem.h"

class TQBaseTextField;

class TQFilterTagItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQFilterTagItemIdentity";
    explicit TQFilterTagItem(QWidget *parent = nullptr);

    void setFilterSubModel(const TQFilterSubModelPtr &model);
    TQFilterSubModelPtr filterSubModel() const { return m_filterSubModel; }
    // Also marks the record.
    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    TQBaseTextField *tagBtn() const { return m_tagBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_tagBtn = nullptr;
    TQFilterSubModelPtr m_filterSubModel;
    bool m_isSelected = false;
};
