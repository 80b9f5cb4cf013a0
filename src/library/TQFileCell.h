#pragma once
// The rows of the sync-folder panel: the add row and one row per listed folder.
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class TQBaseTextField;
class TQButton;

class TQAddFileDelagate
{
public:
    virtual ~TQAddFileDelagate() = default;
    virtual void addFile() = 0;
};

class TQFileDeleteDelegate
{
public:
    virtual ~TQFileDeleteDelegate() = default;
    virtual void deleteFilePath(qint64 index) = 0;
};

class TQAddFileCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQAddFileCell(QWidget *parent = nullptr);
    void setDelegate(TQAddFileDelagate *delegate) { m_delegate = delegate; }
    TQButton *addBtn() const { return m_addBtn; }
    void add();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQAddFileDelagate *m_delegate = nullptr;
    TQButton *m_addBtn = nullptr;
};

class TQFileCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQFileCell(QWidget *parent = nullptr);
    void setFolder(const QString &folder);
    void setDelegate(TQFileDeleteDelegate *delegate) { m_delegate = delegate; }
    // The folder's position, taken from the row the cell stands in when it is clicked, so rows
    // that moved up after a removal still remove their own folder.
    void setItem(QListWidget *list, QListWidgetItem *item)
    {
        m_list = list;
        m_item = item;
    }
    TQBaseTextField *filePath() const { return m_filePath; }
    TQButton *deleteBtn() const { return m_deleteBtn; }
    void remove();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_filePath = nullptr;
    TQButton *m_deleteBtn = nullptr;
    TQFileDeleteDelegate *m_delegate = nullptr;
    QListWidget *m_list = nullptr;
    QListWidgetItem *m_item = nullptr;
};
