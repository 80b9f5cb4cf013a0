#pragma once
// The text field behind every label and the search box. By itself a label (no border, not
// editable); made editable it takes input. Return / keypad Enter released in it is reported
// to its SearchEnterDelegate.
#include "foundation/SearchEnterDelegate.h"
#include "foundation/TQAttributedString.h"
#include <QLabel>

class QLineEdit;
class QPainter;

class TQBaseTextField : public QLabel
{
    Q_OBJECT
public:
    explicit TQBaseTextField(QWidget *parent = nullptr);

    // A null QString (the missing text) is ignored; anything else, "" included, is shown.
    virtual void setStringValue(const QString &text);
    QString stringValue() const;
    // Same as the two above, so QLabel-style callers stay in step.
    void setText(const QString &text) { setStringValue(text); }
    QString text() const { return stringValue(); }

    // Shown with its colours and underlines; stringValue() becomes its plain text.
    void setAttributedStringValue(const TQAttributedString &text);
    TQAttributedString attributedStringValue() const { return m_attributed; }
    bool hasAttributedText() const { return m_isAttributed; }

    void setEditable(bool editable);
    bool isEditable() const { return m_editor != nullptr; }
    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }
    void setTextColor(const QColor &color);
    QColor textColor() const;
    // A clear colour (or an invalid one) draws no background.
    void setBackgroundColor(const QColor &color);
    void setPlaceholderString(const QString &text);
    QString placeholderString() const { return m_placeholder; }
    // Single-line labels cut long text at the tail with an ellipsis.
    void setTruncatesTail(bool on);
    bool truncatesTail() const { return m_truncates; }
    // The text as drawn: cut with an ellipsis when it is truncated and does not fit.
    QString shownText() const;

    void setSearchDelegate(SearchEnterDelegate *delegate) { m_searchDelegate = delegate; }
    SearchEnterDelegate *searchDelegate() const { return m_searchDelegate; }

    // The inner editor while editable, else null.
    QLineEdit *editor() const { return m_editor; }

signals:
    void enterPressed();
    // The user changed the text of an editable field.
    void textDidChange(const QString &text);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Handles a key-up; true when it was Return or keypad Enter.
    bool handleKeyUp(int key);

private:
    void showText();
    // Single-line attributed text, drawn where the plain text would be.
    void drawAttributed(QPainter &p) const;

    QString m_text;
    TQAttributedString m_attributed;
    bool m_isAttributed = false;
    bool m_bordered = false;
    bool m_truncates = false;
    QString m_placeholder;
    QLineEdit *m_editor = nullptr;
    SearchEnterDelegate *m_searchDelegate = nullptr;
};
