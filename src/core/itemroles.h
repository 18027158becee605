#pragma once
// Custom data roles of the items in every item model of the program, and the
// rule of which items a model may hold.

#include <Qt>

#include "commonDefine.h"

enum EItemRole : int {
    // The item's id (qint64: signal, camera, group, preset), or the whole
    // record of the row: sListInfo in list views, sIPCInfo in the camera
    // table and the ONVIF discovery list, sUserInfo in the user table.
    ItemIdRole = Qt::UserRole + 1,
    ItemRightRole = Qt::UserRole + 2, // ERights of the operator on the item
    ItemKindRole = Qt::UserRole + 3,  // ICONTYPE
    ItemIpRole = Qt::UserRole + 4,    // IP text, shown as the hover tip
};

// A signal or camera the operator may not see is never put into a model.
inline bool isShownRight(int right)
{
    return right != e_hide;
}
