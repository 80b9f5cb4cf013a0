/*
 * Maps one disc together with its tracks: the entries under "musiclist" become TQMusicListModel
 * objects.
 */
#include "models/TQCDListModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQCDListModel> &TQCDListModel::fieldTable()
{
    using M = TQCDListModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("type", &M::type)
                                           .models<TQMusicListModel>("musiclist", &M::musiclist)
                                           .text("workName", &M::workName);
    return table;
}
