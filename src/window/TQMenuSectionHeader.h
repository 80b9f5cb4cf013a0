/*
 * Shows a section title at the left and places both buttons against the right edge. The add click
 * goes to the delegate once a user is logged in; the trial click goes straight to the playback
 * session.
 */
#pragma once
// The header of each sidebar section: its title, the add button, the free-trial button.
#include "window/TQMenuDelegates.h"

#include <QWidget>

class TQBaseTextField;
class TQButton;

class TQMenuSectionHeader : public QWidget
{
    Q_OBJECT
public:
    explicit TQMenuSectionHeader(QWidget *parent = nullptr);
    TQBaseTextField *textLabel() const { return m_textLabel; }
    TQButton *addButton() const { return m_addButton; }
    TQButton *freeTrailBtn() const { return m_freeTrailBtn; }
    void setDelegate(TQAddSongMenuDelegate *delegate) { m_delegate = delegate; }

    void addClick();
    void playFreeTrail();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_textLabel = nullptr;
    TQButton *m_addButton = nullptr;
    TQButton *m_freeTrailBtn = nullptr;
    // While this is null, a logged-in click on add does nothing.
    TQAddSongMenuDelegate *m_delegate = nullptr;
};
