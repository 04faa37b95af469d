#pragma once
// One seam's row of the program node: (selected for the run, name). The seam
// table, the seam list page and the contribution exchange ordered lists of it.
#include <QList>
#include <QPair>
#include <QString>

using ProjectData = QPair<bool, QString>;
using ProjectDataList = QList<ProjectData>;
