#pragma once
// A track's or an album's description: grey text with generous line spacing on the dark
// background, in a read-only text view 500 high along the top of the view.
#include <QWidget>

class QTextEdit;

class TQAlbumDetailIntroView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTextHeight = 500;
    static constexpr qreal kLineSpacing = 10;

    // White background until the owner recolours it; the text reads "介绍。。。" until filled.
    explicit TQAlbumDetailIntroView(QWidget *parent = nullptr);

    // Replaces the text; a null text leaves the view empty.
    void setIntroduction(const QString &text);

    QTextEdit *textView() const { return m_textView; }
    QString introduction() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextEdit *m_textView = nullptr;
};
