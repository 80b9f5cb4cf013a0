#pragma once
// The plain views the pages are built of. Main thread only.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QAbstractButton;
class QScrollArea;
class QWidget;
class TQBaseTextField;
class TQLineTextField;

class TQViewFactory
{
public:
    // The label of the whole system: no border, not editable, clear background.
    static TQBaseTextField *unBorderEditTextField(QWidget *parent = nullptr);
    static TQLineTextField *unBorderEditLineTextField(QWidget *parent = nullptr);
    // An empty view that paints its own background; the caller colours and sizes it.
    static QWidget *splitLine(QWidget *parent = nullptr);
    // A frameless scroll area on the page's dark ground, scrolled by wheel and trackpad with no
    // scroller in sight; its content keeps the size the caller gives it.
    static QScrollArea *hiddenScrollerArea(QWidget *parent);

    // Gives the button a coloured, aligned title (in `font` when one is given, else the button's
    // own). Nothing happens for a null text.
    static void ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                 Qt::Alignment align, const std::optional<QFont> &font);
    static void ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                 Qt::Alignment align);
};
