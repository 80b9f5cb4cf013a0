/*
 * Pairs a reusable tile, which shows one model's picture and name, with the row cell that owns the
 * models and the grid laying the tiles out. The cell is usable only after initUI, which creates
 * the grid that setCommons and the notification handler work on.
 */
#pragma once
// A "common column" home row: a titled line of tiles, each a web link, an album or a song list.
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendBaseCell.h"
#include "models/TQCommerColumnModel.h"

class QLabel;
class TQBaseTextField;

class TQCommonItem : public TQCollectionItem
{
    Q_OBJECT
public:
    // The key under which the grid registers and pools these tiles.
    static constexpr const char *kIdentity = "TQCommonItemIdentity";
    explicit TQCommonItem(QWidget *parent = nullptr);
    void setCommonModel(const TQCommerColumnModelPtr &model);
    QLabel *cover() const { return m_cover; }
    TQBaseTextField *name() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_cover = nullptr;
    TQBaseTextField *m_name = nullptr;
};

class TQCommonCell : public TQRecommendBaseCell
{
    Q_OBJECT
public:
    explicit TQCommonCell(const QRect &frame);
    ~TQCommonCell() override;
    static TQCommonCell *cellWithTableView(TQTableView *table);
    void initUI() override;

    void setCommons(const QList<TQCommerColumnModelPtr> &commons);
    QList<TQCommerColumnModelPtr> commons() const { return m_commons; }
    void InfoNotificationAction();
    void clickTile(int index);
    TQCollectionGrid *commonView() const { return m_commonView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Read by the grid's callbacks through a tile's index, so the grid has to be reloaded whenever
    // this changes.
    QList<TQCommerColumnModelPtr> m_commons;
    // Null until initUI; a child of m_clip, which cuts off what does not fit in the row.
    TQCollectionGrid *m_commonView = nullptr;
    QWidget *m_clip = nullptr;
};
