#pragma once
// The charts page (day, week, month): a grid of chart cards of the chosen period; a card opens
// the chart's detail page. Only the reply to the period asked last fills the grid.
#include "catalogue/TQRankItem.h"
#include "catalogue/TQRankModel.h"
#include "foundation/TQMainBaseController.h"
#include "home/TQFilterAlbumView.h"

class TQCollectionGrid;
class TQGridScrollView;

class TQRankController : public TQMainBaseController, public TQSwitchFilterDelegate, public TQRankItemDelegate
{
    Q_OBJECT
public:
    TQRankController();

    void requestData(const QString &type);
    void switchFilter(qint64 index) override;
    void selectRankItem(int index) override;
    void InfoNotificationAction();

    QString type() const { return m_type; }
    QList<TQRankModelPtr> items() const { return m_items; }
    TQCollectionGrid *musicSheet() const { return m_musicSheet; }
    TQFilterAlbumView *periodBar() const { return m_periodBar; }
    static QSize itemSize();

signals:
    // A reply to the period asked last has been shown (after the grid reloaded).
    void chartsShown();
    // A reply came for a request that a later one superseded, and was dropped.
    void staleReplyDropped();

protected:
    void viewDidLoad() override;

private:
    void setUI();

    QList<TQRankModelPtr> m_items;
    QString m_type;
    quint64 m_serial = 0;
    TQCollectionGrid *m_musicSheet = nullptr;
    TQGridScrollView *m_scroll = nullptr;
    TQFilterAlbumView *m_periodBar = nullptr;
};
