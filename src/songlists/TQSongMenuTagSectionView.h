#pragma once
// The header of one category group in the category popover: the group's name over a thin line.
#include "foundation/TQBaseView.h"

class TQBaseTextField;

class TQSongMenuTagSectionView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSongMenuTagSectionViewIdentity";
    explicit TQSongMenuTagSectionView(const QRect &frame, QWidget *parent = nullptr);
    TQBaseTextField *wholeTagName() const { return m_wholeTagName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_wholeTagName = nullptr;
    QWidget *m_line = nullptr;
};
