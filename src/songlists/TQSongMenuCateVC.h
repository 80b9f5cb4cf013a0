#pragma once
// The category popover of the song lists tab: a "全部歌单" button over one section per category
// group (its name as header, one tag per category). A pick goes to the callback as a category id
// and a label; the opener closes the popover.
#include "foundation/TQViewController.h"
#include "models/TQSongParentCateModel.h"
#include "songlists/TQCateChooseDelegate.h"

#include <QList>
#include <functional>
#include <memory>

class QScrollArea;
class TQButton;
class TQCollectionGrid;
class TQSongMenuTagSectionView;

class TQSongMenuCateVC : public TQViewController, public TQCateChooseDelegate
{
    Q_OBJECT
public:
    using PopCallBack = std::function<void(qint64 categoryId, const QString &tagName)>;

    TQSongMenuCateVC();
    static std::shared_ptr<TQSongMenuCateVC> SongMenus(const QList<TQSongParentCateModelPtr> &menus,
                                                       PopCallBack popCallBack);

    void setMenus(const QList<TQSongParentCateModelPtr> &menus) { m_menus = menus; }
    const QList<TQSongParentCateModelPtr> &menus() const { return m_menus; }
    void setCallback(PopCallBack callback) { m_callback = std::move(callback); }

    void allSongMenus();
    // The tag at `index` of group `section`.
    void selectTag(int section, int index);
    void cateChoose(qint64 categoryId, const QString &tagName) override;

    TQButton *allButton() const { return m_allButton; }
    QScrollArea *cateView() const { return m_scroll; }
    // One tag grid and one header per group, in group order.
    const QList<TQCollectionGrid *> &sectionGrids() const { return m_grids; }
    const QList<TQSongMenuTagSectionView *> &sectionHeaders() const { return m_headers; }
    // Lays the sections out at the scroll area's width.
    void reloadData();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<TQSongCateModelPtr> tagsOf(int section) const;

    QList<TQSongParentCateModelPtr> m_menus;
    PopCallBack m_callback;
    TQButton *m_allButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<TQCollectionGrid *> m_grids;
    QList<TQSongMenuTagSectionView *> m_headers;
};
