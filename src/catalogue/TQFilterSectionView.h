#pragma once
// A section header of the filter panel: the section's title and, at the right, a chip with the
// section's chosen option; clicking the chip clears the section's choice.
#include "foundation/TQBaseView.h"

#include <functional>

class TQBaseTextField;
class TQButton;

class TQFilterSectionView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQFilterSectionViewIdentity";
    explicit TQFilterSectionView(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // A non-empty text shows the chip with it; an empty text hides the chip.
    void setSelectString(const QString &text);
    TQBaseTextField *title() const { return m_title; }
    TQButton *selectedBtn() const { return m_selectedBtn; }
    std::function<void()> clearChoice;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    TQBaseTextField *m_title = nullptr;
    TQButton *m_selectedBtn = nullptr;
    int m_chipWidth = 0; // what the chosen option's name and the image need
};
