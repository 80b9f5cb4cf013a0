#pragma once
#include "home/TQCollectionItem.h"

class TQBaseTextField;

// The last item of the filter panel: "更多厂牌", which opens the more-labels panel.
class TQMoreBrandItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQMoreBrandItemIdentity";
    explicit TQMoreBrandItem(QWidget *parent = nullptr);
    TQBaseTextField *moreBrand() const { return m_moreBrand; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_moreBrand = nullptr;
};
