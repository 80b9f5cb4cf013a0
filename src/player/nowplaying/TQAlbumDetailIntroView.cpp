/*
 * Shows a description in a read-only text view of fixed height, restyled whenever a new text is
 * set.
 */
#include "player/nowplaying/TQAlbumDetailIntroView.h"

#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

TQAlbumDetailIntroView::TQAlbumDetailIntroView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, Qt::white);

    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(TQTool::FontSize(14));
    // A changed copy of the palette, which takes effect only when it is set back below.
    QPalette pal = m_textView->palette();
    pal.setColor(QPalette::Text, QColor(171, 171, 171));
    pal.setColor(QPalette::Base, QColor(40, 40, 40));
    m_textView->setPalette(pal);
    m_textView->setPlainText(QStringLiteral("介绍。。。"));
    m_textView->setGeometry(0, 0, width(), kTextHeight);
}

void TQAlbumDetailIntroView::setIntroduction(const QString &text)
{
    m_textView->clear();
    // Only a null text stops here; an empty one runs on and leaves the view just as empty.
    if (text.isNull())
        return;
    m_textView->setPlainText(text);
    // The spacing covers the whole text, every paragraph of it.
    QTextCursor cursor(m_textView->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
    // Merging changes the line spacing alone and keeps the other paragraph settings. It has to
    // follow setPlainText(), as it formats the paragraphs present now.
    cursor.mergeBlockFormat(format);
}

QString TQAlbumDetailIntroView::introduction() const
{
    return m_textView->toPlainText();
}

void TQAlbumDetailIntroView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the width follows the view.
    m_textView->setGeometry(0, 0, width(), kTextHeight);
}
