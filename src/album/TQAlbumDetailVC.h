#pragma once
// The album page: under its header one list whose content the header's tabs choose: the discs
// with their tracks, the intro, the album's other information, or the comments under the
// composer. Opened by album id and pushed as an overlay page.
#include "album/TQAlbumCommentFrameModel.h"
#include "album/TQAlbumDetailTop.h"
#include "foundation/TQViewController.h"
#include "models/TQStreamingAlbumDetailModel.h"

#include <QList>
#include <QVariant>

class QScrollArea;
class TQAlbumCommentList;
class TQAlbumDetailIntroItem;
class TQAlbumInfoCell;
class TQDiscItem;
class TQEmptyInfoItem;
class TQSuspendView;

class TQAlbumDetailVC : public TQViewController, public TQAlbumTopSwitchDelegate
{
    Q_OBJECT
public:
    enum Tab : qint64 { Tracks = 0, Intro = 1, Information = 2, Comments = 3 };

    TQAlbumDetailVC();

    // Opens the page on an album: any value whose text form is the album id.
    void setAlbumId(const QVariant &albumId);
    void setAlbumId(qint64 albumId) { setAlbumId(QVariant(albumId)); }

    TQStreamingAlbumDetailModelPtr albumModel() const { return m_albumModel; }
    // The album's own id once it has come, the id the page was opened with before.
    qint64 albumId() const { return m_albumModel ? m_albumModel->albumId : m_openedWith.toLongLong(); }
    QList<TQAlbumCommentFrameModelPtr> commentFrameModels() const;
    qint64 switchIndex() const { return m_switchIndex; }
    TQAlbumDetailTop *detailTop() const { return m_detailTop; }
    TQSuspendView *suspendView() const { return m_suspendView; }
    TQAlbumCommentList *commentList() const { return m_commentList; }
    QScrollArea *scrollView() const { return m_scrollView; }

    // The wide layout: the main window exactly 1800 wide.
    static bool isWide();
    // The list as it stands: the items of the current tab, their sizes and views.
    int numberOfItems() const;
    QSize sizeForItem(int index) const;
    QWidget *itemAt(int index) const;
    void reloadData();

    void tabbarSwitch(qint64 index) override;
    bool playAll() override;
    void multPress() override;
    void InfoNotificationAction();

signals:
    // The album reply was handled (`loaded`: an album came).
    void albumLoaded(bool loaded);
    void commentsLoaded();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAlbum(const TQStreamingAlbumDetailModelPtr &album);
    void requestComments();
    void layoutList();

    TQStreamingAlbumDetailModelPtr m_albumModel;
    QString m_openedWith;
    qint64 m_switchIndex = Tracks;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_albumDetailView = nullptr;
    TQAlbumDetailTop *m_detailTop = nullptr;
    TQSuspendView *m_suspendView = nullptr;
    QList<TQDiscItem *> m_discItems;
    TQAlbumDetailIntroItem *m_introItem = nullptr;
    TQEmptyInfoItem *m_emptyInfoItem = nullptr;
    QList<TQAlbumInfoCell *> m_infoCells;
    TQAlbumCommentList *m_commentList = nullptr;
};
