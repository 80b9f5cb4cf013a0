#pragma once
// One track row of a chart card: place, cover, album name over artist. A click on it is the
// card's business.
#include "models/TQRankMusicModel.h"

#include <QWidget>
#include <functional>

class QLabel;
class TQBaseTextField;
class TQLineTextField;

class TQRankSubCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQRankSubCell";
    explicit TQRankSubCell(QWidget *parent = nullptr);

    void setMusicModel(const TQRankMusicModelPtr &model);
    TQRankMusicModelPtr musicModel() const { return m_musicModel; }
    std::function<void()> clicked;

    TQBaseTextField *number() const { return m_number; }
    QLabel *icon() const { return m_icon; }
    TQLineTextField *name() const { return m_name; }
    TQLineTextField *author() const { return m_author; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQRankMusicModelPtr m_musicModel;
    TQBaseTextField *m_number = nullptr;
    QLabel *m_icon = nullptr;
    TQLineTextField *m_name = nullptr;
    TQLineTextField *m_author = nullptr;
};
