/*
 * Keeps the suggestion apart from the field that displays it, so that a click searches the full
 * text even where the display cuts its tail.
 */
#pragma once
// One suggestion for the typed text in the search popover.
#include "home/TQCollectionItem.h"

class TQBaseTextField;

class TQSearchItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchItemIdentity";
    explicit TQSearchItem(QWidget *parent = nullptr);
    void setSearchText(const QString &text);
    QString searchText() const { return m_searchText; }
    TQBaseTextField *searchName() const { return m_searchName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_searchName = nullptr;
    QWidget *m_line = nullptr;
    QString m_searchText;
};
