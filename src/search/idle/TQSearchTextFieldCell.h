// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// The look of a search field with a magnifier button of its own at its top left, 32 x 32;
// the cell draws nothing else.
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <functional>

class QPainter;
class QWidget;

class TQSearchTextFieldCell : public QObject
{
    Q_OBJECT
public:
    // The magnifier: image only, no border, a pressed image of its own.
    struct SearchButtonCell
    {
        QPixmap image;
        QPixmap alternateImage;
        bool pressed = false;
        bool bordered = false;
        std::function<void()> action;
    };

    TQSearchTextFieldCell();
    SearchButtonCell &searchBtn() { return m_searchBtn; }
    void drawWithFrame(QPainter &painter, const QRect &frame, QWidget *controlView);
    // The button's action; it does nothing.
    void testButton() {}

private:
    SearchButtonCell m_searchBtn;
};
