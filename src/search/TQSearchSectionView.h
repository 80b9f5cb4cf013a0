#pragma once
// The header over a section of the search popover: "搜索热词" or "搜索历史".
#include "foundation/TQBaseView.h"

class TQBaseTextField;

class TQSearchSectionView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchSectionViewIdentity";
    explicit TQSearchSectionView(QWidget *parent = nullptr);
    void setIsTop(bool isTop);
    TQBaseTextField *sectionName() const { return m_sectionName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_sectionName = nullptr;
};
