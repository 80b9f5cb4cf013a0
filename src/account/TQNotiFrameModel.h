#pragma once
// A message with the height of its row in the message centre.
#include "account/TQNotiModel.h"

class TQNotiFrameModel
{
public:
    // Keeps the message and measures its row: 32 + the title wrapped at 390 in size 14.
    void setNotiModel(const TQNotiModelPtr &model);
    TQNotiModelPtr notiModel() const { return m_notiModel; }
    double cellH() const { return m_cellH; }

    static constexpr double kTitleWidth = 390;

private:
    TQNotiModelPtr m_notiModel;
    double m_cellH = 32;
};

using TQNotiFrameModelPtr = std::shared_ptr<TQNotiFrameModel>;
