/*
 * Shows text as a plain label, as a label with attributes, or through a child QLineEdit that
 * exists only while the field is editable. The setters store the content, push the plain text into
 * an open editor and end in showText, which decides what QLabel holds. paintEvent then draws
 * single-line truncated or attributed text itself and leaves the rest to QLabel. Key releases from
 * the label and the editor meet in handleKeyUp.
 */
#include "foundation/TQBaseTextField.h"
#include "foundation/ViewLayer.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

TQBaseTextField::TQBaseTextField(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setBordered(false);
    setFocusPolicy(Qt::NoFocus);
}

void TQBaseTextField::setStringValue(const QString &text)
{
    if (text.isNull())
        return;
    m_text = text;
    m_isAttributed = false;
    m_attributed = TQAttributedString(text);
    // An equal text is not set again, since QLineEdit::setText moves the cursor to the end and
    // clears the undo history.
    if (m_editor && m_editor->text() != text)
        m_editor->setText(text);
    showText();
}

QString TQBaseTextField::stringValue() const
{
    return m_editor ? m_editor->text() : m_text;
}

void TQBaseTextField::setAttributedStringValue(const TQAttributedString &text)
{
    m_attributed = text;
    m_isAttributed = true;
    m_text = text.string();
    if (m_editor && m_editor->text() != m_text)
        m_editor->setText(m_text);
    showText();
}

void TQBaseTextField::showText()
{
    // The editor's base is transparent, so text left in the label would show through behind it.
    if (m_editor) {
        QLabel::setText(QString());
        return;
    }
    if (m_isAttributed) {
        setTextFormat(Qt::RichText);
        // The QLabel:: prefix matters: this class's own setText leads to setStringValue, which
        // calls showText again.
        QLabel::setText(m_attributed.toHtml());
    } else {
        setTextFormat(Qt::PlainText);
        QLabel::setText(m_text);
    }
}

void TQBaseTextField::setEditable(bool editable)
{
    // Besides saving work, this keeps a second editor from being made and the else branch from
    // running with a null m_editor.
    if (editable == isEditable())
        return;
    if (editable) {
        m_editor = new QLineEdit(this);
        m_editor->setFrame(m_bordered);
        m_editor->setText(m_text);
        m_editor->setPlaceholderText(m_placeholder);
        m_editor->setAlignment(alignment());
        m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette pal = m_editor->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        m_editor->setPalette(pal);
        m_editor->setGeometry(rect());
        // The editor has the keyboard focus, so its key releases reach this field only through the
        // filter.
        m_editor->installEventFilter(this);
        // textEdited fires for the user's edits and not for setText, so changes made by the
        // program do not emit textDidChange. An edit also drops the attributes, whose ranges
        // fitted the old text.
        connect(m_editor, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_text = t;
            m_isAttributed = false;
            m_attributed = TQAttributedString(t);
            emit textDidChange(t);
        });
        m_editor->show();
        setFocusProxy(m_editor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        // The text is read back before the editor is deleted, since from here on m_text is the
        // only source for stringValue.
        m_text = m_editor->text();
        setFocusProxy(nullptr);
        delete m_editor;
        m_editor = nullptr;
        setFocusPolicy(Qt::NoFocus);
    }
    showText();
}

void TQBaseTextField::setBordered(bool bordered)
{
    m_bordered = bordered;
    setFrameStyle(bordered ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    if (m_editor)
        m_editor->setFrame(bordered);
}

void TQBaseTextField::setTextColor(const QColor &color)
{
    QPalette pal = palette();
    // WindowText is the role used for the label and the drawing below; Text is the one a QLineEdit
    // draws with.
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

QColor TQBaseTextField::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void TQBaseTextField::setBackgroundColor(const QColor &color)
{
    if (!color.isValid() || color.alpha() == 0) {
        setAutoFillBackground(false);
        return;
    }
    ViewLayer::setBackgroundColor(this, color);
}

void TQBaseTextField::setPlaceholderString(const QString &text)
{
    m_placeholder = text;
    if (m_editor)
        m_editor->setPlaceholderText(text);
}

void TQBaseTextField::setTruncatesTail(bool on)
{
    m_truncates = on;
    update();
}

QString TQBaseTextField::shownText() const
{
    // The same condition as the first branch of paintEvent, which draws this result; change the
    // two together.
    if (m_truncates && !m_editor && !m_isAttributed && !wordWrap())
        return fontMetrics().elidedText(m_text, Qt::ElideRight, contentsRect().width());
    return text();
}

bool TQBaseTextField::handleKeyUp(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (m_searchDelegate)
        m_searchDelegate->enterPressed();
    emit enterPressed();
    return true;
}

void TQBaseTextField::keyReleaseEvent(QKeyEvent *event)
{
    // A held key sends releases marked as auto-repeat; skipping them makes a long press of Return
    // count once.
    if (!event->isAutoRepeat())
        handleKeyUp(event->key());
    event->accept();
}

bool TQBaseTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyRelease) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (!ke->isAutoRepeat())
            handleKeyUp(ke->key());
        // Consumed here, because a release the editor ignores would pass up to keyReleaseEvent and
        // report Enter a second time.
        return true;
    }
    return QLabel::eventFilter(watched, event);
}

void TQBaseTextField::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_editor)
        m_editor->setGeometry(rect());
}

void TQBaseTextField::paintEvent(QPaintEvent *event)
{
    if (m_truncates && !m_editor && !m_isAttributed && !wordWrap()) {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(r, int(alignment()), shownText());
        return;
    }
    if (m_isAttributed && !m_editor && !wordWrap()) {
        QPainter p(this);
        drawFrame(&p);
        drawAttributed(p);
        return;
    }
    QLabel::paintEvent(event);
}

void TQBaseTextField::drawAttributed(QPainter &p) const
{
    // Placed as the plain text is, run by run: a rich-text label would sit lower and lose its
    // bottom in a field as high as its font, so hovering or colouring a text would move it.
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetricsF fm(font());
    QString shown = m_attributed.string();
    int kept = int(shown.size());
    if (m_truncates) {
        const QString cut = fontMetrics().elidedText(shown, Qt::ElideRight, r.width());
        if (cut != shown) {
            // The ellipsis is one character: "hello world" cut to "hello…" has size 6, so kept is
            // 5.
            shown = cut;
            kept = int(cut.size()) - 1; // the ellipsis takes the look of the last character kept
        }
    }
    if (shown.isEmpty())
        return;
    const Qt::Alignment align = alignment();
    const qreal width = fm.horizontalAdvance(shown);
    // Left is the default. With r.left() 10, a width of 100 and a text 60 wide, centring gives 30
    // and right alignment 50.
    qreal x = r.left();
    if (align & Qt::AlignRight)
        x = r.left() + r.width() - width;
    else if (align & Qt::AlignHCenter)
        x = r.left() + (r.width() - width) / 2;
    const int vertical = int(align & Qt::AlignVertical_Mask);
    const QColor base = palette().color(QPalette::WindowText);
    // Maps a drawn position to the character whose look it takes. With kept 5, the ellipsis at
    // position 5 uses character 4.
    auto source = [kept](int k) { return k < kept ? k : kept - 1; };
    p.setClipRect(r);
    for (int i = 0; i < shown.size();) {
        const QColor c = m_attributed.foregroundAt(source(i));
        const int u = m_attributed.underlineAt(source(i));
        int j = i + 1;
        while (j < shown.size() && m_attributed.foregroundAt(source(j)) == c
               && m_attributed.underlineAt(source(j)) == u)
            ++j;
        QFont f = font();
        f.setUnderline(u > 0);
        p.setFont(f);
        p.setPen(c.isValid() ? c : base);
        // Measured from the start of the shown text, so the rounding of earlier runs does not add
        // up.
        const qreal left = x + fm.horizontalAdvance(shown.left(i));
        // The extra unit of width and TextDontClip keep a run's last glyph whole; the clip set
        // above still holds everything inside r.
        p.drawText(QRectF(left, r.top(), fm.horizontalAdvance(shown.mid(i, j - i)) + 1, r.height()),
                   vertical | Qt::AlignLeft | Qt::TextDontClip, shown.mid(i, j - i));
        i = j;
    }
}
