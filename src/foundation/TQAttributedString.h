#pragma once
// Text with attributes over ranges (foreground colour, underline), shown by TQBaseTextField.
#include <QColor>
#include <QList>
#include <QString>

class TQAttributedString
{
public:
    struct Range
    {
        int start = 0;
        int length = 0;
        bool operator==(const Range &o) const { return start == o.start && length == o.length; }
    };
    struct Attribute
    {
        Range range;
        QColor foreground;  // invalid: not set
        int underline = -1; // -1: not set, 0: none, 1: single
    };

    TQAttributedString() = default;
    explicit TQAttributedString(const QString &string) : m_string(string) {}

    const QString &string() const { return m_string; }
    int length() const { return int(m_string.size()); }
    const QList<Attribute> &attributes() const { return m_attributes; }

    // Ranges are clamped to the text; an empty remainder adds nothing.
    void addForegroundColor(const QColor &color, Range range);
    void addUnderline(int style, Range range);

    // The attribute in force at a character (later additions win); invalid / -1 when none.
    QColor foregroundAt(int index) const;
    int underlineAt(int index) const;

    // Rich text for a label; characters without a colour use the label's own.
    QString toHtml() const;

    bool operator==(const TQAttributedString &o) const;

private:
    bool clamp(Range &range) const;

    QString m_string;
    QList<Attribute> m_attributes;
};
