#pragma once
// The rows of text buttons of the album headers: one look, tagged by position, application
// font 14. A press hands the tag to `tapped` while `parent` lives.
#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

class QWidget;
class TQTapTextFeild;

QList<TQTapTextFeild *> TQAlbumTapButtons(QWidget *parent, const QStringList &titles, const QColor &normalBackground,
                                          const QColor &selectBackground, const QColor &normalText,
                                          const QColor &selectText, const std::function<void(int tag)> &tapped);
