#pragma once
// The one item of the search popover when the typed text has no suggestions.
#include "home/TQCollectionItem.h"

class TQBaseTextField;

class TQSearchNoneItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchNoneItemIdentity";
    explicit TQSearchNoneItem(QWidget *parent = nullptr);
    TQBaseTextField *searchNone() const { return m_searchNone; }
    TQBaseTextField *message() const { return m_message; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_searchNone = nullptr;
    TQBaseTextField *m_message = nullptr;
};
