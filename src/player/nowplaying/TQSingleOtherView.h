#pragma once
// The "其他" tab of the now-playing overlay: six fixed labels (album, release date, composer,
// performer, conductor, company), each with the value the overlay hands over.
#include "foundation/TQBaseView.h"

#include <QList>
#include <QStringList>

class QScrollArea;
class TQSingleDetailItem;

class TQSingleOtherView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr int kItemWidth = 650;
    static constexpr int kItemHeight = 40;

    explicit TQSingleOtherView(QWidget *parent = nullptr);

    // Replaces the values and reloads the rows.
    void setRightNames(const QStringList &names);

    QStringList leftNames() const { return m_leftNames; }
    QStringList rightNames() const { return m_rightNames; }

    // The list's data source: always one row per label.
    int numberOfItems() const { return int(m_leftNames.size()); }
    // Row i as the list shows it now.
    TQSingleDetailItem *itemAtIndex(int index) const;
    QScrollArea *musicInfo() const { return m_musicInfo; }

private:
    void reloadData();
    void fillItem(TQSingleDetailItem *item, int index) const;

    QStringList m_leftNames;
    QStringList m_rightNames;
    QScrollArea *m_musicInfo = nullptr;
    QWidget *m_rows = nullptr;
    QList<TQSingleDetailItem *> m_items;
};
