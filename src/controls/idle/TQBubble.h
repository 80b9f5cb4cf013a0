// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A bubble menu: a transparent mask the size of the main screen with a list panel on it, one
// push button per title on a stretched background. A row click tells the delegate; a click
// anywhere else on the mask hides the bubble.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class TQPopViewDelegate;

class TQBubble : public QWidget
{
    Q_OBJECT
public:
    // Rows are laid out with the first title lowest, as on a bottom-up coordinate system.
    TQBubble(const QStringList &list, bool firstIsDescription, double width, QWidget *parent = nullptr);

    // Moves the panel's lower-left corner to the point (bottom-up coordinates of the bubble).
    void setPosition(const QPointF &position);
    QPointF position() const { return m_position; }

    // A row button's action: tells the delegate; the bubble stays shown.
    void click(QPushButton *button);
    void maskClick();

    static QSizeF string(const QString &text, const QFont &font, const QSizeF &maxSize);

    QWidget *popView() const { return m_popView; }
    QLabel *bgImageView() const { return m_bgImageView; }
    QWidget *rowContainer() const { return m_rows; }
    QList<QPushButton *> buttonArray() const { return m_buttonArray; }
    QList<QWidget *> separators() const { return m_separators; }
    QStringList list() const { return m_list; }

    void setDelegate(TQPopViewDelegate *delegate) { m_delegate = delegate; }
    TQPopViewDelegate *delegate() const { return m_delegate; }

    // Stored only.
    bool isShowingImage = false;
    bool isIntro = false;
    double buddleWidth = 0;
    QString imageName;
    QColor fontColor;

    // A row button's index.
    static int tagOf(const QPushButton *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void build();

    QStringList m_list;
    QPointF m_position{100, 100};
    QPointer<QWidget> m_popView;
    QPointer<QLabel> m_bgImageView;
    QWidget *m_rows = nullptr;
    QList<QPushButton *> m_buttonArray;
    QList<QWidget *> m_separators;
    TQPopViewDelegate *m_delegate = nullptr;
};
