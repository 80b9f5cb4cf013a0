/*
 * Pairs a word's row with the interface through which it reports a deletion. The owner sets the
 * word and the delegate; the row handles the store itself and passes the word on to the delegate.
 */
#pragma once
// A row of the search history in the search popover, with a button that deletes the word.
#include "home/TQCollectionItem.h"

class QPushButton;
class TQBaseTextField;

// Implemented by the owner of the rows, which updates its list when told.
class TQSearchHistoryItemDelegate
{
public:
    virtual ~TQSearchHistoryItemDelegate() = default;
    virtual void deleteSearchHistoryStr(const QString &word) = 0;
};

class TQSearchHistoryItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchHistoryItemIdentity";
    explicit TQSearchHistoryItem(QWidget *parent = nullptr);
    void setHistoryStr(const QString &word);
    QString historyStr() const { return m_historyStr; }
    void setDelegate(TQSearchHistoryItemDelegate *delegate) { m_delegate = delegate; }
    TQSearchHistoryItemDelegate *delegate() const { return m_delegate; }
    // The row's delete button.
    void deleteHistoryStr();

    TQBaseTextField *history() const { return m_history; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_history = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_historyStr;
    // Not owned and may be null; when set, it must outlive the row or be reset first.
    TQSearchHistoryItemDelegate *m_delegate = nullptr;
};
