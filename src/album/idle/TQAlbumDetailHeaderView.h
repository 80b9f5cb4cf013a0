// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A plainer album header panel: cover, name, artist, a mark image and four buttons. Nothing
// places it; an owner fills its four views and gives it its size. The buttons do nothing yet.
#include <QList>
#include <QWidget>

class QLabel;
class TQButton;
class TQBaseTextField;

class TQAlbumDetailHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit TQAlbumDetailHeaderView(const QRect &frame = {}, QWidget *parent = nullptr);

    QLabel *albumImage() const { return m_albumImage; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    QLabel *albumMark() const { return m_albumMark; }
    QList<TQButton *> buttons() const { return m_buttons; }

    void topClick(QObject *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_container = nullptr;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    QLabel *m_albumMark = nullptr;
    QList<TQButton *> m_buttons;
};
