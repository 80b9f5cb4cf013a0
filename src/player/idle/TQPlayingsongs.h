// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A shared holder of one list of tracks. The list itself has no lock.
#include <QVariantList>

class TQPlayingsongs
{
public:
    static TQPlayingsongs *sharedInstance();

    // Empty until something is put there.
    QVariantList &playList() { return m_playList; }
    void setPlayList(const QVariantList &list) { m_playList = list; }

private:
    TQPlayingsongs() = default;
    QVariantList m_playList;
};
