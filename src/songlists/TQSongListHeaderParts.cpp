/*
 * Makes a new widget under the given parent on each call, styled but without position, picture or
 * text; the header that asks for it adds those.
 */
#include "songlists/TQSongListHeaderParts.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QLabel>

QLabel *TQSongListHeaderParts::cover(QWidget *parent)
{
    auto *image = new QLabel(parent);
    // Qt stretches the picture to the label's box without keeping its proportions.
    image->setScaledContents(true);
    ViewLayer::setBackgroundColor(image, QColor(59, 59, 59));
    return image;
}

TQBaseTextField *TQSongListHeaderParts::title(QWidget *parent)
{
    TQBaseTextField *name = TQTool::unBorderEditTextField(parent);
    name->setTextColor(Qt::white);
    name->setFont(TQTool::FontSize(24));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setTruncatesTail(true);
    return name;
}
