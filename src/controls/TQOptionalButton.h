#pragma once
// One tab of the option tab bar: a title button over an underline strip.
#include <QWidget>

class TQButton;

class TQOptionButtonDelegate
{
public:
    virtual ~TQOptionButtonDelegate() = default;
    virtual void clickOptionalIndex(qint64 index) = 0;
};

class TQOptionalButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQOptionalButton(const QString &title, QWidget *parent = nullptr);
    static TQOptionalButton *tqbuttonWithTitle(const QString &title);

    void setIsSelected(bool selected);
    // The title button's action.
    void click();

    QString title() const { return m_title; }
    void setOptionTag(qint64 tag) { m_optionTag = tag; }
    qint64 optionTag() const { return m_optionTag; }
    void setDelegate(TQOptionButtonDelegate *delegate) { m_delegate = delegate; }
    TQOptionButtonDelegate *delegate() const { return m_delegate; }
    TQButton *button() const { return m_button; }
    QWidget *view() const { return m_view; }

    // The title's width in the application font at 18 within 999 x 50.
    static int titleWidth(const QString &title);
    // This tab's titleWidth, measured as it was made.
    int textWidth() const { return m_textWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    qint64 m_optionTag = 0;
    TQOptionButtonDelegate *m_delegate = nullptr;
    TQButton *m_button = nullptr;
    QWidget *m_view = nullptr;
    int m_textWidth = 0;
};
