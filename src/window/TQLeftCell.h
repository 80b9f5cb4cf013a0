/*
 * Declares a row that keeps two picture names and shows one of them according to its selection.
 * Clicks go out through a public function object, and the parts are protected so that a derived
 * row can rearrange them.
 */
#pragma once
// A fixed row of "我的音乐" (and the base look of the song-list rows): 240 x 48.
#include <QWidget>
#include <functional>

class QLabel;

class TQLeftCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQLeftCell(QWidget *parent = nullptr);

    void setNormalImageName(const QString &name);
    // Stores the name only; the picture appears at the next setIsSelected(true).
    void setSelectedImageName(const QString &name) { m_selectedImageName = name; }
    QString normalImageName() const { return m_normalImageName; }
    QString selectedImageName() const { return m_selectedImageName; }
    // Virtual because a derived row may have more parts to recolour; an override should call this
    // one for the icon, name and mark.
    virtual void setIsSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString shownImageName() const { return m_shownImage; }

    QLabel *menuName() const { return m_menuName; }
    QLabel *menuImage() const { return m_menuImage; }
    QWidget *menuMark() const { return m_menuMark; }
    // The sidebar's click handler.
    std::function<void()> clicked;

protected:
    void showImage(const QString &name);
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QLabel *m_menuName = nullptr;
    QLabel *m_menuImage = nullptr;
    QWidget *m_menuMark = nullptr;
    bool m_selected = false;
    // The third name follows the picture on display, the first two are the choices.
    QString m_normalImageName, m_selectedImageName, m_shownImage;
};
