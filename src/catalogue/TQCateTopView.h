#pragma once
// The header of the category result page: "音乐类别 :" and the category or tag text, which
// closes the page when clicked.
#include <QWidget>

class TQBaseTextField;
class TQButton;

class TQCateTopView : public QWidget
{
    Q_OBJECT
public:
    explicit TQCateTopView(QWidget *parent = nullptr);
    // An absent text changes nothing.
    void setTagName(const std::optional<QString> &tagName);
    void chooseCate();
    TQButton *choosedBtn() const { return m_choosedBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_line = nullptr;
    QWidget *m_leftNormalView = nullptr;
    TQButton *m_choosedBtn = nullptr;
};
