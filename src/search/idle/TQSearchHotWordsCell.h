// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// The hot words row of the table search popover.
#include "search/TQTagsModel.h"
#include "search/idle/TQSearchHotWordItem.h"

#include <QWidget>

class TQSearchHotWordsCellDelegate
{
public:
    virtual ~TQSearchHotWordsCellDelegate() = default;
    virtual void didSelectHotWord(const QString &word) = 0;
};

// The hot words as a grid; a click hands the word to the delegate.
class TQSearchHotWordsCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHotWordsCell(QWidget *parent = nullptr);
    void setupUIWithData(const QList<TQTagsModelPtr> &words);
    void setDelegate(TQSearchHotWordsCellDelegate *delegate) { m_delegate = delegate; }
    const QList<TQSearchHotWordItem *> &items() const { return m_items; }
    void selectItem(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();
    QList<TQTagsModelPtr> m_words;
    QList<TQSearchHotWordItem *> m_items;
    TQSearchHotWordsCellDelegate *m_delegate = nullptr;
};
