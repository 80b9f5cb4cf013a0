#pragma once
// The message centre's panel: the header "通知" with its close button over the list of messages.
// A click on a message opens what it points to; its delete button deletes it once the service
// has confirmed.
#include "account/TQNotiCell.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"

#include <QHash>
#include <QSet>
#include <QUrl>

class TQNotiDelegate
{
public:
    virtual ~TQNotiDelegate() = default;
    virtual void hideNotiView() = 0;
};

class TQNotiView : public TQBaseView, public TQTableViewDataSource, public TQNotiCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kWidth = 490;
    static constexpr int kHeaderHeight = 80;

    explicit TQNotiView(QWidget *parent = nullptr);

    void setDelegate(TQNotiDelegate *delegate) { m_delegate = delegate; }
    TQNotiDelegate *delegate() const { return m_delegate; }
    TQTableView *notiTableView() const { return m_table; }
    TQButton *closeButton() const { return m_close; }

    // Replaces the rows and reloads the table.
    void setNotiFrameArr(const QList<TQNotiFrameModelPtr> &frames);
    QList<TQNotiFrameModelPtr> notiFrameArr() const { return m_notiFrameArr; }

    // A list request is under way; answers its number.
    quint64 beginLoad() { return ++m_loads; }
    // The rows a list reply gives: a message whose delete the service confirmed after that
    // request went out is left out.
    void setLoadedNotiFrameArr(quint64 load, QList<TQNotiFrameModelPtr> frames);

    // Asks the service to delete the message of that row; the row stays until it confirms.
    void deleteNoti(qint64 index) override;
    // The close button's action.
    void tuichu();

    // What a click on a message does.
    struct OpenAction
    {
        enum Kind { Nothing, WebPage, SongList };
        Kind kind = Nothing;
        QUrl url;
        qint64 songMenuId = 0;
    };
    static OpenAction openActionFor(const TQNotiModel &message);

    int numberOfRows(TQTableView *) override { return int(m_notiFrameArr.size()); }
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;
    bool shouldSelectRow(TQTableView *table, int row) override;

signals:
    // A delete request ended: the service deleted the message (its rows are gone) or not.
    void deleteFinished(const QString &messageId, bool deleted);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void deleteSettled(const QString &messageId, bool deleted, const QString &refusal);

    TQNotiDelegate *m_delegate = nullptr;
    QWidget *m_header = nullptr;
    TQButton *m_close = nullptr;
    TQTableView *m_table = nullptr;
    QList<TQNotiFrameModelPtr> m_notiFrameArr;
    QSet<QString> m_deleting;
    QHash<QString, quint64> m_deletedAtLoad; // confirmed deletes, with the loads begun by then
    quint64 m_loads = 0;
};
