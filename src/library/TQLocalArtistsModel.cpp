/*
 * Flattens groups of artists into rows for a list view, with m_entries mapping each row to a
 * section and an item. setArtistGroups() rebuilds the map inside a model reset; the lookups and
 * data() go through it and back into m_groups, so the two must change together. A section number
 * is the group's index in the list as given.
 */
#include "library/TQLocalArtistsModel.h"

#include "library/TQLocalRecordListModel.h"

TQLocalArtistsModel::TQLocalArtistsModel(QObject *parent) : QAbstractListModel(parent)
{
}

void TQLocalArtistsModel::setArtistGroups(const QList<QList<TQLocalMusicModelPtr>> &groups)
{
    beginResetModel();
    m_groups = groups;
    m_entries.clear();
    m_sectionRows.clear();
    for (int s = 0; s < m_groups.size(); ++s) {
        // Groups of 2, 0 and 1 artists give the entries {0,-1} {0,0} {0,1} {2,-1} {2,0}: the empty
        // group gets no header, and the one after it keeps index 2.
        if (m_groups.at(s).isEmpty())
            continue;
        m_sectionRows.append(int(m_entries.size()));
        m_entries.append({s, -1});
        for (int i = 0; i < m_groups.at(s).size(); ++i)
            m_entries.append({s, i});
    }
    endResetModel();
}

bool TQLocalArtistsModel::isHeader(int row) const
{
    return row >= 0 && row < m_entries.size() && m_entries.at(row).item < 0;
}

TQLocalMusicModelPtr TQLocalArtistsModel::recordAt(int row) const
{
    if (row < 0 || row >= m_entries.size() || m_entries.at(row).item < 0)
        return nullptr;
    const Entry &e = m_entries.at(row);
    return m_groups.at(e.section).at(e.item);
}

int TQLocalArtistsModel::rowOf(int section, int item) const
{
    for (int r = 0; r < m_entries.size(); ++r)
        if (m_entries.at(r).section == section && m_entries.at(r).item == item)
            return r;
    return -1;
}

int TQLocalArtistsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TQLocalArtistsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &e = m_entries.at(index.row());
    // constFirst() needs a non-empty group, which holds because an empty one has no entries.
    const TQLocalMusicModelPtr &first = m_groups.at(e.section).constFirst();
    switch (role) {
    case IsHeaderRole:
        return e.item < 0;
    case InitialRole:
        return first->initials;
    case SectionRole:
        return e.section;
    case Qt::DisplayRole:
        return e.item < 0 ? first->initials : m_groups.at(e.section).at(e.item)->artist;
    default:
        return e.item < 0 ? QVariant() : TQLocalRecordListModel::recordData(*m_groups.at(e.section).at(e.item), role);
    }
}
