#pragma once
// What the album headers share: their rows of text buttons and the album card (cover, name,
// artist).
#include "models/TQStreamingAlbumDetailModel.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;
class TQBaseTextField;
class TQTapTextFeild;

// Buttons of one look, tagged by position, application font 14. A press hands the tag to
// `tapped` while `parent` lives.
QList<TQTapTextFeild *> TQAlbumTapButtons(QWidget *parent, const QStringList &titles, const QColor &normalBackground,
                                          const QColor &selectBackground, const QColor &normalText,
                                          const QColor &selectText, const std::function<void(int tag)> &tapped);

// The cover from the album's large icon, its name and its artist.
void TQShowAlbumCard(const TQStreamingAlbumDetailModel &album, QLabel *cover, TQBaseTextField *name,
                     TQBaseTextField *artist);
