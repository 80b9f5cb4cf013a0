#pragma once
#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>
#include <optional>

class QAbstractButton;

// A button title with its own colour, alignment and (optionally) font. Buttons that paint their
// own title read it back with attributedTitle(); plain push buttons get colour, font and
// alignment applied directly.
struct NSAttributedTitle
{
    QString text;
    QColor color;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QFont> font; // absent: the button's own font
};
Q_DECLARE_METATYPE(NSAttributedTitle)

namespace NSAttributedTitleSupport {
void setAttributedTitle(QAbstractButton *button, const NSAttributedTitle &title);
std::optional<NSAttributedTitle> attributedTitle(const QAbstractButton *button);
} // namespace NSAttributedTitleSupport
