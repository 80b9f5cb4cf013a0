// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A stand-alone intro item: one label filling the item. The detail page's intro tab uses the
// album page's intro item instead; nothing makes this one.
#include "home/TQCollectionItem.h"

class TQBaseTextField;

class TQIntroductionItem : public TQCollectionItem
{
    Q_OBJECT
public:
    explicit TQIntroductionItem(QWidget *parent = nullptr);
    TQBaseTextField *introduction() const { return m_introduction; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_introduction = nullptr;
};
