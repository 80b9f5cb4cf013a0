#pragma once
// The song lists tab of the discover page: a grid of the service's song lists of one category
// under a bar that names the category and opens the category popover.
#include "foundation/TQMainBaseController.h"
#include "home/TQMusicMenuModel.h"
#include "models/TQSongParentCateModel.h"
#include "songlists/TQCateChooseDelegate.h"

#include <QList>

class TQTileScrollView;
class TQCollectionGrid;
class TQSongMenuTopView;

class TQSongMenuController : public TQMainBaseController, public TQCateChooseDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 30;
    TQSongMenuController();

    void requestData();
    // Loads the first page of one category (0: every category).
    void request_categoryId(qint64 categoryId);
    void cateChoose(qint64 categoryId, const QString &tagName) override;
    void InfoNotificationAction();
    void retractCategory(bool) {}
    // A click on tile `index`: opens that list's page.
    void openTile(int index);

    const QList<TQMusicMenuModelPtr> &items() const { return m_items; }
    const QList<TQSongParentCateModelPtr> &songCateModels() const { return m_songCateModels; }
    TQSongMenuTopView *topView() const { return m_topView; }
    TQCollectionGrid *musicSheet() const;

signals:
    // A song-list reply was taken into the grid.
    void itemsChanged();

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void applyItemSize();

    TQSongMenuTopView *m_topView = nullptr;
    TQTileScrollView *m_scrollView = nullptr;
    QList<TQMusicMenuModelPtr> m_items;
    QList<TQSongParentCateModelPtr> m_songCateModels;
    // Only the reply to the latest pick may fill the grid.
    quint64 m_requestSerial = 0;
};
