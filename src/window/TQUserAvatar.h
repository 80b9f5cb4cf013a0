#pragma once
// The user's circular picture: hover opens the user popover, a click the login window.
#include <QLabel>
#include <functional>

class TQUserAvatar : public QLabel
{
    Q_OBJECT
public:
    explicit TQUserAvatar(QWidget *parent = nullptr);
    void setShowInfo(std::function<void(bool)> fn) { m_showInfo = std::move(fn); }
    void setTaped(std::function<void(bool)> fn) { m_taped = std::move(fn); }
    bool isFirst() const { return m_isFirst; }
    // Circular picture, scaled to the view.
    void setImage(const QPixmap &image);

    void pointerEntered();
    void pointerExited();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void(bool)> m_showInfo;
    std::function<void(bool)> m_taped;
    bool m_isFirst = true;
};
