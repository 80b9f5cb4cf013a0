/*
 * Shows one track in a row and turns a left press into the owner's callback. The constructor fills
 * in placeholder texts, which setMusicModel replaces, and the shared image loader is asked for the
 * cover.
 */
#include "catalogue/TQRankSubCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQTool.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

TQRankSubCell::TQRankSubCell(QWidget *parent) : QWidget(parent)
{
    resize(280, 64);
    m_number = TQTool::unBorderEditTextField(this);
    m_number->setFont(TQTool::FontSize(14));
    m_number->setStringValue(QStringLiteral("1"));
    m_icon = new QLabel(this);
    m_icon->setScaledContents(true);
    m_name = TQTool::unBorderEditLineTextField(this);
    m_name->setTextColor(Qt::white);
    m_author = TQTool::unBorderEditLineTextField(this);
    m_author->setTextColor(QColor(100, 100, 100));
    for (TQLineTextField *f : {m_name, m_author}) {
        f->setFont(TQTool::FontSize(14));
        f->setTruncatesTail(true);
    }
    m_name->setStringValue(QStringLiteral("专辑"));
    m_author->setStringValue(QStringLiteral("艺术家"));
}

void TQRankSubCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_number->setGeometry(15, (h - 15) / 2, 15, 15);
    m_icon->setGeometry(45, (h - 64) / 2, 64, 64);
    const int textLeft = 45 + 64 + 10;
    // The text takes what the cover and a right margin of 16 leave: in a row 280 wide, 280 - 119 -
    // 16 = 145.
    const int textWidth = qMax(0, width() - textLeft - 16);
    m_name->setGeometry(textLeft, 13, textWidth, 14);
    m_author->setGeometry(textLeft, 13 + 14 + 9, textWidth, 14);
}

void TQRankSubCell::setMusicModel(const TQRankMusicModelPtr &model)
{
    // A null model is stored too, but the row goes on showing its former texts and cover.
    m_musicModel = model;
    if (!model)
        return;
    m_name->setStringValue(model->albumName);
    m_author->setStringValue(model->artist);
    // The place is optional. Without one the number keeps what it showed before, "1" in a new row.
    if (model->no)
        m_number->setStringValue(QString::number(*model->no));
    ImageLoader::shared()->setImage(m_icon, QUrl(model->icon));
}

void TQRankSubCell::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from travelling on to the card, where a click means something
    // else. Other buttons, or a row without a callback, take the default path to the parent.
    if (event->button() == Qt::LeftButton && clicked) {
        event->accept();
        clicked();
        return;
    }
    QWidget::mousePressEvent(event);
}
