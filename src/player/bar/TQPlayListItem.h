#pragma once
// One 700 x 60 row of the queue panel.
#include "net/models/TQLocalMusicModel.h"

#include <QWidget>

class TQButton;
class TQBaseTextField;
class TQPlayerVC;

class TQPlayListItemDelagate
{
public:
    virtual ~TQPlayListItemDelagate() = default;
    virtual void deletePlayListMusicId(const TQLocalMusicModelPtr &entry) = 0;
};

class TQPlayListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 60;

    explicit TQPlayListItem(TQPlayerVC *player, QWidget *parent = nullptr);

    void setLocalMusicModel(const TQLocalMusicModelPtr &entry);
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }
    void setIsMult(bool mult);
    bool isMult() const { return m_isMult; }
    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    void setRow(qint64 row) { m_row = row; }
    qint64 row() const { return m_row; }
    void setDelegate(TQPlayListItemDelagate *delegate) { m_delegate = delegate; }

    void play();
    void like() {}
    void deletePlayListItem();

    TQButton *checkBtn() const { return m_checkBtn; }
    TQBaseTextField *name() const { return m_name; }
    QWidget *optionView() const { return m_optionView; }

signals:
    void clicked(qint64 row);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TQPlayerVC *m_player;
    TQLocalMusicModelPtr m_localMusicModel;
    qint64 m_row = 0;
    bool m_isMult = false;
    bool m_isSelected = false;
    TQPlayListItemDelagate *m_delegate = nullptr;
    TQButton *m_checkBtn = nullptr;
    TQBaseTextField *m_name = nullptr;
    TQBaseTextField *m_artist = nullptr;
    QWidget *m_optionView = nullptr;
};
