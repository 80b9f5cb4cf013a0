#pragma once
// Receives a pick of a song-list category: its id (0 for every category) and its label.
#include <QString>

class TQCateChooseDelegate
{
public:
    virtual ~TQCateChooseDelegate() = default;
    virtual void cateChoose(qint64 categoryId, const QString &tagName) = 0;
};
