/*
 * Puts a styled title on a button and hands it back on request. The whole title is kept in a
 * dynamic property on the button, which is all the getter reads, while its font, colour, alignment
 * and text are applied to the widget itself.
 */
#include "platform/NSAttributedTitle.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {
const char kProperty[] = "cwAttributedTitle";
// Holds the style sheet last set here; a later title replaces the button's sheet only while the
// two are still equal, or when it has none.
const char kOwnStyle[] = "cwAttributedTitleStyle";

QString alignmentWord(Qt::Alignment a)
{
    if (a & Qt::AlignLeft)
        return QStringLiteral("left");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("center");
}
} // namespace

namespace NSAttributedTitleSupport {

void setAttributedTitle(QAbstractButton *button, const NSAttributedTitle &title)
{
    if (!button)
        return;
    button->setProperty(kProperty, QVariant::fromValue(title));
    if (title.font)
        button->setFont(*title.font);
    QPalette pal = button->palette();
    if (title.color.isValid()) {
        pal.setColor(QPalette::ButtonText, title.color);
        pal.setColor(QPalette::WindowText, title.color);
        button->setPalette(pal);
    }
    // A plain push button only honours alignment through a style sheet; never replace one
    // somebody else set.
    if (qobject_cast<QPushButton *>(button)
        && (button->styleSheet().isEmpty() || button->property(kOwnStyle).toString() == button->styleSheet())) {
        QString sheet = QStringLiteral("text-align: %1;").arg(alignmentWord(title.alignment));
        // HexArgb keeps the alpha: red at alpha 128 becomes #80ff0000.
        if (title.color.isValid())
            sheet += QStringLiteral(" color: %1;").arg(title.color.name(QColor::HexArgb));
        button->setStyleSheet(sheet);
        button->setProperty(kOwnStyle, sheet);
    }
    button->setText(title.text);
    button->update();
}

std::optional<NSAttributedTitle> attributedTitle(const QAbstractButton *button)
{
    if (!button)
        return std::nullopt;
    const QVariant v = button->property(kProperty);
    // A button never given a title yields an invalid variant, which does not convert.
    if (!v.canConvert<NSAttributedTitle>())
        return std::nullopt;
    return v.value<NSAttributedTitle>();
}

} // namespace NSAttributedTitleSupport
