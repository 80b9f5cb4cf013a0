#pragma once
// One chart card of the charts tab: the chart's name, the period's label and its leading tracks.
// A click on a track row (or on "更多") opens the chart through the delegate; a click elsewhere
// on the card is the grid's.
#include "catalogue/TQRankModel.h"
#include "home/TQCollectionItem.h"

#include <QList>

class QLabel;
class TQBaseTextField;
class TQButton;
class TQRankSubCell;

class TQRankItemDelegate
{
public:
    virtual ~TQRankItemDelegate() = default;
    virtual void selectRankItem(int index) = 0;
};

class TQRankItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQRankItemIdentity";
    explicit TQRankItem(QWidget *parent = nullptr);

    void setRankModel(const TQRankModelPtr &model);
    void setType(const QString &type);
    void setIndexPath(int index) { m_indexPath = index; }
    int indexPath() const { return m_indexPath; }
    void setDelegate(TQRankItemDelegate *delegate) { m_delegate = delegate; }

    // Replaces the play queue with the card's tracks and plays from the first.
    void playClick();
    void rankMore();

    TQBaseTextField *title() const { return m_title; }
    TQBaseTextField *subTitle() const { return m_subTitle; }
    QWidget *rankTableView() const { return m_table; }
    const QList<TQRankSubCell *> &rows() const { return m_rows; }
    QList<TQRankMusicModelPtr> musicArray() const { return m_musicArray; }
    // A track row clicked as the pointer would.
    void clickRow(int row);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadTable();
    void layoutCard();
    void setHover(bool inside);

    TQBaseTextField *m_title = nullptr;
    TQBaseTextField *m_subTitle = nullptr;
    QWidget *m_table = nullptr;
    TQButton *m_moreBtn = nullptr;
    QList<TQRankSubCell *> m_rows;
    QList<TQRankMusicModelPtr> m_musicArray;
    TQRankItemDelegate *m_delegate = nullptr;
    int m_indexPath = -1;
};
