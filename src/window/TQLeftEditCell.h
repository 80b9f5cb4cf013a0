#pragma once
// A row of "我的歌单": one of the user's own song lists, or the blank row for a new one.
#include "window/TQLeftCell.h"
#include "window/TQMenuDelegates.h"

class QLineEdit;
class TQButton;

class TQLeftEditCell : public TQLeftCell
{
    Q_OBJECT
public:
    explicit TQLeftEditCell(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    void setSongMenuModel(const TQSongMenuModelPtr &model) { m_model = model; }
    TQSongMenuModelPtr songMenuModel() const { return m_model; }
    void setDelegate(TQLeftOperationDelegate *delegate) { m_delegate = delegate; }
    void setIsSelected(bool selected) override;
    // Editable and selectable, or showing only.
    void setEditable(bool editable);

    void controlTextDidEndEditing();
    void deleteSongMenu();
    void editSongMenu();
    // The context menu: "删除", "重命名".
    void rightMouseDown(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showName();

    QLineEdit *m_edit = nullptr;
    TQButton *m_moreOperation = nullptr;
    TQSongMenuModelPtr m_model;
    TQLeftOperationDelegate *m_delegate = nullptr;
    bool m_ending = false;
};
