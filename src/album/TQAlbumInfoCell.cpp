/*
 * Shows one label and value pair, choosing both from the row number and the album the cell keeps;
 * keeping an album redraws nothing, so the album has to be set before setIndex.
 */
#include "album/TQAlbumInfoCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQAlbumInfoCell::TQAlbumInfoCell(QWidget *parent) : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    m_leftInfo = TQTool::unBorderEditTextField(this);
    m_rightInfo = TQTool::unBorderEditTextField(this);
    for (TQBaseTextField *f : {m_leftInfo, m_rightInfo}) {
        f->setTextColor(Qt::white);
        f->setFont(TQTool::FontSize(14));
        f->setTruncatesTail(true);
    }
    m_leftInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rightInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resize(953, kHeight);
}

void TQAlbumInfoCell::setIndex(qint64 index)
{
    // These labels and the fields below share one order and must change together: index 3 takes
    // slot 2 of both, 作曲者 and the composer.
    static const char *const labels[] = {"专辑:", "发行时间:", "作曲者:", "演奏者:", "指挥者:"};
    if (index < 1 || index > 5) {
        m_leftInfo->setStringValue(QStringLiteral(""));
        m_rightInfo->setStringValue(QStringLiteral(""));
        return;
    }
    m_leftInfo->setStringValue(QString::fromUtf8(labels[index - 1]));
    QString value;
    if (const auto *a = m_albumDetailModel.get()) {
        const QString *fields[] = {&a->name, &a->releaseTime, &a->composer, &a->player, &a->conductor};
        value = *fields[index - 1];
    }
    // Null, from a missing album or an unset field, reads 未知; a string that is empty but not null
    // shows blank.
    m_rightInfo->setStringValue(value.isNull() ? QStringLiteral("未知") : value);
}

void TQAlbumInfoCell::setInfoLeftStr(const QString &text)
{
    m_leftInfo->setStringValue(text);
}

void TQAlbumInfoCell::setInfoRightStr(const QString &text)
{
    m_rightInfo->setStringValue(text);
}

void TQAlbumInfoCell::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_leftInfo->setGeometry(32, 0, 120, height());
    // At 953 wide the value gets 953 - 164 - 32 = 757; below 196 it gets zero instead of a
    // negative width.
    m_rightInfo->setGeometry(32 + 120 + 12, 0, qMax(0, width() - 164 - 32), height());
}
