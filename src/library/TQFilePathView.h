#pragma once
// The sync-folder panel: the listed music folders, adding one through the folder chooser,
// removing one, and syncing the library with the list. The list is kept in the user defaults.
#include "foundation/TQBaseView.h"
#include "library/TQFileCell.h"

#include <QSet>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class TQBaseTextField;
class TQButton;

class TQReloadLocalHiresDelegate
{
public:
    virtual ~TQReloadLocalHiresDelegate() = default;
    virtual void reloadHires() = 0;
    virtual void removeHires() = 0;
};

class TQFilePathView : public TQBaseView, public TQAddFileDelagate, public TQFileDeleteDelegate
{
    Q_OBJECT
public:
    explicit TQFilePathView(QWidget *parent = nullptr);

    void setDelegate(TQReloadLocalHiresDelegate *delegate) { m_delegate = delegate; }

    // Folders of the stored rows: added to the list only while no list was ever stored (a
    // library synced before the list was kept).
    void setParentUrls(const QStringList &parents);
    const QStringList &files() const { return m_files; }

    void addFile() override;
    void deleteFilePath(qint64 index) override;
    void sycn();
    void tuichu();

    QListWidget *filePathView() const { return m_filePathView; }
    TQButton *sycnBtn() const { return m_sycnBtn; }
    TQButton *exitBtn() const { return m_exit; }

    static const QString kFoldersKey;
    static constexpr int kRowHeight = 60;
    // Cells made above and below the rows in sight, so a wheel step finds them there.
    static constexpr int kRowsBeyondSight = 3;

signals:
    // The sync started by the panel has walked every folder.
    void syncFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadTable();
    // Cells for the rows in sight, none for the others: a list of any length holds a screenful.
    void placeCells();
    void store();

    TQReloadLocalHiresDelegate *m_delegate = nullptr;
    TQBaseTextField *m_title = nullptr;
    TQButton *m_exit = nullptr;
    QListWidget *m_filePathView = nullptr;
    QSet<QListWidgetItem *> m_celled; // the rows that carry their cell now
    QStringList m_files;
    TQButton *m_sycnBtn = nullptr;
};
