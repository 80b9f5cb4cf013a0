/*
 * Makes text fields, lines and scroll areas with their common styling already set, and gives
 * buttons attributed titles. The makers pass the parent on to the new widget; under Qt's ownership
 * rule a parent deletes its children, so a caller that gives no parent has to see to the deletion.
 */
#include "foundation/TQViewFactory.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/ViewLayer.h"
#include "platform/NSAttributedTitle.h"

#include <QAbstractButton>
#include <QScrollArea>

TQBaseTextField *TQViewFactory::unBorderEditTextField(QWidget *parent)
{
    auto *field = new TQBaseTextField(parent);
    field->setBordered(false);
    field->setEditable(false);
    field->setBackgroundColor(Qt::transparent);
    return field;
}

TQLineTextField *TQViewFactory::unBorderEditLineTextField(QWidget *parent)
{
    auto *field = new TQLineTextField(parent);
    field->setBackgroundColor(Qt::transparent);
    return field;
}

QWidget *TQViewFactory::splitLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Clear until the caller picks a colour through ViewLayer.
    ViewLayer::setBackgroundColor(line, Qt::transparent);
    return line;
}

QScrollArea *TQViewFactory::hiddenScrollerArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    // The viewport covers the inside of the scroll area, so the ground colour has to be set there
    // to be seen behind the content.
    ViewLayer::setBackgroundColor(scroll->viewport(), QColor(40, 40, 40));
    return scroll;
}

void TQViewFactory::ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                     Qt::Alignment align, const std::optional<QFont> &font)
{
    // Only a null string is turned away; an empty one that isn't null goes through and replaces
    // the title.
    if (!btn || btnString.isNull())
        return;
    NSAttributedTitle title;
    title.text = btnString;
    title.color = color;
    title.alignment = align;
    title.font = font;
    NSAttributedTitleSupport::setAttributedTitle(btn, title);
}

void TQViewFactory::ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                     Qt::Alignment align)
{
    ButtonTitleColor(btn, btnString, color, align, std::nullopt);
}
