/*
 * Wraps the intro view as a collection item, recolours it and keeps it inset as the item resizes.
 */
#include "album/TQAlbumDetailIntroItem.h"

#include "foundation/ViewLayer.h"
#include "player/nowplaying/TQAlbumDetailIntroView.h"

#include <QTextEdit>

TQAlbumDetailIntroItem::TQAlbumDetailIntroItem(QWidget *parent) : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    m_introView = new TQAlbumDetailIntroView(this);
    ViewLayer::setBackgroundColor(m_introView, QColor(40, 40, 40));
    // Copied, changed and set back, so only the text role differs from the view's own palette.
    QPalette pal = detailIntro()->palette();
    pal.setColor(QPalette::Text, Qt::white);
    detailIntro()->setPalette(pal);
    detailIntro()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_introView->setIntroduction(QString());
    resize(888, kHeight);
}

QTextEdit *TQAlbumDetailIntroItem::detailIntro() const
{
    return m_introView->textView();
}

void TQAlbumDetailIntroItem::setIntroString(const QString &text)
{
    m_introView->setIntroduction(text);
}

QString TQAlbumDetailIntroItem::introString() const
{
    return m_introView->introduction();
}

void TQAlbumDetailIntroItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    // Margins of 32 at the sides and 16 above and below: an item of 888 by 300 leaves the view 824
    // by 268. qMax stops a smaller item from giving negative sizes.
    m_introView->setGeometry(32, 16, qMax(0, width() - 64), qMax(0, height() - 32));
}
