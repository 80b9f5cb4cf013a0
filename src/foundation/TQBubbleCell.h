#pragma once
// The 33-point row of the list popover and of the song-list popover: a grey title, a faint
// separator, and a lighter background while the pointer is over it.
#include <QWidget>

class TQBaseTextField;
class TQTableView;

class TQBubbleCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 33;

    explicit TQBubbleCell(QWidget *parent = nullptr);

    // A pooled cell of the table, or a new one carrying the identifier "TQBubbleCell".
    static TQBubbleCell *cellWithTableView(TQTableView *table);

    TQBaseTextField *title() const { return m_title; }
    QWidget *sepView() const { return m_sepView; }

    // Set before setIsSelected: picks the colour of the selected title.
    void setIsHighLight(bool on) { m_isHighLight = on; }
    bool isHighLight() const { return m_isHighLight; }
    void setIsSelected(bool selected);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_title = nullptr;
    QWidget *m_sepView = nullptr;
    bool m_isHighLight = false;
};
