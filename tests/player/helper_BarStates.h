#pragma once
// The states the bar's controller draws, as a test records them, and what in them a listener
// would take for a fault: a title with another track's entry, a time back at 00:00 while the
// bar still looks playing.
#include <QList>
#include <QObject>
#include <QString>

class TQPlayerVC;

namespace barstates {

struct Drawn
{
    QString title;
    qint64 index = -1; // the queue's current entry as it was drawn
    QString time;
    bool playing = false;
};

// Every state `vc` draws from now on, while `context` lives.
void record(TQPlayerVC *vc, QObject *context, QList<Drawn> *drawn);

struct Reading
{
    QString fault;          // empty when none; else the first state at fault, described
    int titles = 0;         // the titles drawn, each once
    bool lastMoved = false; // the last title's time moved on from 00:00
};
// The titles in the order first drawn are the queue's entries 0, 1, ...: each state with a title
// has its entry; a time that moved on goes back to 00:00 only with the stopped look.
Reading read(const QList<Drawn> &drawn);

} // namespace barstates
