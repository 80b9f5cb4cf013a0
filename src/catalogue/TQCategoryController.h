#pragma once
// The category result page: the albums of a category or of one of its tags as a grid of album
// tiles, searched again with every choice in the filter and sort bar. Only the reply to the
// search sent last fills the grid.
#include "foundation/TQMainBaseController.h"
#include "home/TQMusicDetailModel.h"

#include <QVariant>
#include <optional>

class TQCateTopView;
class TQCollectionGrid;
class TQFilterAndSortVC;
class TQGridScrollView;

class TQCategoryController : public TQMainBaseController
{
    Q_OBJECT
public:
    TQCategoryController();

    // The page's search; format, bitrate, brandId and orderBy go out as given (filter ids keep
    // the JSON type the service gave them). The header takes the tag name when there is one.
    void request_filterModels(qint64 pid, qint64 subId, qint64 grade, const QVariant &format, const QVariant &bitrate,
                              const QVariant &brandId, const QVariant &orderBy, const std::optional<QString> &tagName);
    // The bar's choice (its order of values).
    void gridFilter(const QVariant &grade, const QVariant &bitrate, const QVariant &format, const QVariant &brandId,
                    const QVariant &orderBy);
    // The integer a grade value stands for: a number's own, a text's leading integer, else 0.
    static qint64 gradeValue(const QVariant &grade);

    qint64 pid() const { return m_pid; }
    qint64 subId() const { return m_subId; }
    QList<TQMusicDetailModelPtr> musicArray() const { return m_musicArray; }
    TQCateTopView *topView() const { return m_topView; }
    TQCollectionGrid *cateCollectionView() const { return m_grid; }
    TQFilterAndSortVC *filVC() const { return m_filVC.get(); }
    void clickTile(int index);

signals:
    void albumsShown();
    // A reply came for a request that a later one superseded, and was dropped.
    void staleReplyDropped();

protected:
    void viewDidLoad() override;

private:
    qint64 m_pid = 0;
    qint64 m_subId = 0;
    quint64 m_serial = 0;
    std::optional<QString> m_pendingTagName;
    QList<TQMusicDetailModelPtr> m_musicArray;
    TQCateTopView *m_topView = nullptr;
    TQCollectionGrid *m_grid = nullptr;
    TQGridScrollView *m_scrollView = nullptr;
    std::shared_ptr<TQFilterAndSortVC> m_filVC;
};
