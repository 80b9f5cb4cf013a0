/*
 * Shows a song list's name in a label and swaps in a text field while it is being edited. The
 * field holds the full text and the label is a shortened copy, refreshed on each text change,
 * resize and mode switch. The end of an edit, and a deletion picked from the menu, go to the
 * delegate, which does the saving and removing.
 */
#include "window/TQLeftEditCell.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

TQLeftEditCell::TQLeftEditCell(QWidget *parent) : TQLeftCell(parent)
{
    // The name shows in the row's label, from its start and cut at its end; the field takes
    // over only while the name is edited.
    m_menuName->hide();
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(TQTool::FontSize(18));
    m_edit->setPlaceholderText(QStringLiteral("歌单名称"));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{color: white; background: transparent;}"));
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::PlaceholderText, QColor(171, 171, 171));
    m_edit->setPalette(pal);
    connect(m_edit, &QLineEdit::editingFinished, this, &TQLeftEditCell::controlTextDidEndEditing);
    connect(m_edit, &QLineEdit::textChanged, this, &TQLeftEditCell::showName);
    // Opens the same menu as a right click, with its corner at the button's lower left.
    m_moreOperation = TQButton::buttonWithImage(
        QStringLiteral("icn_menu_more_normal"), this,
        [this](TQButton *b) { rightMouseDown(b->mapToGlobal(QPoint(0, b->height()))); }, false);
    m_moreOperation->setParent(this);
    setNormalImageName(QStringLiteral("icn_menu_songlist_normal"));
    setSelectedImageName(QStringLiteral("icn_menu_songlist_highlight"));
    // Comes last because it touches the field and refreshes the label; it also undoes the hide()
    // above, so the row starts out showing its name.
    setEditable(false);
}

void TQLeftEditCell::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
    // While only showing, the field takes neither mouse nor focus, so presses go to the row.
    m_edit->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    m_edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    m_edit->setVisible(editable);
    m_menuName->setVisible(!editable);
    showName();
}

void TQLeftEditCell::showName()
{
    // Shortened to the label's present width, so the result is out of date after a resize until
    // this runs again. The full name stays in the field.
    m_menuName->setText(m_menuName->fontMetrics().elidedText(m_edit->text(), Qt::ElideRight, m_menuName->width()));
}

void TQLeftEditCell::setIsSelected(bool selected)
{
    TQLeftCell::setIsSelected(selected);
    m_edit->setStyleSheet(selected ? QStringLiteral("QLineEdit{color: rgb(215,171,114); background: transparent;}")
                                   : QStringLiteral("QLineEdit{color: white; background: transparent;}"));
}

void TQLeftEditCell::controlTextDidEndEditing()
{
    // editingFinished comes for Return and again for the focus loss that may follow.
    if (m_edit->isReadOnly() || m_ending)
        return;
    // Switching back hides the field, which can take its focus away and fire editingFinished
    // again. The flag and the read-only test keep the delegate from being told twice about one
    // edit.
    m_ending = true;
    setEditable(false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{color: white; background: transparent;}"));
    // The blank row has no model and sends an empty id, which marks the name as that of a new
    // list. The delegate may drop this row during the call; TQMainMenuView uses deleteLater, so
    // the members are still there for the next line.
    if (m_delegate)
        m_delegate->addSongMenuNames(m_edit->text(), m_model ? m_model->playlistId : QVariant());
    m_ending = false;
}

void TQLeftEditCell::deleteSongMenu()
{
    // The blank row has no model, so there is nothing to delete.
    if (m_model && m_delegate)
        m_delegate->deleteSongMenuName(m_model);
}

void TQLeftEditCell::editSongMenu()
{
    setEditable(true);
}

void TQLeftEditCell::rightMouseDown(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this function; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("删除"), this, &TQLeftEditCell::deleteSongMenu);
    menu->addAction(QStringLiteral("重命名"), this, &TQLeftEditCell::editSongMenu);
    menu->popup(globalPos);
}

void TQLeftEditCell::contextMenuEvent(QContextMenuEvent *event)
{
    rightMouseDown(event->globalPos());
}

void TQLeftEditCell::resizeEvent(QResizeEvent *event)
{
    TQLeftCell::resizeEvent(event);
    // Runs after the base layout and replaces its label rectangle. With a width of 240 the text
    // gets 240 - 56 - 48 = 136 and ends at 192, leaving 8 before the button at 200.
    m_edit->setGeometry(56, (height() - 24) / 2, width() - 56 - 48, 24);
    m_menuName->setGeometry(m_edit->geometry());
    showName();
    m_moreOperation->setGeometry(width() - 40, (height() - 24) / 2, 24, 24);
}
