/*
 * Measures the row height when a message is set; a null message counts as an empty title.
 */
#include "account/TQNotiFrameModel.h"

#include "foundation/TQTool.h"


void TQNotiFrameModel::setNotiModel(const TQNotiModelPtr &model)
{
    m_notiModel = model;
    const QString title = model ? model->title : QString();
    m_cellH = 32 + TQTool::sizeOfStr(title, TQTool::FontSize(14), QSizeF(kTitleWidth, 1e6)).height();
}
