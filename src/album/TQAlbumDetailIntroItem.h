#pragma once
// The intro tab's one item: a long text with a line spacing of 10, in white (the intro view of
// the now-playing overlay, recoloured).
#include "home/TQCollectionItem.h"

class QTextEdit;
class TQAlbumDetailIntroView;

class TQAlbumDetailIntroItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumDetailIntroItem";
    static constexpr int kHeight = 300;
    explicit TQAlbumDetailIntroItem(QWidget *parent = nullptr);

    // Replaces the text shown; an absent text shows nothing.
    void setIntroString(const QString &text);
    QString introString() const;
    QTextEdit *detailIntro() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQAlbumDetailIntroView *m_introView = nullptr;
};
